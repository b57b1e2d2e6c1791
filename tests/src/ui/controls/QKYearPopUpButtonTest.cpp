/*
 * Checks the year pop-up under several fixed dates and then once under the real one: which years
 * it offers, how the current one is marked and what it reports as selected.
 */
#include "ui/controls/popup_buttons/QKYearPopUpButton.h"

#include "QKCore/QKToday.h"

#include <QAction>
#include <QDate>

#include <gtest/gtest.h>

TEST(QKYearPopUpButton, OffersTheYearsFrom2010ToTwoYearsAhead)
{
    struct Case
    {
        int currentYear;
        bool allowsEmptySelection;
        int itemCount;
        int firstYearIndex;
    };
    // The item count is the current year + 2 - 2010 + 1, so 2025 gives 18. Allowing an empty
    // selection puts "Any Year" and a separator in front, making 20 and moving the first year to
    // index 2. For 2007 the range would end in 2009, before it starts, so the list is empty.
    for (const Case &c :
        {Case {2025, false, 18, 0}, Case {2025, true, 20, 2}, Case {2007, false, 0, 0}, Case {2010, true, 5, 2}}) {
        SCOPED_TRACE(c.currentYear);
        QKYearPopUpButton button;
        button.setAllowsEmptySelection(c.allowsEmptySelection);
        // Must be in place before awakeFromNib, which builds the list; it is scoped to the
        // iteration, so the button after the loop sees the real date.
        const QKToday::Fixed today(QDate(c.currentYear, 6, 1));
        button.awakeFromNib();
        const QList<QAction *> items = button.itemArray();
        ASSERT_EQ(items.size(), c.itemCount);
        EXPECT_EQ(button.selectedItem(), nullptr);
        EXPECT_EQ(button.selectedYear(), 0);
        if (c.allowsEmptySelection) {
            EXPECT_EQ(items[0]->text(), QStringLiteral("Any Year"));
            EXPECT_TRUE(items[1]->isSeparator());
            button.selectItem(items[0]);
            EXPECT_EQ(button.selectedYear(), 0);
        }
        for (int i = c.firstYearIndex; i < items.size(); ++i) {
            const int year = 2010 + i - c.firstYearIndex;
            EXPECT_EQ(items[i]->text(), QString::number(year));
            EXPECT_EQ(items[i]->data().toInt(), year);
            EXPECT_EQ(items[i]->font().bold(), year == c.currentYear);
        }
        if (!items.isEmpty()) {
            button.selectItem(items.last());
            EXPECT_EQ(button.selectedYear(), c.currentYear + 2);
        }
    }

    QKYearPopUpButton button;
    button.awakeFromNib();
    EXPECT_EQ(button.itemArray().last()->data().toInt(), QDate::currentDate().year() + 2);
    EXPECT_EQ(button.itemArray().first()->text(), QStringLiteral("2010"));
}
