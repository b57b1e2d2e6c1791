/*
 * Creates the advance bills editor for the invoice the button currently holds.
 */
#include "ui/controls/buttons/selectors/QKAdvanceBillsEditorButton.h"

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "ui/controls/buttons/selectors/_QKAdvanceBillsEditorViewController.h"

QKAdvanceBillsEditorButton::QKAdvanceBillsEditorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKAdvanceBillsEditorButton::createViewController()
{
    auto *invoice = contentAs<QKInvoice>();
    // The editor is built around this one invoice, so without it no controller is made and the
    // caller gets null.
    if (!invoice)
        return nullptr;
    return new _QKAdvanceBillsEditorViewController(invoice, this);
}
