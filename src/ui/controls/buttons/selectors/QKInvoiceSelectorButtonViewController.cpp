/*
 * Keeps the invoice a selector popover works on and finds the account through the button's owner,
 * not through the invoice.
 */
#include "ui/controls/buttons/selectors/QKInvoiceSelectorButtonViewController.h"

#include "QKCore/QKLog.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"

QKInvoiceSelectorButtonViewController::QKInvoiceSelectorButtonViewController(
    QKInvoice *invoice, QKSelectorButton *button, const QString &nibName)
    : QKSelectorButtonViewController(button, nibName)
    , m_invoice(invoice)
{ }

QKAccount *QKInvoiceSelectorButtonViewController::ownerAccount() const
{
    QKSelectorButton *button = selectorButton();
    QKSelectorButtonOwner *owner = button ? button->owner() : nullptr;
    // A missing button and a missing owner both end here, with a log entry and null, so callers
    // must expect null.
    if (!owner) {
        QK_LOG(QStringLiteral("%1: the selector button has no owner").arg(nibName()));
        return nullptr;
    }
    return owner->account();
}
