/*
 * Runs one table of dates through both ways of asking for an invoice's state, a single flag
 * telling whether some bill is paid and a list with one flag for each bill, and expects the same
 * answer from both.
 */
#include "FimboCore/money/QKObjectState.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

// What a list row asks without building the bills' list: the same states as from the list.
TEST(QKObjectState, InvoiceStateFromWhetherABillIsPaid)
{
    const QDate today = day("2024-05-15");
    const struct {
        const char *paidDate;
        const char *payDueDate;
        bool someBillPaid;
        int state;
    } cases[] = {
        {"2024-05-20", "2024-05-01", true, QKObjectState::Paid},
        {"2024-05-20", "2024-05-01", false, QKObjectState::Paid},
        {"", "2024-05-15", false, QKObjectState::Unpaid},
        {"", "2024-05-14", false, QKObjectState::Unpaid | QKObjectState::Overdue},
        {"", "2024-05-30", true, QKObjectState::PartiallyPaid},
        {"", "2024-05-01", true, QKObjectState::PartiallyPaid | QKObjectState::Overdue},
        {"", "", true, QKObjectState::PartiallyPaid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.paidDate) + " " + c.payDueDate);
        EXPECT_EQ(QKObjectState::invoiceStateWithPaidBill(day(c.paidDate), day(c.payDueDate), today, c.someBillPaid),
                  c.state);
        // The unpaid bill stands first, so a state taken from the first bill alone would fail:
        // {false, true} must still give PartiallyPaid.
        EXPECT_EQ(QKObjectState::invoiceState(day(c.paidDate), day(c.payDueDate), today, {false, c.someBillPaid}),
                  c.state);
    }
}
