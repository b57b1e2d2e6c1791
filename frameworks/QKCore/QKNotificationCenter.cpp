/*
 * Delivers named notifications to registered blocks on the center's own thread. post delivers at
 * once on that thread and queues from any other; deliver then walks a copy of the observer list
 * and skips those that do not match. Removal by token, receiver or name goes through removeWhere,
 * and a destroyed receiver takes its observers along. m_mutex guards the observer list and the
 * watched receivers, but is not held while a block runs.
 */
#include "QKCore/QKNotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

QKNotificationCenter &QKNotificationCenter::defaultCenter()
{
    static QKNotificationCenter center;
    return center;
}

QKNotificationCenter::QKNotificationCenter(QObject *parent)
    : QObject(parent)
{
    // Queued posts must land on the main thread, whichever thread asked first.
    if (!parent && QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
}

QKNotificationCenter::~QKNotificationCenter()
{
    // The connections are cut so that a receiver destroyed later does not call into a dead center.
    QMutexLocker locker(&m_mutex);
    for (const QMetaObject::Connection &connection : std::as_const(m_watchedReceivers))
        disconnect(connection);
    for (const auto &observer : std::as_const(m_observers))
        observer->removed = true;
    m_observers.clear();
}

void QKNotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    QKNotification notification {name, object, userInfo};
    // On this thread the blocks have run when post returns; from another thread post returns
    // before they do.
    if (QThread::currentThread() == thread()) {
        deliver(notification);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
}

void QKNotificationCenter::deliver(const QKNotification &notification)
{
    QList<std::shared_ptr<Observer>> snapshot;
    {
        QMutexLocker locker(&m_mutex);
        // Copied under the lock and walked without it, so a block may add or remove observers
        // itself. One added during a delivery does not get that notification.
        snapshot = m_observers;
    }
    for (const auto &observer : std::as_const(snapshot)) {
        // Re-checked for each call: an earlier observer may have removed this one or
        // destroyed its receiver.
        if (observer->removed)
            continue;
        // hasReceiver tells an observer that never had a receiver from one whose receiver is gone;
        // the pointer is null in both cases.
        if (observer->hasReceiver && observer->receiver.isNull())
            continue;
        // An empty name matches every notification.
        if (!observer->name.isEmpty() && observer->name != notification.name)
            continue;
        // Once its sender is destroyed, the observer matches nothing, not even a notification
        // without an object.
        if (observer->hasSender && (observer->sender.isNull() || observer->sender.data() != notification.object.data()))
            continue;
        observer->block(notification);
    }
}

QKNotificationCenter::ObserverToken QKNotificationCenter::addObserver(
    QObject *receiver, const QString &name, Block block, const QObject *sender)
{
    auto observer = std::make_shared<Observer>();
    observer->hasReceiver = receiver != nullptr;
    observer->receiver = receiver;
    // Used only for comparison: the guarded pointer is already null when destroyed() is emitted,
    // so the raw address must identify the receiver.
    observer->rawReceiver = receiver;
    observer->name = name;
    observer->hasSender = sender != nullptr;
    observer->sender = sender;
    observer->block = std::move(block);

    QMutexLocker locker(&m_mutex);
    observer->token = m_nextToken++;
    m_observers.append(observer);
    // One connection serves all observers of a receiver.
    if (receiver && !m_watchedReceivers.contains(receiver)) {
        const QObject *key = receiver;
        m_watchedReceivers.insert(key,
            connect(
                receiver, &QObject::destroyed, this,
                [this, key] {
                    {
                        // Released before removeWhere, which takes the same mutex. The direct
                        // connection runs this while the receiver is being destroyed, before
                        // another object can get its address.
                        QMutexLocker locker(&m_mutex);
                        m_watchedReceivers.remove(key);
                    }
                    removeWhere([key](const Observer &o) { return o.hasReceiver && o.rawReceiver == key; });
                },
                Qt::DirectConnection));
    }
    return observer->token;
}

void QKNotificationCenter::removeWhere(const std::function<bool(const Observer &)> &predicate)
{
    QMutexLocker locker(&m_mutex);
    // Going backwards keeps the indexes still to be visited valid after removeAt. The flag reaches
    // deliveries that already hold a copy of the list.
    for (qsizetype i = m_observers.size() - 1; i >= 0; --i) {
        if (predicate(*m_observers.at(i))) {
            m_observers.at(i)->removed = true;
            m_observers.removeAt(i);
        }
    }
}

void QKNotificationCenter::removeObserver(ObserverToken token)
{
    removeWhere([token](const Observer &o) { return o.token == token; });
}

void QKNotificationCenter::removeObserver(QObject *receiver)
{
    if (!receiver)
        return;
    removeWhere([receiver](const Observer &o) { return o.hasReceiver && o.rawReceiver == receiver; });
}

void QKNotificationCenter::removeObserver(QObject *receiver, const QString &name)
{
    if (!receiver)
        return;
    // The name must be equal: an empty one removes only the receiver's observers registered for
    // every name.
    removeWhere(
        [receiver, &name](const Observer &o) { return o.hasReceiver && o.rawReceiver == receiver && o.name == name; });
}

int QKNotificationCenter::observerCount() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_observers.size());
}
