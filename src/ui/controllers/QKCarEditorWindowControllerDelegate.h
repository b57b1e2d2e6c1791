#pragma once

class QKCarEditorWindowController;

// The owner of a car editor sheet: it ends the sheet, the editor never does.
class QKCarEditorWindowControllerDelegate
{
public:
    virtual ~QKCarEditorWindowControllerDelegate() = default;
    virtual void carEditorWindowControllerDidCancel(QKCarEditorWindowController *controller) = 0;
    virtual void carEditorWindowControllerDidConfirmChanges(QKCarEditorWindowController *controller) = 0;
};
