/*
 * Stores a long-term asset and works out its yearly write-offs. The number of years already used
 * is not stored: yearsWrittenOff replays the schedule from the full price until it passes
 * writtenOff, and currentWriteOffAmount then asks yearlyAmount for the next year with the real
 * remaining value. writeOff books that amount. Source lines are kept in three lists by kind, and
 * their invested mark is set and cleared here.
 */
#include "FimboCore/model/investments/QKInvestmentItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/QKToday.h"

#include <algorithm>

namespace {

// Tax write-offs are whole crowns, rounded up.
const QKRoundingRule writeOffRule = {0, QKDecimal::RoundingMode::Up};

QKDecimal minimum(const QKDecimal &a, const QKDecimal &b)
{
    return a < b ? a : b;
}

} // namespace

QKInvestmentItem::QKInvestmentItem(QKManagedObjectContext *context)
    : QKObject(context)
    , m_itemID(QStringLiteral(""))
    , m_text(QStringLiteral(""))
    , m_date(QKToday::date())
{ }

QKInvestmentItem::QKInvestmentItem(QKAccount *account)
    : QKInvestmentItem(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKInvestmentItem::describeEntity(QKEntityDescription &entity)
{
    const QVariant zero = QVariant::fromValue(QKDecimal());
    entity.attribute("itemID", &QKInvestmentItem::m_itemID).setDefaultValue(QString());
    entity.attribute("text", &QKInvestmentItem::m_text).setDefaultValue(QString());
    entity.attribute("date", &QKInvestmentItem::m_date);
    // Default years and type repeat the member initialisers in the header, so keep the two in
    // step.
    entity.attribute("numberOfYears", &QKInvestmentItem::m_numberOfYears).setDefaultValue(2);
    entity.attribute("price", &QKInvestmentItem::m_price);
    entity.attribute("type", &QKInvestmentItem::m_type).setDefaultValue(0);
    entity.attribute("writtenOff", &QKInvestmentItem::m_writtenOff).setDefaultValue(zero);
    entity.attribute("lastWriteOffDate", &QKInvestmentItem::m_lastWriteOffDate).setOptional();
    entity.toOne("investments", &QKInvestmentItem::m_investments).setInverse("items");
    entity.toMany("invoiceItems", &QKInvestmentItem::m_invoiceItems).setInverse("investment");
    entity.toMany("cashierDocumentItems", &QKInvestmentItem::m_cashierDocumentItems).setInverse("investment");
    entity.toMany("bankStatementItems", &QKInvestmentItem::m_bankStatementItems).setInverse("investment");
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text")});
}

QKDecimal QKInvestmentItem::remainingValue() const
{
    // Lowering the price below what is already written off would make this negative; it then
    // counts as 0.
    const QKDecimal remaining = m_price.subtracting(m_writtenOff, QKMoneyRounding::exact());
    return remaining.isNegative() ? QKDecimal() : remaining;
}

QKDecimal QKInvestmentItem::yearlyAmount(int year, const QKDecimal &remaining) const
{
    // Zero or negative years count as one, which also keeps the division valid.
    const int years = std::max<int>(1, m_numberOfYears);
    QKDecimal amount;
    if (m_type == qint16(QKInvestmentItemType::Accelerated) && year > 0) {
        // For 100000 over 5 years, year 0 takes 20000 in the other branch. Year 1 takes 2 × 80000
        // ÷ 5 = 32000, year 2 takes 2 × 48000 ÷ 4 = 24000, then follow 16000 and 8000, which
        // leaves 0.
        const int divisor = std::max(1, years + 1 - year);
        amount = QKDecimal(2).multiplying(remaining, QKMoneyRounding::exact()).dividing(QKDecimal(divisor));
    } else {
        amount = m_price.dividing(QKDecimal(years));
    }
    // Rounding up would overshoot in the end, so the rest is the cap: 50000 over 3 years takes
    // 16667, 16667 and 16666.
    return minimum(QKMoneyRounding::rounded(amount, writeOffRule), remaining);
}

int QKInvestmentItem::yearsWrittenOff() const
{
    const int years = std::max<int>(1, m_numberOfYears);
    QKDecimal covered;
    // Starts from the price, not from remainingValue(), because the replay rebuilds the schedule
    // from its first year.
    QKDecimal remaining = m_price;
    int year = 0;
    while (year < years && remaining.sign() > 0) {
        const QKDecimal amount = yearlyAmount(year, remaining);
        const QKDecimal next = covered.adding(amount, QKMoneyRounding::exact());
        // A year counts only when fully covered, and an exact match is enough. In the accelerated
        // example 52000 gives 2 years; 60000 also gives 2, as the third year would need 76000.
        if (next > m_writtenOff)
            break;
        covered = next;
        remaining = remaining.subtracting(amount, QKMoneyRounding::exact());
        ++year;
    }
    return year;
}

QKDecimal QKInvestmentItem::currentWriteOffAmount() const
{
    const QKDecimal remaining = remainingValue();
    if (remaining.sign() <= 0)
        return QKDecimal();
    return yearlyAmount(yearsWrittenOff(), remaining);
}

void QKInvestmentItem::writeOff(const QDateTime &moment)
{
    // The amount depends on writtenOff, so it is worked out before the new sum is stored. With
    // nothing left it adds 0, and the date is still stamped.
    setWrittenOff(m_writtenOff.adding(currentWriteOffAmount(), QKMoneyRounding::exact()));
    setLastWriteOffDate(moment);
}

void QKInvestmentItem::addSourceItem(QKPotentialInvestmentItem *line)
{
    if (!line)
        return;
    // Marked before the duplicate checks, so a line that was released and is added again gets its
    // mark back although it is already listed.
    line->setIsInvestment_Temp(true);
    if (auto *item = dynamic_cast<QKInvoiceItem *>(line); item && !m_invoiceItems.contains(item))
        insertIntoToMany("invoiceItems", item);
    else if (auto *item = dynamic_cast<QKCashierDocumentItem *>(line); item && !m_cashierDocumentItems.contains(item))
        insertIntoToMany("cashierDocumentItems", item);
    else if (auto *item = dynamic_cast<QKBankStatementItem *>(line); item && !m_bankStatementItems.contains(item))
        insertIntoToMany("bankStatementItems", item);
}

QList<QKPotentialInvestmentItem *> QKInvestmentItem::sourceItems() const
{
    QList<QKPotentialInvestmentItem *> lines;
    for (QKInvoiceItem *item : m_invoiceItems)
        lines.append(item);
    for (QKCashierDocumentItem *item : m_cashierDocumentItems)
        lines.append(item);
    for (QKBankStatementItem *item : m_bankStatementItems)
        lines.append(item);
    return lines;
}

void QKInvestmentItem::releaseSourceItems()
{
    // Walks a copy of the lists. The links stay in place and only the marks are cleared, so call
    // this while the lines are still linked.
    for (QKPotentialInvestmentItem *line : sourceItems())
        line->setIsInvestment_Temp(false);
}

void QKInvestmentItem::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit itemIDChanged();
        emit titleChanged();
    } else if (key == "text") {
        emit subtitleChanged();
    } else if (key == "price" || key == "writtenOff" || key == "numberOfYears" || key == "type") {
        // These four values are the inputs of the remaining value and the next write-off.
        emit writeOffChanged();
    }
}
