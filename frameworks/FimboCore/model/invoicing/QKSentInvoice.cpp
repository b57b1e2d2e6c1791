#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/store/QKEntityDescription.h"

#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/preferences/QKShipping.h"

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
    entity.toOne("bankAccount", &QKSentInvoice::m_bankAccount);
    entity.toOne("shippingType", &QKSentInvoice::m_shippingType);
    entity.toOne("sentInvoicesContainer", &QKSentInvoice::m_container).setInverse("sentInvoices");
}

void QKSentInvoice::setBankAccount(QKBankAccount *bankAccount)
{
    setToOne("bankAccount", bankAccount);
}

void QKSentInvoice::setShippingType(QKShipping *shipping)
{
    setToOne("shippingType", shipping);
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
