/*
 * Builds a form whose checkbox decides whether the owner has a currency object at all, and whose
 * three text fields are bound by key path to that object's properties. The owner is tracked weakly
 * as a QObject and cast back to its interface when needed, so the form and its handler cope with
 * one that is gone. Ticking the box creates a currency in the owner's managed object context and
 * unticking it detaches the currency; the fields are then enabled to match the box.
 */
#include "ui/controls/buttons/selectors/_QKCurrencyEditorViewController.h"

#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKObjectWithCurrency.h"
#include "FimboCore/store/QKObject.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QFormLayout>
#include <QWidget>

_QKCurrencyEditorViewController::_QKCurrencyEditorViewController(
    QKObjectWithCurrency *currencyOwner, QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKCurrencyEditorViewController"))
    , m_currencyOwner(dynamic_cast<QObject *>(currencyOwner))
{ }

QKObjectWithCurrency *_QKCurrencyEditorViewController::currencyOwner() const
{
    // A cross-cast from the tracked QObject to the interface: null once the owner is destroyed,
    // and also if it was no QObject when passed in.
    return dynamic_cast<QKObjectWithCurrency *>(m_currencyOwner.data());
}

QWidget *_QKCurrencyEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *form = new QFormLayout(view);
    m_foreign = new QCheckBox(QStringLiteral("Foreign currency"), view);
    m_foreign->setObjectName(QStringLiteral("foreignCurrencyCheckBox"));
    form->addRow(m_foreign);
    m_abbreviation = new QLineEdit(view);
    m_abbreviation->setObjectName(QStringLiteral("abbreviationField"));
    form->addRow(QStringLiteral("Currency"), m_abbreviation);
    m_exchangeRate = new QLineEdit(view);
    m_exchangeRate->setObjectName(QStringLiteral("exchangeRateField"));
    form->addRow(QStringLiteral("Exchange rate"), m_exchangeRate);
    m_amount = new QLineEdit(view);
    m_amount->setObjectName(QStringLiteral("amountField"));
    form->addRow(QStringLiteral("Amount"), m_amount);

    m_controller = new QKObjectController(this);
    m_controller->setContent(m_currencyOwner);
    // The key paths lead through the owner to its currency, so the bindings hold no currency
    // object and are set up even while the owner has none.
    QKBinding::bind(
        m_abbreviation, QKBinding::Binding::Value, m_controller, QStringLiteral("selection.currency.abbreviation"));
    QKBinding::bind(
        m_exchangeRate, QKBinding::Binding::Value, m_controller, QStringLiteral("selection.currency.exchangeRate"));
    QKBinding::bind(m_amount, QKBinding::Binding::Value, m_controller, QStringLiteral("selection.currency.amount"));

    QKInterfaceLocalization::localize(view);

    QKObjectWithCurrency *owner = currencyOwner();
    // Set before the signal is connected, so merely showing an owner that already has a currency
    // doesn't run the handler.
    m_foreign->setChecked(owner && owner->currency());
    connect(m_foreign, &QCheckBox::toggled, this, &_QKCurrencyEditorViewController::foreignCurrencyToggled);
    updateEnabled();
    return view;
}

void _QKCurrencyEditorViewController::foreignCurrencyToggled(bool foreign)
{
    QKObjectWithCurrency *owner = currencyOwner();
    // The same object is needed in two roles: the interface holds the currency, the QKObject
    // supplies the context in which a new one is created.
    auto *entity = qobject_cast<QKObject *>(m_currencyOwner.data());
    if (!owner || !entity)
        return;
    // Acts only when box and owner disagree, so an existing currency isn't replaced by a fresh one
    // with its rate and amount back at one.
    if (foreign && !owner->currency()) {
        auto *currency = new QKCurrency(entity->managedObjectContext());
        currency->setExchangeRate(QKDecimal::one());
        currency->setAmount(QKDecimal::one());
        owner->setCurrency(currency);
    } else if (!foreign && owner->currency()) {
        owner->setCurrency(nullptr);
    }
    updateEnabled();
}

void _QKCurrencyEditorViewController::updateEnabled()
{
    const bool foreign = m_foreign && m_foreign->isChecked();
    for (QLineEdit *field : {m_abbreviation.data(), m_exchangeRate.data(), m_amount.data()}) {
        if (field)
            field->setEnabled(foreign);
    }
}
