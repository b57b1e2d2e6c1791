#pragma once

#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/QKInvoiceSelectorButtonViewController.h"

#include <QPointer>
#include <QWidget>

// The invoice's cancellation data (date, amount and VAT), edited in place. The VAT part is
// shown only for a sent invoice of an account that pays VAT: a received invoice's VAT is the
// supplier's, not something this account reports on cancellation.
class _QKCancelationEditorViewController : public QKInvoiceSelectorButtonViewController
{
    Q_OBJECT

public:
    _QKCancelationEditorViewController(QKInvoice *invoice, QKSelectorButton *button);

    QWidget *VATView() const { return _VATView; }

protected:
    QWidget *loadView() override;

private:
    bool showsVATPart() const;

    QPointer<QKObjectController> m_objectController;
    QPointer<QWidget> _VATView;
};
