/*
 * Creates the cancellation editor for the invoice the button currently holds.
 */
#include "ui/controls/buttons/selectors/QKCancelationEditorButton.h"

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "ui/controls/buttons/selectors/_QKCancelationEditorViewController.h"

QKCancelationEditorButton::QKCancelationEditorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKCancelationEditorButton::createViewController()
{
    auto *invoice = contentAs<QKInvoice>();
    // The editor is built around this one invoice, so without it the caller gets null instead of
    // an empty editor.
    if (!invoice)
        return nullptr;
    return new _QKCancelationEditorViewController(invoice, this);
}
