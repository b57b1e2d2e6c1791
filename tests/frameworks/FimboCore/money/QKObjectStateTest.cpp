/*
 * Checks the payment state worked out from the paid date, the due date and whether some bill is
 * paid, for invoices, advance bills and cash documents. The state is a set of flags: Overdue is
 * added to Unpaid or PartiallyPaid, but not to Paid. Today is passed in as an argument, so the
 * results do not depend on the clock.
 */
#include "FimboCore/money/QKObjectState.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

// The due day itself still counts as in time: with today on 15 May, a due date of the 15th is
// Unpaid and one of the 14th adds Overdue.
TEST(QKObjectState, InvoiceStatesAcrossToday)
{
    const QDate today = day("2024-05-15");
    const struct
    {
        const char *name;
        const char *paidDate;
        const char *payDueDate;
        bool someBillPaid;
        int state;
    } cases[] = {
        {"paid late is paid", "2024-05-20", "2024-05-01", false, QKObjectState::Paid},
        {"paid with a paid bill", "2024-05-20", "2024-05-01", true, QKObjectState::Paid},
        {"due today", "", "2024-05-15", false, QKObjectState::Unpaid},
        {"due tomorrow", "", "2024-05-16", false, QKObjectState::Unpaid},
        {"due yesterday", "", "2024-05-14", false, QKObjectState::Unpaid | QKObjectState::Overdue},
        {"no due date", "", "", false, QKObjectState::Unpaid},
        {"partially paid by a bill", "", "2024-05-30", true, QKObjectState::PartiallyPaid},
        {"partially paid and overdue", "", "2024-05-01", true, QKObjectState::PartiallyPaid | QKObjectState::Overdue},
        {"partially paid, no due date", "", "", true, QKObjectState::PartiallyPaid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int state = QKObjectState::invoiceState(day(c.paidDate), day(c.payDueDate), today, c.someBillPaid);
        EXPECT_EQ(state, c.state);
        // Being paid follows from the paid date alone; a paid bill without that date gives only
        // PartiallyPaid.
        EXPECT_EQ(QKObjectState::isPaid(state), *c.paidDate != '\0');
    }
}

TEST(QKObjectState, AdvanceBillAndCashDocumentStates)
{
    const QDate today = day("2024-05-15");
    EXPECT_EQ(QKObjectState::advanceBillState(day("2024-05-01"), day("2024-04-01"), today), QKObjectState::Paid);
    EXPECT_EQ(QKObjectState::advanceBillState({}, day("2024-05-15"), today), QKObjectState::Unpaid);
    EXPECT_EQ(
        QKObjectState::advanceBillState({}, day("2024-05-14"), today), QKObjectState::Unpaid | QKObjectState::Overdue);
    EXPECT_EQ(QKObjectState::cashierDocumentState(), QKObjectState::Paid);
}
