/*
 * Checks how posted notifications reach registered blocks. A post on the main thread calls the
 * matching observers before it returns, in the order they were added; a post from another thread
 * is queued and delivered once the main thread runs its event loop. An observer ends by name, by
 * token, by receiver, or with the destruction of its receiver, and such an end counts even in the
 * middle of a post.
 */
#include "QKCore/QKNotificationCenter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

TEST(QKNotificationCenter, DeliversByNameAndSender)
{
    QKNotificationCenter center;
    QObject receiver, sender, otherSender;
    QStringList seen;
    center.addObserver(&receiver, QStringLiteral("A"), [&](const QKNotification &n) {
        seen << QStringLiteral("A:") + n.userInfo.value(QStringLiteral("n")).toString();
    });
    center.addObserver(
        &receiver, QStringLiteral("A"),
        [&](const QKNotification &n) {
            EXPECT_EQ(n.object.data(), &sender);
            seen << QStringLiteral("A from sender");
        },
        &sender);
    center.addObserver(&receiver, QString(), [&](const QKNotification &n) { seen << QStringLiteral("any:") + n.name; });

    center.post(QStringLiteral("A"), &otherSender, {{QStringLiteral("n"), 1}});
    center.post(QStringLiteral("A"), &sender, {{QStringLiteral("n"), 2}});
    center.post(QStringLiteral("B"));
    // The first post comes from otherSender, so the observer bound to sender stays silent; in the
    // second all three run, in the order added.
    EXPECT_EQ(seen, (QStringList {"A:1", "any:A", "A:2", "A from sender", "any:A", "any:B"}));

    seen.clear();
    center.removeObserver(&receiver, QStringLiteral("A"));
    center.post(QStringLiteral("A"));
    // The block registered for A is gone, while the one with the empty name is not matched by that
    // removal and still runs.
    EXPECT_EQ(seen, QStringList {"any:A"});
    center.removeObserver(&receiver);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(QKNotificationCenter, ObserversGoWithTheirReceivers)
{
    QKNotificationCenter center;
    int calls = 0;
    auto gone = std::make_unique<QObject>();
    center.addObserver(gone.get(), QStringLiteral("N"), [&](const QKNotification &) { ++calls; });
    // Without a receiver nothing ends this observer by itself, so it is removed by its token. It
    // adds 10 and the other 1, so the sum tells which block ran.
    const auto token = center.addObserver(nullptr, QStringLiteral("N"), [&](const QKNotification &) { calls += 10; });
    gone.reset();
    EXPECT_EQ(center.observerCount(), 1);
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 10);
    center.removeObserver(token);
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 10);
}

TEST(QKNotificationCenter, ReceiverDyingDuringAPostIsNotCalledAgain)
{
    QKNotificationCenter center;
    auto *first = new QObject;
    auto *second = new QObject;
    QStringList calls;
    // The first observer destroys both receivers: the second one's block must not run, and
    // the first receiver's second observer neither.
    center.addObserver(first, QStringLiteral("N"), [&](const QKNotification &) {
        calls << QStringLiteral("first");
        delete second;
        delete first;
    });
    // This block and the next are added after the deleting one, because blocks run in that order
    // and only later ones can be silenced.
    center.addObserver(second, QStringLiteral("N"), [&](const QKNotification &) { calls << QStringLiteral("second"); });
    center.addObserver(
        first, QStringLiteral("N"), [&](const QKNotification &) { calls << QStringLiteral("first again"); });
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, QStringList {"first"});
    EXPECT_EQ(center.observerCount(), 0);

    // An observer removing a later one in the same post stops it too.
    QObject receiver;
    // Captured by reference: the token exists only after the second addObserver, and the remover
    // reads it when the post runs.
    QKNotificationCenter::ObserverToken later = 0;
    calls.clear();
    center.addObserver(&receiver, QStringLiteral("M"), [&](const QKNotification &) {
        calls << QStringLiteral("remover");
        center.removeObserver(later);
    });
    later = center.addObserver(
        &receiver, QStringLiteral("M"), [&](const QKNotification &) { calls << QStringLiteral("removed"); });
    center.post(QStringLiteral("M"));
    EXPECT_EQ(calls, QStringList {"remover"});
}

TEST(QKNotificationCenter, PostsFromOtherThreadsArriveOnTheMainThread)
{
    QKNotificationCenter center;
    QObject receiver;
    QThread *deliveredOn = nullptr;
    int count = 0;
    center.addObserver(&receiver, QStringLiteral("Background"), [&](const QKNotification &n) {
        deliveredOn = QThread::currentThread();
        count += n.userInfo.value(QStringLiteral("k")).toInt();
    });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        center.post(QStringLiteral("Background"), nullptr, {{QStringLiteral("k"), 5}});
    }));
    worker->start();
    // Waiting blocks the main thread without running its event loop, so the queued delivery cannot
    // happen before the check below.
    worker->wait();
    EXPECT_EQ(count, 0); // queued, not yet delivered
    // Runs the event loop until the block has added 5, for at most 15 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count == 5; }, 15000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}
