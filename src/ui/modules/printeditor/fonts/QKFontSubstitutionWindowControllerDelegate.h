#pragma once

class QKFontSubstitutionWindowController;

// Told when the font substitution sheet has closed, by Substitute, Cancel or itself.
class QKFontSubstitutionWindowControllerDelegate
{
public:
    virtual ~QKFontSubstitutionWindowControllerDelegate() = default;
    virtual void fontSubstitutionWindowControllerDidClose(QKFontSubstitutionWindowController *controller) = 0;
};
