#include "FimboCore/money/QKObjectState.h"

#include "MoneyTestSupport.h"

#include <gtest/gtest.h>

using namespace MoneyTest;

TEST(QKObjectState, InvoiceStatesAcrossToday)
{
    const QDate today = day("2024-05-15");
    const struct {
        const char *name;
        const char *paidDate;
        const char *payDueDate;
        QList<bool> advanceBillsPaid;
        int state;
    } cases[] = {
        {"paid late is paid", "2024-05-20", "2024-05-01", {}, QKObjectState::Paid},
        {"paid with unpaid bills", "2024-05-02", "2024-05-30", {false}, QKObjectState::Paid},
        {"due today", "", "2024-05-15", {}, QKObjectState::Unpaid},
        {"due tomorrow", "", "2024-05-16", {}, QKObjectState::Unpaid},
        {"due yesterday", "", "2024-05-14", {}, QKObjectState::Unpaid | QKObjectState::Overdue},
        {"no due date", "", "", {}, QKObjectState::Unpaid},
        {"unpaid bills only", "", "2024-05-30", {false, false}, QKObjectState::Unpaid},
        {"partially paid by a bill", "", "2024-05-30", {false, true}, QKObjectState::PartiallyPaid},
        {"partially paid and overdue", "", "2024-05-01", {true}, QKObjectState::PartiallyPaid | QKObjectState::Overdue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int state = QKObjectState::invoiceState(day(c.paidDate), day(c.payDueDate), today, c.advanceBillsPaid);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(QKObjectState::isPaid(state), *c.paidDate != '\0');
    }
    EXPECT_TRUE(QKObjectState::isUnpaidOrOverdue(QKObjectState::PartiallyPaid | QKObjectState::Overdue));
    EXPECT_FALSE(QKObjectState::isUnpaidOrOverdue(QKObjectState::PartiallyPaid));
}

TEST(QKObjectState, AdvanceBillAndCashDocumentStates)
{
    const QDate today = day("2024-05-15");
    EXPECT_EQ(QKObjectState::advanceBillState(day("2024-05-01"), day("2024-04-01"), today), QKObjectState::Paid);
    EXPECT_EQ(QKObjectState::advanceBillState({}, day("2024-05-15"), today), QKObjectState::Unpaid);
    EXPECT_EQ(QKObjectState::advanceBillState({}, day("2024-05-14"), today),
              QKObjectState::Unpaid | QKObjectState::Overdue);
    EXPECT_EQ(QKObjectState::cashierDocumentState(), QKObjectState::Paid);
}
