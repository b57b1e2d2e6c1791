#pragma once

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QPointer>

class QKAccount;

// Base of the popovers that edit one invoice in place and are opened by a selector button.
// The invoice is exposed to bindings as "invoice"; the account is the button owner's.
class QKInvoiceSelectorButtonViewController : public QKSelectorButtonViewController
{
    Q_OBJECT
    Q_PROPERTY(QKInvoice *invoice READ invoice CONSTANT)

public:
    QKInvoice *invoice() const { return m_invoice; }

protected:
    // `nibName` is the subclass's class name.
    QKInvoiceSelectorButtonViewController(QKInvoice *invoice, QKSelectorButton *button, const QString &nibName);

    // The account of the button's owner; none while the owner is not connected.
    QKAccount *ownerAccount() const;

private:
    QPointer<QKInvoice> m_invoice;
};
