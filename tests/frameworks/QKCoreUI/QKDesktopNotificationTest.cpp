/*
 * Sends notices over a bus of its own: it starts a dbus-daemon, puts a fake service on it and lets
 * the notification center call that. The order matters, since the bus address has to be in the
 * environment before this process first uses its session bus, and the service has to be there
 * before the first notice.
 */
#include "FakeNotificationService.h"
#include "FimboTest.h"

#include "QKCoreUI/QKSystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A private session bus with a notification service on it, as a desktop session has.
TEST(QKSystemNotificationCenter, SendsNoticesToTheDesktopServiceAndReplacesByIdentifier)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    // The daemon prints its address on descriptor 1, its standard output, as one line; trimmed()
    // takes off the line end.
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-notifications"));
        ASSERT_TRUE(service.isConnected());
        FakeNotificationService fake;
        // The object is registered before the name, so whoever sees the name can already call it.
        ASSERT_TRUE(service.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

        QKSystemNotificationCenter &center = QKSystemNotificationCenter::shared();
        // Qt keeps one session bus connection per process, so one tried before the address was set
        // does not pick up the new address.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "the session bus of this process was set up before the test";
        EXPECT_EQ(center.showNotification(QStringLiteral("VAT Rate Changed"), QString(), QStringLiteral("vat")),
            QKSystemNotificationCenter::Delivery::DesktopNotification);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.calls.size() == 1; }, FimboTest::patience));
        // The second notice can replace the first once the service's answer with its id is in.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return center.findChildren<QDBusPendingCallWatcher *>().isEmpty(); }, FimboTest::patience));
        center.showNotification(QStringLiteral("VAT Rate Changed"), QStringLiteral("21 %"), QStringLiteral("vat"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.calls.size() == 2; }, FimboTest::patience));

        EXPECT_EQ(fake.calls.at(0).summary, "VAT Rate Changed");
        // An id of 0 asks for a new notice, while 41 in the second call is the id the service gave
        // the first.
        EXPECT_EQ(fake.calls.at(0).replaces, 0u);
        EXPECT_EQ(fake.calls.at(1).body, "21 %");
        EXPECT_EQ(fake.calls.at(1).replaces, 41u) << "a notice with the same identifier replaces the first";
        service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // The block above has ended by now, so the service's connection object and the fake are gone
    // before the named connection is closed.
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    bus.terminate();
    bus.waitForFinished(3000);
}
