/*
 * Checks that the soft assertion macros give back a bool, run their argument once and send a
 * message to the installed handler only on failure. Each test installs its own recorder first,
 * since the handler is shared by the whole program.
 */
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKError.h"

#include <gtest/gtest.h>

namespace {

// Swaps the test main's failing handler for one that records, and puts the failing one back.
class RecordingHandler
{
public:
    RecordingHandler()
    {
        // The handler captures this, so it must be replaced before messages is destroyed; the
        // destructor does that.
        QKSetSoftAssertHandler([this](const QString &message) { messages.append(message); });
    }
    ~RecordingHandler()
    {
        QKSetSoftAssertHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }
    QStringList messages;
};

} // namespace

TEST(QKSoftAssert, EvaluatesToTheConditionAndReportsOnlyAFailure)
{
    RecordingHandler handler;
    int evaluations = 0;
    // The counter becomes 1 and passes, then 2 and fails; a macro that evaluated its argument
    // twice would push it past 2.
    EXPECT_TRUE(QK_SOFT_ASSERT(++evaluations == 1));
    EXPECT_FALSE(QK_SOFT_ASSERT(++evaluations == 1));
    EXPECT_EQ(evaluations, 2);
    ASSERT_EQ(handler.messages.size(), 1);
    EXPECT_TRUE(handler.messages.first().contains(QStringLiteral("++evaluations == 1")));
}

TEST(QKSoftAssert, ChecksAnErrorOnceAndReportsItsDescription)
{
    RecordingHandler handler;
    int calls = 0;
    const auto fail = [&calls] {
        ++calls;
        return QKError(QStringLiteral("Test"), 1, QStringLiteral("The item cannot be deleted."));
    };
    EXPECT_TRUE(QK_SOFT_CHECK(QKError()));
    EXPECT_FALSE(QK_SOFT_CHECK(fail()));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(handler.messages.size(), 1);
    EXPECT_TRUE(handler.messages.first().contains(QStringLiteral("The item cannot be deleted.")));
}
