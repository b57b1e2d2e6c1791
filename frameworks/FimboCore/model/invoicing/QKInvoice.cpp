/*
 * Models an invoice with its lines, advance bills, currency and custom field values, and derives
 * its sums, state and printed fields from them. Line amounts flow through the cached totals() into
 * roundedSum(), and from there into the remaining amount, the rounding difference and the printed
 * values. A stored rounded sum takes precedence over the computed one until lines are added or
 * removed. Changes of stored values arrive in valueDidChange, which drops the cache or signals
 * observers, while advance bills report their own changes through advanceBillsDidChange.
 */
#include "FimboCore/model/invoicing/QKInvoice.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKObjectState.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKTextMatcher.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKToday.h"

#include <QVarLengthArray>

#include <algorithm>

#include "FimboCore/model/preferences/QKCashflowSubtype.h"

// The number is not optional, so it starts as an empty string instead of a null one; setItemID
// keeps to the same rule.
QKInvoice::QKInvoice(QKManagedObjectContext *context)
    : QKYearBasedObject(context)
    , m_itemID(QStringLiteral(""))
{ }

void QKInvoice::describeEntity(QKEntityDescription &entity)
{
    const QVariant zero = QVariant::fromValue(QKDecimal());
    entity.attribute("itemID", &QKInvoice::m_itemID);
    QKYearBasedObject::describeYear(entity);
    entity.attribute("documentNumber", &QKInvoice::m_documentNumber).setOptional();
    entity.attribute("text", &QKInvoice::m_text).setOptional();
    entity.attribute("constantSymbol", &QKInvoice::m_constantSymbol).setOptional();
    entity.attribute("variableSymbol", &QKInvoice::m_variableSymbol).setOptional();
    entity.attribute("dateOfTaxableSupply", &QKInvoice::m_dateOfTaxableSupply).setOptional();
    entity.attribute("paidDate", &QKInvoice::m_paidDate).setOptional();
    entity.attribute("payDueDate", &QKInvoice::m_payDueDate).setOptional();
    entity.attribute("paymentType", &QKInvoice::m_paymentType).setDefaultValue(0).setAllowedValues({0, 1});
    entity.attribute("cancelDate", &QKInvoice::m_cancelDate).setOptional();
    entity.attribute("cancelAmount", &QKInvoice::m_cancelAmount).setDefaultValue(zero);
    entity.attribute("cancelVAT", &QKInvoice::m_cancelVAT).setDefaultValue(zero);
    // Having no stored sum is a normal state: roundedSum() then computes one from the lines.
    entity.attribute("roundedSum", &QKInvoice::m_roundedSum).setOptional();
    // Contact and subtype are given no cascade rule, unlike the currency, lines, bills and custom
    // field values, which belong to this invoice and are deleted with it.
    entity.toOne("contact", &QKInvoice::m_contact);
    entity.toOne("currency", &QKInvoice::m_currency).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("subtype", &QKInvoice::m_subtype);
    entity.toMany("items", &QKInvoice::m_items).setInverse("invoice").setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("advanceBills", &QKInvoice::m_advanceBills)
        .setInverse("invoice")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("customFieldValues", &QKInvoice::m_customFieldValues)
        .setInverse("invoice")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text"), QStringLiteral("variableSymbol"),
        QStringLiteral("documentNumber"), QStringLiteral("contact.name")});
}

void QKInvoice::setItemID(const QString &itemID)
{
    setAttribute(m_itemID, itemID.isNull() ? QStringLiteral("") : itemID, "itemID");
}

QString QKInvoice::subtitle() const
{
    const QString name = m_contact ? m_contact->name() : QString();
    const QKDecimal sum = roundedSum();
    // Grouped as the pane shows the same amount.
    const QString amount = sum.isNaN() ? QString() : sum.toLocaleString(2);
    // With both parts the result is name, comma, amount. One part alone stands without the comma,
    // and with neither the subtitle is empty.
    if (name.isEmpty())
        return amount;
    return amount.isEmpty() ? name : name + QStringLiteral(", ") + amount;
}

QDate QKInvoice::today()
{
    // Lists ask thousands of invoices for their state at once.
    return QKToday::date();
}

int QKInvoice::state() const
{
    return stateOnDate(today());
}

int QKInvoice::stateOnDate(const QDate &today) const
{
    // A paid date settles the state by itself, so the scan of the bills is spared.
    if (!m_paidDate.isNull())
        return QKObjectState::Paid;
    const bool someBillPaid = std::any_of(
        m_advanceBills.cbegin(), m_advanceBills.cend(), [](const QKAdvanceBill *bill) { return bill->isPaid(); });
    return QKObjectState::invoiceState(m_paidDate, m_payDueDate, today, someBillPaid);
}

bool QKInvoice::isPaidOrNotOverdue() const
{
    // Tested by mask instead of equality, so Overdue counts even when it is set together with
    // other bits.
    return (state() & QKObjectState::Overdue) == 0;
}

QKObject *QKInvoice::copy(bool forDuplication) const
{
    auto *duplicate = static_cast<QKInvoice *>(QKObject::copy(forDuplication));
    // A copy not meant for duplication keeps its payment, cancellation and advance bills; a null
    // result of the base copy is passed on.
    if (duplicate && forDuplication) {
        // A duplicate is a new, unpaid document.
        duplicate->setPaidDate(QDate());
        duplicate->setCancelDate(QDate());
        duplicate->setCancelAmount(QKDecimal());
        duplicate->setCancelVAT(QKDecimal());
        // Not-a-number drops the stored sum, so the duplicate computes its own from its lines.
        duplicate->setRoundedSum(QKDecimal::notANumber());
        // The loop runs over a separate list, because removeAdvanceBill changes the invoice's own
        // one.
        const QList<QKAdvanceBill *> bills = duplicate->advanceBills();
        for (QKAdvanceBill *bill : bills)
            duplicate->removeAdvanceBill(bill);
    }
    return duplicate;
}

void QKInvoice::setContact(QKContact *contact)
{
    setToOne("contact", contact);
}

void QKInvoice::setCurrency(QKCurrency *currency)
{
    // The invoice owns its currency, so a replaced one must be deleted here and has to be
    // remembered before the link changes. Without the identity check, setting the same currency
    // again would delete the one in use.
    QKCurrency *previous = m_currency;
    if (previous == currency)
        return;
    setToOne("currency", currency);
    if (previous && managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(previous));
}

void QKInvoice::setSubtype(QKCashflowSubtype *subtype)
{
    setToOne("subtype", subtype);
}

void QKInvoice::addInvoiceItem(QKInvoiceItem *item)
{
    // An item that is already on this invoice keeps its place, so adding it twice has no effect.
    if (!item || item->invoice() == this)
        return;
    insertIntoToMany("items", item);
    // The size is read after the insert: a line added to two others gets index 3 - 1 = 2.
    item->setIndex(int(m_items.size()) - 1);
    linesWereEdited();
}

void QKInvoice::removeInvoiceItem(QKInvoiceItem *item)
{
    if (!item || item->invoice() != this)
        return;
    // The item leaves the list before it is deleted, so the invoice no longer refers to it at that
    // point.
    removeFromToMany("items", item);
    if (managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(item));
    // Closes the gap in the indexes: when the line with index 1 of three is removed, the last one
    // goes from 2 to 1.
    renumberItems();
    linesWereEdited();
}

void QKInvoice::renumberItems()
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setIndex(int(i));
}

void QKInvoice::addAdvanceBill(QKAdvanceBill *bill)
{
    if (!bill || bill->invoice() == this)
        return;
    insertIntoToMany("advanceBills", bill);
    // The count already includes this bill, so the first one gets "1". A bill that brings its own
    // number keeps it.
    if (bill->itemID().isEmpty())
        bill->setItemID(QString::number(m_advanceBills.size()));
}

void QKInvoice::removeAdvanceBill(QKAdvanceBill *bill)
{
    if (!bill || bill->invoice() != this)
        return;
    removeFromToMany("advanceBills", bill);
    if (managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(bill));
}

QKDecimal QKInvoice::combinedValueOfAdvanceBills() const
{
    // The calculation takes plain pairs of value and paid flag, so it does not depend on stored
    // objects.
    QList<QKAdvanceBillAmount> bills;
    bills.reserve(m_advanceBills.size());
    for (const QKAdvanceBill *bill : m_advanceBills)
        bills.append({bill->value(), bill->isPaid()});
    return QKDocumentTotals::combinedValue(bills);
}

QKDecimal QKInvoice::remainingToPay() const
{
    const QKDecimal sum = roundedSum();
    // Without a sum the result is zero, not not-a-number. Callers that must tell "nothing left"
    // from "no sum" have to check for a sum first, as the printing of AmountToPay does.
    if (sum.isNaN())
        return QKDecimal();
    QList<QKAdvanceBillAmount> bills;
    bills.reserve(m_advanceBills.size());
    for (const QKAdvanceBill *bill : m_advanceBills)
        bills.append({bill->value(), bill->isPaid()});
    return QKDocumentTotals::remainingToPay(sum, bills);
}

// Counts paid bills only: paid bills of 100 and 200 beside an unpaid one of 500 give 300.
QKDecimal QKInvoice::paidByAdvanceBills() const
{
    QKDecimal paid;
    for (const QKAdvanceBill *bill : m_advanceBills) {
        if (bill->isPaid())
            paid = paid + bill->value();
    }
    return paid;
}

QKDecimal QKInvoice::proposedAdvanceBillValue() const
{
    const QKDecimal sum = roundedSum();
    if (sum.isNaN())
        return QKDecimal();
    // Unlike paidByAdvanceBills(), the combined value is built from unpaid bills too, with their
    // paid flags.
    return QKDocumentTotals::proposedAdvanceBillValue(sum, combinedValueOfAdvanceBills());
}

// The date by which the lines compute their amounts. The date of taxable supply goes first, and
// the primary date steps in when it is not set.
QDate QKInvoice::baseDate() const
{
    return m_dateOfTaxableSupply.isValid() ? m_dateOfTaxableSupply : primaryDate();
}

QKRoundingRule QKInvoice::roundedSumRule() const
{
    return roundedSumRule(account());
}

// The account is a parameter so that totals() can look it up once and use it for the payer setting
// as well. Without an account the setting is Automatic, and a missing or blank currency counts as
// the home currency.
QKRoundingRule QKInvoice::roundedSumRule(const QKAccount *owner) const
{
    const QKRoundedSumRounding setting = owner ? owner->roundedSumRounding() : QKRoundedSumRounding::Automatic;
    const QString abbreviation = m_currency && !m_currency->abbreviation().isEmpty()
        ? m_currency->abbreviation()
        : QKCurrencyConversion::homeCurrencyAbbreviation();
    return QKMoneyRounding::roundedSumRule(setting, abbreviation);
}

const QKDocumentTotals &QKInvoice::totals() const
{
    // Every read checks the rule and payer setting; the account is looked up once for both.
    const QKAccount *owner = account();
    const QKRoundingRule rule = roundedSumRule(owner);
    // Without an account the invoice is treated as that of a VAT payer.
    const bool payer = owner ? owner->paysVAT() : true;
    // The rule and the payer setting are the key, so a change of either on the account misses the
    // old entry. The base date and the lines are not part of it, so a change of those must call
    // invalidateTotals().
    if (const QKDocumentTotals *kept = m_totalsCache.find(rule, payer))
        return *kept;
    QVarLengthArray<const QKLineAmounts *, 16> lines;
    lines.reserve(m_items.size());
    const QDate date = baseDate();
    // Runs as a loop of its own so that every line has prefetched before the amounts of the first
    // one are read.
    for (const QKInvoiceItem *item : m_items)
        item->prefetchAmounts();
    // Only pointers are collected, so the amounts have to stay in place in their lines until
    // store() has used them.
    for (const QKInvoiceItem *item : m_items)
        lines.append(&item->amounts(date, payer));
    return m_totalsCache.store(lines, rule, payer);
}

QKDecimal QKInvoice::roundedSum() const
{
    // The stored sum wins even when the lines add up to something else; roundingDifference() then
    // shows the gap.
    if (!m_roundedSum.isNaN())
        return m_roundedSum;
    const QKDocumentTotals &figures = totals();
    // Not-a-number means that there is no sum, as distinct from a sum of zero, so callers test
    // isNaN() before they calculate with it.
    return figures.roundedSum ? *figures.roundedSum : QKDecimal::notANumber();
}

// Includes the rounding, unlike the field of the same name in totals(), and gives zero when there
// is no sum.
QKDecimal QKInvoice::VATInclusive() const
{
    const QKDecimal sum = roundedSum();
    return sum.isNaN() ? QKDecimal() : sum;
}

QKDecimal QKInvoice::roundingDifference() const
{
    const QKDecimal sum = roundedSum();
    if (sum.isNaN())
        return QKDecimal();
    // Positive when the sum was rounded up: 100 against 99.60 from the lines gives 0.40. The
    // subtraction is exact so that the difference is not rounded in turn.
    return sum.subtracting(totals().VATInclusive, QKMoneyRounding::exact());
}

void QKInvoice::setRoundedSum(const QKDecimal &roundedSum)
{
    setAttribute(m_roundedSum, roundedSum, "roundedSum");
}

bool QKInvoice::containsString(const QString &text) const
{
    const QKTextMatcher matcher(text);
    // An empty search text matches every invoice.
    if (matcher.isEmpty())
        return true;
    // These texts and the contact's name mirror the searchable keys in describeEntity; the texts
    // of the lines are added to them.
    QStringList texts {m_itemID, m_text, m_variableSymbol, m_documentNumber};
    if (m_contact)
        texts.append(m_contact->name());
    for (const QKInvoiceItem *item : m_items)
        texts.append(item->text());
    return matcher.matches(texts);
}

void QKInvoice::invalidateTotals()
{
    // The cache goes first, since a slot connected to the signals may read totals() at once and
    // would get the old figures. The subtitle shows the sum, so it changes as well.
    m_totalsCache.invalidate();
    emit totalsChanged();
    emit subtitleChanged();
}

void QKInvoice::baseDateDidChange()
{
    emit baseDateChanged();
    // The lines keep their amounts per base date, so only their observers need telling.
    for (QKInvoiceItem *item : std::as_const(m_items)) {
        emit item->amountsChanged();
        emit item->subtitleChanged();
    }
    invalidateTotals();
}

// Leaves the base date alone, but line amounts depend on the account's payer setting too, so
// observers of each line are told before the totals are dropped.
void QKInvoice::accountTotalsRuleDidChange()
{
    for (QKInvoiceItem *item : std::as_const(m_items)) {
        emit item->amountsChanged();
        emit item->subtitleChanged();
    }
    invalidateTotals();
}

void QKInvoice::itemAmountsDidChange()
{
    invalidateTotals();
}

// A stored sum no longer fits once lines were added or removed, so it is cleared and the computed
// one takes over. The write comes back through valueDidChange and invalidates the totals; with
// nothing stored there is nothing to write.
void QKInvoice::linesWereEdited()
{
    if (!m_roundedSum.isNaN())
        setRoundedSum(QKDecimal::notANumber());
}

// Bills do not enter totals(), so the cache is kept. What changes is the amounts derived from the
// bills, such as the remaining one, and the state, which looks for a paid bill.
void QKInvoice::advanceBillsDidChange()
{
    emit advanceBillsChanged();
    emit totalsChanged();
    emit stateChanged();
}

void QKInvoice::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit titleChanged();
    } else if (key == "items" || key == "currency" || key == "roundedSum") {
        // The currency belongs here because the rounding rule depends on its abbreviation, and the
        // stored sum because it replaces the computed one.
        invalidateTotals();
    } else if (key == "dateOfTaxableSupply") {
        baseDateDidChange();
    } else if (key == "paidDate" || key == "payDueDate") {
        emit stateChanged();
    } else if (key == "advanceBills") {
        advanceBillsDidChange();
    } else if (key == "contact") {
        // The contact's name is part of the subtitle but of no sum, so the totals stay valid.
        emit subtitleChanged();
    }
}

void QKInvoice::updateCustomFieldValues()
{
    // A new value is attached from its own side: setInvoice sets the relation whose inverse is
    // customFieldValues.
    QKCustomFieldValue::updateValues(
        account(), m_customFieldValues, [this](QKCustomFieldValue *value) { value->setInvoice(this); });
}

namespace {

using Field = QKPrintableDocumentField;
using Values = QKPrintableFieldValues;

} // namespace

QVariant QKInvoice::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // Null for an invoice that is not a sent one; the cases below choose between the two kinds by
    // it.
    const auto *sent = qobject_cast<const QKSentInvoice *>(this);
    const QKAccount *account = this->account();
    // Unpaid bills do not count, so an invoice with only those prints as if it had none.
    const bool deductsAdvance = !paidByAdvanceBills().isZero();
    switch (field) {
    case Field::Title:
        return sent ? QKPrintLocalized("Invoice %@", Values::language(context), itemID())
                    : QKPrintLocalized("Received Invoice %@", Values::language(context), itemID());
    case Field::Number:
        return Values::text(itemID());
    case Field::VariableSymbol:
        return Values::text(variableSymbol());
    case Field::ConstantSymbol:
        return Values::text(constantSymbol());
    case Field::DateOfIssue:
        return Values::day(primaryDate());
    case Field::DateOfTaxableSupply:
        return Values::day(dateOfTaxableSupply());
    case Field::DueDate:
        return Values::day(payDueDate());
    case Field::PaidDate:
        return Values::day(paidDate());
    case Field::BankAccountNumber:
    case Field::IBAN:
    case Field::BIC: {
        // Money is paid to the account's own bank account for a sent invoice; a received
        // invoice names the supplier's account only as the contact's account number.
        if (sent) {
            const QKBankAccount *bankAccount = sent->bankAccount();
            // An invoice that names no bank account of its own uses the default one of the
            // account's bank.
            if (!bankAccount && account && account->bank())
                bankAccount = account->bank()->defaultBankAccount();
            return Values::ofBankAccount(bankAccount, field);
        }
        const QKContact *contact = this->contact();
        if (field != Field::BankAccountNumber || !contact || contact->bankAccountNumber().isEmpty())
            return {};
        // Number 123456 with bank ID 0100 prints as 123456/0100; without a bank ID the number
        // stands alone.
        return contact->bankID().isEmpty()
            ? contact->bankAccountNumber()
            : QStringLiteral("%1/%2").arg(contact->bankAccountNumber(), contact->bankID());
    }
    case Field::PaymentType:
        return Values::paymentTypeText(paymentType(), context);
    case Field::Currency:
    case Field::ExchangeRate:
        return Values::currencyValue(currency(), account, field);
    // An invoice without lines that deducts a paid advance still totals: zero, less the
    // advance. One without lines and advances has no totals to print.
    case Field::TotalVATExclusive:
        return items().isEmpty() && !deductsAdvance ? QVariant() : Values::amount(VATExclusive());
    case Field::TotalVAT:
        return items().isEmpty() && !deductsAdvance ? QVariant() : Values::amount(VAT());
    case Field::TotalVATInclusive:
        // When there is no sum but an advance was paid, VATInclusive() supplies the zero described
        // above.
        return hasRoundedSum() || deductsAdvance ? Values::amount(VATInclusive()) : QVariant();
    case Field::RoundingDifference:
        return hasRoundedSum() ? Values::amount(roundingDifference()) : QVariant();
    case Field::AdvanceBillsDeducted:
        // Given even when it is zero, unlike the amounts around it, which can be left empty.
        return QVariant::fromValue(paidByAdvanceBills());
    case Field::AmountToPay:
        if (hasRoundedSum())
            return Values::amount(remainingToPay());
        // With no sum the advance is taken from zero, so a paid 500 prints as -500;
        // remainingToPay() would give zero in this case.
        return deductsAdvance ? Values::amount(QKDecimal().subtracting(paidByAdvanceBills(), QKMoneyRounding::exact()))
                              : QVariant();
    case Field::VATSummary:
        return Values::vatSummaryList(totals().vatSummary);
    case Field::Text:
        return Values::text(text());
    case Field::DocumentNumber:
        return Values::text(documentNumber());
    case Field::DeliveryNoteNumber:
        return sent ? Values::text(sent->deliveryNoteNumber()) : QVariant();
    case Field::ShippingType:
        return sent && sent->shippingType() ? Values::text(sent->shippingType()->name()) : QVariant();
    default:
        // Fields that the invoice does not know itself are answered from the contact or the
        // account.
        return Values::partyOrAccountValue(contact(), account, field);
    }
}

// Gives a row for every invoice, which the row of an advance bill relies on. A missing contact or
// currency leaves its text empty.
std::optional<QKPrintedObjectItem::OverviewRow> QKInvoice::overviewRow() const
{
    OverviewRow row;
    row.number = itemID();
    row.date = baseDate();
    row.companyName = contact() ? contact()->name() : QString();
    row.currencyAbbreviation = currency() ? currency()->abbreviation() : QString();
    return row;
}

QList<const QKPrintedObjectItem *> QKInvoice::printedItems() const
{
    // The rows are the invoice's own lines in their order, not copies, so they must not be used
    // after a line is deleted.
    QList<const QKPrintedObjectItem *> rows;
    rows.reserve(m_items.size());
    for (const QKInvoiceItem *item : m_items)
        rows.append(item);
    return rows;
}

QList<QKPrintTemplateType> QKInvoice::allowedPrintTemplateTypes() const
{
    if (invoiceType() == QKInvoiceTypeSent) {
        QList<QKPrintTemplateType> types = {QKPrintTemplateType::Invoice, QKPrintTemplateType::DeliveryNote};
        if (isPaidInCash())
            types.append(QKPrintTemplateType::CashReceipt);
        return types;
    }
    // Other invoices offer a cash receipt when paid in cash and otherwise no template at all.
    return isPaidInCash() ? QList<QKPrintTemplateType> {QKPrintTemplateType::CashReceipt}
                          : QList<QKPrintTemplateType> {};
}

QKDecimal QKInvoice::VATPercentage() const
{
    const QList<QKVATRateSummary> &rates = totals().vatSummary;
    // One rate can be named only if the summary has exactly one entry: a single entry of 21 gives
    // 21, while entries of 21 and 12, or none, give not-a-number.
    return rates.size() == 1 ? rates.first().vatPercentage : QKDecimal::notANumber();
}
