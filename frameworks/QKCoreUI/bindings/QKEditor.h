#pragma once

// Something that holds an edit the model has not seen yet (a bound field being typed in).
// Editors register with a controller so that the controller's commitEditing() reaches them.
class QKEditor
{
public:
    virtual ~QKEditor() = default;

    // Writes the pending edit to the model. False when the edit is not valid: the model is
    // unchanged and the editor keeps the edit (and says why). True when nothing is pending.
    virtual bool commitEditing() = 0;
    // Drops the pending edit and shows the model's value again.
    virtual void discardEditing() = 0;
    virtual bool hasPendingEdit() const = 0;
};
