#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as the tests' private session bus offers it: it
// records each call and answers ids counting from 41.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString summary;
        QString body;
        uint replaces;
    };
    QList<Call> calls;
    uint nextId = 41;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName)
        Q_UNUSED(appIcon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(timeout)
        calls.append({summary, body, replacesId});
        return replacesId ? replacesId : nextId++;
    }
};
