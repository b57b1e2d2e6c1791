#pragma once

class QKPrintSetupWindowController;

// The owner of a print-setup sheet: told when the sheet is done (after Cancel, a finished Print
// and a finished Save as PDF), it ends the sheet, closes its window and lets the controller go.
class QKPrintSetupWindowControllerDelegate
{
public:
    virtual ~QKPrintSetupWindowControllerDelegate() = default;
    virtual void printSetupWindowControllerShouldDismiss(QKPrintSetupWindowController *controller) = 0;
};
