#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/store/QKEntityDescription.h"

#if __has_include("FimboCore/model/bank/QKBankAccount.h")
#include "FimboCore/model/bank/QKBankAccount.h"
#define QK_HAS_BANK_ACCOUNT 1
#endif
#if __has_include("FimboCore/model/preferences/QKShipping.h")
#include "FimboCore/model/preferences/QKShipping.h"
#define QK_HAS_SHIPPING 1
#endif

QKSentInvoice::QKSentInvoice(QKManagedObjectContext *context)
    : QKInvoice(context)
{ }

QKSentInvoice::QKSentInvoice(QKAccount *account)
    : QKSentInvoice(account->managedObjectContext())
{
    awakeFromInsert();
    setSentDate(QDate::currentDate());
}

void QKSentInvoice::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("deliveryNoteNumber", &QKSentInvoice::m_deliveryNoteNumber).setOptional();
    entity.attribute("sentDate", &QKSentInvoice::m_sentDate);
    entity.attribute("obligatoryInvoicingDate", &QKSentInvoice::m_obligatoryInvoicingDate).setOptional();
#ifdef QK_HAS_BANK_ACCOUNT
    entity.toOne("bankAccount", &QKSentInvoice::m_bankAccount);
#endif
#ifdef QK_HAS_SHIPPING
    entity.toOne("shippingType", &QKSentInvoice::m_shippingType);
#endif
    entity.toOne("sentInvoicesContainer", &QKSentInvoice::m_container).setInverse("sentInvoices");
}

void QKSentInvoice::setBankAccount(QKBankAccount *bankAccount)
{
#ifdef QK_HAS_BANK_ACCOUNT
    setToOne("bankAccount", bankAccount);
#else
    Q_UNUSED(bankAccount);
#endif
}

QObject *QKSentInvoice::bankAccountObject() const
{
#ifdef QK_HAS_BANK_ACCOUNT
    return m_bankAccount;
#else
    return nullptr;
#endif
}

void QKSentInvoice::setBankAccountObject(QObject *bankAccount)
{
#ifdef QK_HAS_BANK_ACCOUNT
    setBankAccount(qobject_cast<QKBankAccount *>(bankAccount));
#else
    Q_UNUSED(bankAccount);
#endif
}

void QKSentInvoice::setShippingType(QKShipping *shipping)
{
#ifdef QK_HAS_SHIPPING
    setToOne("shippingType", shipping);
#else
    Q_UNUSED(shipping);
#endif
}

QObject *QKSentInvoice::shippingTypeObject() const
{
#ifdef QK_HAS_SHIPPING
    return m_shippingType;
#else
    return nullptr;
#endif
}

void QKSentInvoice::setShippingTypeObject(QObject *shipping)
{
#ifdef QK_HAS_SHIPPING
    setShippingType(qobject_cast<QKShipping *>(shipping));
#else
    Q_UNUSED(shipping);
#endif
}

void QKSentInvoice::updateDatesAndVariableSymbolFromSentDate(bool updateDates)
{
    QKAccount *owner = account();
    if (updateDates && m_sentDate.isValid()) {
        const int payDays = owner ? owner->automaticPayDueDays() : 14;
        const int taxDays = owner ? owner->automaticTaxDueDays() : 0;
        setPayDueDate(m_sentDate.addDays(payDays));
        setDateOfTaxableSupply(m_sentDate.addDays(taxDays));
        setObligatoryInvoicingDate(m_sentDate);
        setYear(m_sentDate.year());
    }
    const QString format = owner ? owner->variableSymbolFormat() : QKVariableSymbol::defaultFormat();
    setVariableSymbol(
        variableSymbolWithFormat(format, itemID(), m_sentDate.isValid() ? m_sentDate : QDate::currentDate(), year()));
}

QString QKSentInvoice::variableSymbolWithFormat(
    const QString &format, const QString &invoiceID, const QDate &date, int year)
{
    return QKVariableSymbol::variableSymbolWithFormat(format, invoiceID, date, year);
}

void QKSentInvoice::valueDidChange(const QByteArray &key)
{
    if (key == "sentDate") {
        emit baseDateChanged();
        invalidateTotals();
        return;
    }
    QKInvoice::valueDidChange(key);
}
