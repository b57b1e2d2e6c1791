/*
 * Builds a small form for an invoice's cancellation date, amount and VAT. An object controller
 * holds the invoice, and the three fields are bound to its properties, so there is no separate
 * save step here. The VAT field sits in a container of its own that is shown or hidden as a whole,
 * decided by showsVATPart() while the view is loaded.
 */
#include "ui/controls/buttons/selectors/_QKCancelationEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

_QKCancelationEditorViewController::_QKCancelationEditorViewController(QKInvoice *invoice, QKSelectorButton *button)
    : QKInvoiceSelectorButtonViewController(invoice, button, QStringLiteral("_QKCancelationEditorViewController"))
{ }

QWidget *_QKCancelationEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    auto *date = new QKDateField(view);
    date->setObjectName(QStringLiteral("cancelDateField"));
    date->setCalendarPopup(true);
    date->setMinimumWidth(160);
    auto *dateLabel = new QLabel(Localized("Cancellation date:"), view);
    form->addRow(dateLabel, date);
    auto *amount = new QLineEdit(view);
    amount->setObjectName(QStringLiteral("cancelAmountField"));
    amount->setAlignment(Qt::AlignRight);
    auto *amountLabel = new QLabel(Localized("Cancelled amount:"), view);
    form->addRow(amountLabel, amount);
    layout->addLayout(form);

    _VATView = new QWidget(view);
    _VATView->setObjectName(QStringLiteral("VATView"));
    auto *vatForm = new QFormLayout(_VATView);
    // Without margins the inner form starts at the same left edge as the one above it.
    vatForm->setContentsMargins(0, 0, 0, 0);
    auto *vat = new QLineEdit(_VATView);
    vat->setObjectName(QStringLiteral("cancelVATField"));
    vat->setAlignment(Qt::AlignRight);
    auto *vatLabel = new QLabel(Localized("Cancelled VAT:"), _VATView);
    vatForm->addRow(vatLabel, vat);
    layout->addWidget(_VATView);
    // Equal label widths line the VAT field up with the others.
    int labelWidth = 0;
    // The two form layouts size their label columns independently, so the widest label sets the
    // minimum for all three: hints of 110, 105 and 80 would give 110 each.
    for (QLabel *label : {dateLabel, amountLabel, vatLabel})
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    for (QLabel *label : {dateLabel, amountLabel, vatLabel})
        label->setMinimumWidth(labelWidth);
    layout->addStretch();

    m_objectController = new QKObjectController(this);
    m_objectController->setContent(invoice());
    QKBindingOptions dateOptions;
    // An invoice without a cancellation date shows a dash.
    dateOptions.nullPlaceholder = QStringLiteral("—");
    QKBindingOptions money;
    money.decimals = 2;
    QKBinding::bind(
        date, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.cancelDate"), dateOptions);
    QKBinding::bind(
        amount, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.cancelAmount"), money);
    QKBinding::bind(vat, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.cancelVAT"), money);

    // Decided once per load; a later change of the VAT preference does not reach a view already
    // built.
    _VATView->setVisible(showsVATPart());
    return view;
}

// The cast also fails for a null invoice. A missing account or missing preferences count as not
// paying VAT, so the part stays hidden when in doubt.
bool _QKCancelationEditorViewController::showsVATPart() const
{
    if (!qobject_cast<QKSentInvoice *>(invoice()))
        return false;
    QKAccount *account = ownerAccount();
    FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    return preferences && preferences->paysVAT();
}
