/*
 * Maps trimmed, lower-cased schemes to handlers and passes a URL to the handler of its scheme.
 * Centres list themselves in a process-wide set while they live, so that a dying handler can be
 * removed from all of them. The set has one mutex and each centre's map its own; where both are
 * held, the set's is locked first.
 */
#include "QKCore/QKURLHandlingCenter.h"

#include "QKCore/QKLog.h"
#include "QKCore/QKURLHandler.h"

#include <QSet>

namespace {

QMutex &centersMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QKURLHandlingCenter *> &centers()
{
    static QSet<QKURLHandlingCenter *> all;
    return all;
}

} // namespace

QKURLHandlingCenter &QKURLHandlingCenter::shared()
{
    static QKURLHandlingCenter center;
    return center;
}

QKURLHandlingCenter::QKURLHandlingCenter()
{
    QMutexLocker locker(&centersMutex());
    centers().insert(this);
}

QKURLHandlingCenter::~QKURLHandlingCenter()
{
    QMutexLocker locker(&centersMutex());
    centers().remove(this);
}

void QKURLHandlingCenter::forgetHandlerEverywhere(QKURLHandler *handler)
{
    // Held for the whole loop: a centre's destructor needs this mutex to leave the set, so no
    // centre can finish dying while it is visited.
    QMutexLocker locker(&centersMutex());
    for (QKURLHandlingCenter *center : std::as_const(centers()))
        center->unregisterHandler(handler);
}

void QKURLHandlingCenter::registerHandler(QKURLHandler *handler, const QString &scheme)
{
    const QString key = scheme.trimmed().toLower();
    if (!handler || key.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    m_handlers.insert(key, handler);
}

void QKURLHandlingCenter::unregisterScheme(const QString &scheme)
{
    QMutexLocker locker(&m_mutex);
    m_handlers.remove(scheme.trimmed().toLower());
}

void QKURLHandlingCenter::unregisterHandler(QKURLHandler *handler)
{
    QMutexLocker locker(&m_mutex);
    // A handler may be registered for several schemes, so the walk goes on after a match.
    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        if (it.value() == handler)
            it = m_handlers.erase(it);
        else
            ++it;
    }
}

QKURLHandler *QKURLHandlingCenter::handlerForScheme(const QString &scheme) const
{
    QMutexLocker locker(&m_mutex);
    return m_handlers.value(scheme.trimmed().toLower());
}

QStringList QKURLHandlingCenter::registeredSchemes() const
{
    QMutexLocker locker(&m_mutex);
    QStringList schemes = m_handlers.keys();
    schemes.sort();
    return schemes;
}

bool QKURLHandlingCenter::handleURL(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // The lookup releases the map's mutex before the handler runs, so a handler can register or
    // unregister schemes while handling a URL.
    QKURLHandler *handler = handlerForScheme(url.scheme());
    if (!handler) {
        QK_LOG(QStringLiteral("No handler for URLs of the scheme %1").arg(url.scheme()));
        return false;
    }
    return handler->handleURL(url);
}
