/*
 * Models an income or expense document of the cash register, and supplies its values for printing
 * and mobile receipts. Two results are kept: m_totalsCache holds the full VAT breakdown, while
 * m_total holds just the amount paid, which is cheaper to get. Both depend on the rounding rule,
 * so it is compared on each read. Changes of the items or the date drop both through
 * valueDidChange, and itemAmountsDidChange does so for a change within a line. The items' indexes
 * follow their list positions and are renewed when one is removed.
 */
#include "FimboCore/model/cash/QKCashierDocument.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKObjectState.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/receipts/QKMobileReceipt.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"

#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "QKCore/QKSoftAssert.h"

#include <QVarLengthArray>

QKCashierDocument::QKCashierDocument(QKManagedObjectContext *context)
    : QKYearBasedObject(context)
    , m_itemID(QStringLiteral(""))
    , m_date(QKToday::date())
{ }

QKCashierDocument::QKCashierDocument(QKAccount *account)
    : QKCashierDocument(account->managedObjectContext())
{
    // In a constructor this call does not reach an override in a derived class.
    awakeFromInsert();
}

void QKCashierDocument::describeEntity(QKEntityDescription &entity)
{
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &QKCashierDocument::m_itemID);
    entity.attribute("documentNumber", &QKCashierDocument::m_documentNumber).setOptional();
    entity.attribute("referent", &QKCashierDocument::m_referent).setOptional();
    entity.attribute("dic", &QKCashierDocument::m_dic).setOptional();
    entity.attribute("operation", &QKCashierDocument::m_operation).setOptional();
    entity.attribute("date", &QKCashierDocument::m_date);
    entity.attribute("cashierDocumentType", &QKCashierDocument::m_cashierDocumentType).setDefaultValue(0);
    entity.toOne("documentType", &QKCashierDocument::m_documentType);
    entity.toOne("subtype", &QKCashierDocument::m_subtype);
    entity.attribute("localeSpecificDataRepresentation", &QKCashierDocument::m_localeSpecificData).setOptional();
    // Deleting the document deletes its lines, and the custom field values below likewise.
    entity.toMany("items", &QKCashierDocument::m_items).setInverse("document").setDeleteRule(QKDeleteRule::Cascade);
    // Income and expense documents hang on separate links, each with its own list in the cashier.
    entity.toOne("incomeCashier", &QKCashierDocument::m_incomeCashier).setInverse("incomeDocuments");
    entity.toOne("expenseCashier", &QKCashierDocument::m_expenseCashier).setInverse("expenseDocuments");
    entity.toMany("customFieldValues", &QKCashierDocument::m_customFieldValues)
        .setInverse("cashierDocument")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("documentNumber"), QStringLiteral("referent"),
        QStringLiteral("dic"), QStringLiteral("operation")});
}

void QKCashierDocument::setItemID(const QString &itemID)
{
    // The attribute is not optional, so a null string is stored as an empty one, as in the
    // constructor.
    setAttribute(m_itemID, itemID.isNull() ? QStringLiteral("") : itemID, "itemID");
}

QString QKCashierDocument::subtitle() const
{
    // Grouped as the pane shows the same amount.
    const QString amount = total().toLocaleString(2);
    // Without a referent the amount stands alone, with no leading comma.
    return m_referent.isEmpty() ? amount : m_referent + QStringLiteral(", ") + amount;
}

int QKCashierDocument::state() const
{
    return QKObjectState::cashierDocumentState();
}

QKObject *QKCashierDocument::copy(bool forDuplication) const
{
    // The cast relies on the base copy creating an object of this same class.
    auto *duplicate = static_cast<QKCashierDocument *>(QKObject::copy(forDuplication));
    // This data is what the receipt prints as EET, and it belongs to the original sale. Other
    // copies keep what the base copy gave them.
    if (duplicate && forDuplication)
        duplicate->setLocaleSpecificData(QKCzechLocaleSpecificData());
    return duplicate;
}

QKError QKCashierDocument::validateForEET() const
{
    // Returns the first reason that applies; an empty error means that neither does.
    if (isExpense())
        return QKError(eetErrorDomain(), 0, Localized("The document cannot be sent to EET."),
            Localized("Only income documents are registered in EET."));
    // A number of spaces alone counts as missing.
    if (m_itemID.trimmed().isEmpty())
        return QKError(eetErrorDomain(), 0, Localized("The document cannot be sent to EET."),
            Localized("The document has no number."));
    return {};
}

std::optional<QKCzechLocaleSpecificData> QKCashierDocument::czechLocaleSpecificData() const
{
    // Parsed anew from the stored bytes on each call.
    return QKCzechLocaleSpecificData::fromRepresentation(m_localeSpecificData);
}

void QKCashierDocument::setLocaleSpecificData(const QKCzechLocaleSpecificData &data)
{
    // Data without anything in it is kept as none.
    const QByteArray representation = data == QKCzechLocaleSpecificData() ? QByteArray() : data.representation();
    setAttribute(m_localeSpecificData, representation, "localeSpecificDataRepresentation");
}

void QKCashierDocument::setDate(const QDate &v)
{
    setAttribute(m_date, v, "date");
    // An invalid date leaves the year as it was, so the document stays in its year.
    if (v.isValid())
        setYear(v.year());
}

void QKCashierDocument::setDocumentType(QKDocumentType *type)
{
    setToOne("documentType", type);
}

void QKCashierDocument::setSubtype(QKCashflowSubtype *subtype)
{
    setToOne("subtype", subtype);
}

void QKCashierDocument::addCashierDocumentItem(QKCashierDocumentItem *item)
{
    // Checks the item's own link instead of searching the list. An item already here would
    // otherwise be inserted again and renumbered.
    if (!item || item->document() == this)
        return;
    insertIntoToMany("items", item);
    // Runs after the insertion, when the size includes the item: the third line gets index 2.
    item->setIndex(int(m_items.size()) - 1);
}

void QKCashierDocument::removeCashierDocumentItem(QKCashierDocumentItem *item)
{
    if (!item || item->document() != this)
        return;
    removeFromToMany("items", item);
    // The item is unlinked even without a context; there is then just nothing to delete it from.
    if (managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(item));
    // Closes the gap: when the line at 1 of 0, 1, 2 goes, the last one moves from 2 to 1.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setIndex(int(i));
}

QKRoundingRule QKCashierDocument::roundedSumRule() const
{
    // A cash document is in the account's own currency.
    const QKAccount *owner = account();
    // Without an account the rounding is automatic.
    return QKMoneyRounding::roundedSumRule(owner ? owner->roundedSumRounding() : QKRoundedSumRounding::Automatic,
        QKCurrencyConversion::homeCurrencyAbbreviation());
}

const QKDocumentTotals &QKCashierDocument::totals() const
{
    const QKAccount *owner = account();
    // A document without an account is treated as one of a VAT payer.
    const bool payer = owner ? owner->paysVAT() : true;
    const QKRoundingRule rule = roundedSumRule();
    // The rule and payer setting are part of the lookup, so a changed preference is noticed
    // without an explicit invalidation.
    if (const QKDocumentTotals *kept = m_totalsCache.find(rule, payer))
        return *kept;
    // Collects pointers to the amounts kept in the items, with room for 16 before memory is
    // allocated. They serve this call alone.
    QVarLengthArray<const QKLineAmounts *, 16> lines;
    lines.reserve(m_items.size());
    for (const QKCashierDocumentItem *item : m_items)
        lines.append(&item->amounts());
    // Callers get a reference to the kept result; copy it if it must outlast a change to the
    // document.
    return m_totalsCache.store(lines, rule, payer);
}

QKDecimal QKCashierDocument::total() const
{
    const QKRoundingRule rule = roundedSumRule();
    // The flag alone is not enough, as the account's rounding can change without a change to this
    // document.
    if (m_totalValid && m_totalRule == rule)
        return m_total;
    // A VAT-inclusive price's line total is the price rounded to 0.01, whatever its rate, the
    // date or the payer setting (QKLineAmounts), so what was paid needs no VAT split; it equals
    // totals().roundedSum.
    const auto exact = QKMoneyRounding::exact();
    QKDecimal sum;
    // Rounds each line before adding: three lines of 0.334 give 3 × 0.33 = 0.99, whereas rounding
    // their sum of 1.002 would give 1.00. The lines on paper thus add up to the sum.
    for (const QKCashierDocumentItem *item : m_items)
        sum = sum.adding(QKMoneyRounding::lineAmount(item->price()), exact);
    // The rule is applied once, to the finished sum; a document without items is plain zero.
    m_total = m_items.isEmpty() ? QKDecimal() : QKMoneyRounding::roundedSum(sum, rule);
    m_totalRule = rule;
    m_totalValid = true;
    return m_total;
}

void QKCashierDocument::itemAmountsDidChange()
{
    // Both kept results must go before the signals, because a listener may read the total at once.
    // The line amounts are not touched here, unlike in valueDidChange.
    m_totalsCache.invalidate();
    m_totalValid = false;
    emit totalsChanged();
    emit subtitleChanged();
}

void QKCashierDocument::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit titleChanged();
    } else if (key == "items" || key == "date") {
        // The totals are built from the lines' kept amounts, so stale ones would end up in the new
        // totals.
        for (QKCashierDocumentItem *item : m_items)
            item->m_amounts.invalidate();
        m_totalsCache.invalidate();
        m_totalValid = false;
        emit totalsChanged();
        emit subtitleChanged();
    } else if (key == "referent") {
        emit subtitleChanged();
    }
}

void QKCashierDocument::updateCustomFieldValues()
{
    // The callback links a value to this document, which the shared helper cannot do itself.
    QKCustomFieldValue::updateValues(
        account(), m_customFieldValues, [this](QKCustomFieldValue *value) { value->setCashierDocument(this); });
}

namespace {

using Field = QKPrintableDocumentField;
using Values = QKPrintableFieldValues;

} // namespace

QVariant QKCashierDocument::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // Fields with a meaning of their own here are answered first; the rest go to the account.
    switch (field) {
    case Field::Title:
        return isExpense() ? QKPrintLocalized("Expense Cash Document %@", Values::language(context), itemID())
                           : QKPrintLocalized("Income Cash Document %@", Values::language(context), itemID());
    case Field::Number:
        return Values::text(itemID());
    // The document has a single date, which serves as the day of issue, of supply and of payment.
    case Field::DateOfIssue:
    case Field::DateOfTaxableSupply:
    case Field::PaidDate:
        return Values::day(date());
    // The other party of a cash document is a name and a VAT number, not a contact.
    case Field::CustomerName:
        return Values::text(referent());
    case Field::CustomerDIC:
        return Values::text(dic());
    case Field::Text:
        return Values::text(operation());
    // Differs from Number above, which prints the item ID.
    case Field::DocumentNumber:
        return Values::text(documentNumber());
    case Field::PaymentType:
        return Values::paymentTypeText(1, context);
    case Field::TotalVATExclusive:
        return Values::amount(VATExclusive());
    case Field::TotalVAT:
        return Values::amount(VAT());
    // Nothing is deducted as already paid, so the amount to pay is the whole total.
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        return Values::amount(total());
    case Field::RoundingDifference:
        // An empty document yields no value instead of a printed zero.
        return items().isEmpty() ? QVariant() : Values::amount(roundingDifference());
    case Field::VATSummary:
        return Values::vatSummaryList(totals().vatSummary);
    default:
        return Values::ofAccount(account(), field);
    }
}

QList<const QKPrintedObjectItem *> QKCashierDocument::printedItems() const
{
    QList<const QKPrintedObjectItem *> rows;
    rows.reserve(m_items.size());
    // Keeps the order of the items. The rows point to the document's own objects and must not
    // outlive them.
    for (const QKCashierDocumentItem *item : m_items)
        rows.append(item);
    return rows;
}

QByteArray QKCashierDocument::mobileReceiptData(int lineWidth, QKReceiptEncoding encoding) const
{
    QKMobileReceipt receipt;
    // Without an account or preferences the receipt goes out with no seller set.
    if (const QKAccount *owner = account(); owner && owner->preferences())
        receipt.setSeller(*owner->preferences());
    // Fixed Czech titles, whereas the printed Title field follows the print language.
    receipt.documentTitle = isExpense() ? QStringLiteral("Výdajový doklad") : QStringLiteral("Příjmový doklad");
    // The item ID stands in when no separate document number is given.
    receipt.documentNumber = m_documentNumber.isEmpty() ? m_itemID : m_documentNumber;
    // The document knows just the day, so the sale is put at its start.
    receipt.saleTime = m_date.startOfDay();
    for (const QKCashierDocumentItem *item : m_items)
        receipt.lines.append(QKMobileReceipt::lineFromPrintedItem(*item));
    // The summary, difference and total rest on the same rounding rule, so they agree on the
    // receipt.
    receipt.vatSummary = totals().vatSummary;
    receipt.roundingDifference = roundingDifference();
    receipt.total = total();
    // Passed on even when empty, for a document that holds no such data.
    receipt.setEET(czechLocaleSpecificData());
    return receipt.bytes(lineWidth, encoding);
}
