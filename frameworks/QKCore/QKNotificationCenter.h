#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

// One posted notification: its name, the object that posted it (cleared if that object
// has gone by the time a queued notification is delivered) and its details.
struct QKNotification
{
    QString name;
    QPointer<QObject> object;
    QVariantMap userInfo;
};

// Named notifications between parts of the program. Observers are called on the main thread:
// a post from the main thread delivers at once, a post from another thread is queued to it.
// An observer goes away with its receiver, also in the middle of a post.
class QKNotificationCenter : public QObject
{
    Q_OBJECT

public:
    using ObserverToken = quint64;
    using Block = std::function<void(const QKNotification &)>;

    static QKNotificationCenter &defaultCenter();

    explicit QKNotificationCenter(QObject *parent = nullptr);
    ~QKNotificationCenter() override;

    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    // Calls `block` for each notification called `name` (every name when empty), from
    // `sender` only when one is given. The observer lives as long as `receiver` (or until
    // removed); a null receiver is removed only through its token.
    ObserverToken addObserver(QObject *receiver, const QString &name, Block block, const QObject *sender = nullptr);

    void removeObserver(ObserverToken token);
    void removeObserver(QObject *receiver);
    void removeObserver(QObject *receiver, const QString &name);

    int observerCount() const;

private:
    struct Observer
    {
        ObserverToken token = 0;
        bool hasReceiver = false;
        QPointer<QObject> receiver;
        const QObject *rawReceiver = nullptr; // identity only, never dereferenced
        QString name;
        bool hasSender = false;
        QPointer<const QObject> sender;
        Block block;
        std::atomic_bool removed = false;
    };

    void deliver(const QKNotification &notification);
    void removeWhere(const std::function<bool(const Observer &)> &predicate);

    mutable QMutex m_mutex;
    QList<std::shared_ptr<Observer>> m_observers;
    QHash<const QObject *, QMetaObject::Connection> m_watchedReceivers;
    ObserverToken m_nextToken = 1;
};
