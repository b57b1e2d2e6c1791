/*
 * Stores a partial payment of an invoice and answers for its state, its printed fields and its row
 * in the overview. Changes of stored values arrive in valueDidChange, which signals them and
 * passes those of the value and the dates on to the owning invoice. Printed fields come from the
 * bill where it has the data itself, else from its invoice, and from the account when there is no
 * invoice.
 */
#include "FimboCore/model/invoicing/QKAdvanceBill.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/money/QKObjectState.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"

QKAdvanceBill::QKAdvanceBill(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKAdvanceBill::QKAdvanceBill(QKAccount *account)
    : QKAdvanceBill(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKAdvanceBill::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("itemID", &QKAdvanceBill::m_itemID).setOptional();
    entity.attribute("text", &QKAdvanceBill::m_text).setOptional();
    entity.attribute("value", &QKAdvanceBill::m_value);
    entity.attribute("paidDate", &QKAdvanceBill::m_paidDate).setOptional();
    entity.attribute("payDueDate", &QKAdvanceBill::m_payDueDate).setOptional();
    entity.toOne("invoice", &QKAdvanceBill::m_invoice).setInverse("advanceBills");
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text")});
}

int QKAdvanceBill::state() const
{
    return stateOnDate(QKInvoice::today());
}

int QKAdvanceBill::stateOnDate(const QDate &today) const
{
    return QKObjectState::advanceBillState(m_paidDate, m_payDueDate, today);
}

void QKAdvanceBill::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit titleChanged();
    } else if (key == "value") {
        emit subtitleChanged();
        // The invoice computes its combined and remaining amounts from the values of its bills, so
        // its observers must hear of the change too.
        if (m_invoice)
            m_invoice->advanceBillsDidChange();
    } else if (key == "paidDate" || key == "payDueDate") {
        emit stateChanged();
        // Both dates matter to the invoice: the paid date decides whether the bill counts as paid
        // in the invoice's state and in its deducted advance.
        if (m_invoice)
            m_invoice->advanceBillsDidChange();
    }
}

std::optional<QKPrintedObjectItem::OverviewRow> QKAdvanceBill::overviewRow() const
{
    OverviewRow row;
    row.number = itemID();
    // A paid bill is listed under the day it was paid, an unpaid one under its due date.
    row.date = paidDate().isValid() ? paidDate() : payDueDate();
    row.isAdvanceBill = true;
    if (const QKInvoice *invoice = this->invoice()) {
        // Relies on the invoice giving a row, as QKInvoice::overviewRow() does for every invoice.
        const std::optional<OverviewRow> invoiceRow = invoice->overviewRow();
        row.companyName = invoiceRow->companyName;
        row.currencyAbbreviation = invoiceRow->currencyAbbreviation;
        row.paidInvoiceNumber = invoice->itemID();
    }
    return row;
}

namespace {

using Field = QKPrintableDocumentField;
using Values = QKPrintableFieldValues;

} // namespace

QVariant QKAdvanceBill::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    const QKInvoice *invoice = this->invoice();
    switch (field) {
    case Field::Title:
        return QKPrintLocalized("Advance Bill %@", Values::language(context), itemID());
    case Field::Number:
        return Values::text(itemID());
    case Field::Text:
        return Values::text(text());
    case Field::DueDate:
        return Values::day(payDueDate());
    case Field::PaidDate:
        return Values::day(paidDate());
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        // Both fields print the full value, whether or not the bill has been paid.
        return Values::amount(value());
    case Field::DateOfIssue:
        // The bill stores no issue date of its own, so it borrows the invoice's primary date.
        return invoice ? Values::day(invoice->primaryDate()) : QVariant();
    // The bill is paid like its invoice: to the same account, under the same symbols.
    case Field::VariableSymbol:
    case Field::ConstantSymbol:
    case Field::BankAccountNumber:
    case Field::IBAN:
    case Field::BIC:
    case Field::PaymentType:
    case Field::Currency:
    case Field::ExchangeRate:
    case Field::CustomerName:
    case Field::CustomerAddress:
    case Field::CustomerICO:
    case Field::CustomerDIC:
    case Field::ContactPerson:
    case Field::CustomerEmail:
        return invoice ? invoice->valueForPrintableField(field, context) : Values::ofAccount(account(), field);
    default:
        return Values::ofAccount(account(), field);
    }
}
