/*
 * Checks how the value of possible investment items is summed and when it reaches the minimum of
 * 40000. VAT payers count amounts without VAT and others with it, and lines already marked as
 * invested are left out. Line stands in for a real document line, so no account or store is
 * needed.
 */
#include "FimboCore/model/investments/QKInvestmentValue.h"

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A line whose two amounts differ, as a VAT-bearing expense line's do.
class Line : public QKPotentialInvestmentItem
{
public:
    Line(const char *exclusive, const char *inclusive, bool invested = false)
        : m_exclusive(QKDecimal::fromString(QString::fromLatin1(exclusive)))
        , m_inclusive(QKDecimal::fromString(QString::fromLatin1(inclusive)))
        , m_invested(invested)
    { }

    bool isInvestment_Temp() const override { return m_invested; }
    void setIsInvestment_Temp(bool invested) override { m_invested = invested; }
    QKDecimal VATExclusive() const override { return m_exclusive; }
    QKDecimal VATInclusive() const override { return m_inclusive; }
    // The payer setting goes to valueOfItems as an argument, so no account has to supply it.
    QKAccount *account() const override { return nullptr; }

private:
    QKDecimal m_exclusive;
    QKDecimal m_inclusive;
    bool m_invested;
};

} // namespace

TEST(QKInvestmentValue, PayersCountWithoutVATOthersWithVATAndInvestedLinesCountNothing)
{
    struct Case
    {
        const char *name;
        std::vector<Line> lines;
        bool paysVAT;
        const char *value;
        bool reaches;
    };
    // The first row has 48399.99 with VAT, which would pass the minimum, but its 39999.99 without
    // VAT falls short by 0.01. Exactly 40000 is enough. In the fifth row the 50000 is already
    // invested, so only 100 counts.
    const std::vector<Case> cases {
        {"one hundredth short", {Line("20000", "24200"), Line("19999.99", "24199.99")}, true, "39999.99", false},
        {"exactly the minimum", {Line("20000", "24200"), Line("20000", "24200")}, true, "40000", true},
        {"payer: over with VAT, under without", {Line("37190.08", "45000")}, true, "37190.08", false},
        {"non-payer: the same line counts with VAT", {Line("37190.08", "45000")}, false, "45000", true},
        {"invested lines count as nothing", {Line("50000", "60500", true), Line("100", "121")}, true, "100", false},
        {"no lines", {}, false, "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The items are passed as non-const pointers, so they need a modifiable copy of the row.
        // It must not grow once the pointers are taken, as a vector may move its elements.
        std::vector<Line> lines = c.lines;
        QList<QKPotentialInvestmentItem *> items;
        for (Line &line : lines)
            items.append(&line);
        const QKDecimal value = QKInvestmentValue::valueOfItems(items, c.paysVAT);
        EXPECT_EQ(value, QKDecimal::fromString(QString::fromLatin1(c.value))) << value.toString().toStdString();
        EXPECT_EQ(QKInvestmentValue::reachesMinimum(value), c.reaches);
    }
}
