/*
 * Checks that blocks handed to the main thread run there and that thrown exceptions become text
 * for a handler. The first test calls from a pool thread, so results and exceptions must cross
 * threads, while the test body keeps the main event loop turning. The catcher tests need no event
 * loop.
 */
#include "QKCore/QKDispatch.h"
#include "QKCore/QKExceptionCatcher.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

TEST(QKDispatch, OnMainRunsThereAndReturnsTheResult)
{
    EXPECT_EQ(QKDispatch::onMain([] { return 41 + 1; }), 42); // on the main thread: at once

    std::atomic_bool done = false;
    QThread *ranOn = nullptr;
    QString answer;
    bool rethrown = false;
    QThreadPool::globalInstance()->start([&] {
        answer = QKDispatch::onMain([&] {
            ranOn = QThread::currentThread();
            return QStringLiteral("from main");
        });
        try {
            // Thrown on the main thread, yet it must arrive in the pool thread's catch with its
            // type kept.
            QKDispatch::onMain([] { throw std::runtime_error("bad"); });
        } catch (const std::runtime_error &) {
            rethrown = true;
        }
        done = true;
    });
    // Blocking here without processing events would leave the pool thread's queued blocks unrun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(answer, QStringLiteral("from main"));
    EXPECT_TRUE(rethrown);
}

TEST(QKDispatch, OnMainAsyncQueuesEvenOnTheMainThread)
{
    bool ran = false;
    QKDispatch::onMainAsync([&] { ran = true; });
    // Still false, because the queued block needs the event loop, which turns only in the wait
    // below.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 15000));
}

TEST(QKExceptionCatcher, HandsTheExceptionToTheHandler)
{
    QString description;
    EXPECT_FALSE(QKExceptionCatcher::performBlock(
        [] { throw std::out_of_range("index 7"); }, [&](const QString &text) { description = text; }));
    EXPECT_EQ(description, QStringLiteral("std::out_of_range: index 7"));

    // An int has no what(), so the text names just the type.
    EXPECT_FALSE(QKExceptionCatcher::performBlock([] { throw 5; }, [&](const QString &text) { description = text; }));
    EXPECT_EQ(description, QStringLiteral("Exception of type int"));

    bool handled = false;
    EXPECT_TRUE(QKExceptionCatcher::performBlock([] {}, [&](const QString &) { handled = true; }));
    EXPECT_FALSE(handled);
}
