/*
 * Creates the alarm popover's controller for the invoice the button currently holds.
 */
#include "ui/controls/buttons/selectors/QKAlarmCreatorButton.h"

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "ui/controls/buttons/selectors/_QKAlarmCreatorController.h"

QKAlarmCreatorButton::QKAlarmCreatorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKAlarmCreatorButton::createViewController()
{
    auto *invoice = contentAs<QKInvoice>();
    // The controller is built from the invoice, so the caller gets null when there is none.
    if (!invoice)
        return nullptr;
    return new _QKAlarmCreatorController(invoice, this);
}
