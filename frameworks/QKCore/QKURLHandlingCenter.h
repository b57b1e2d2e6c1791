#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

class QKURLHandler;

// Routes URLs of the program's schemes ("fimbo", the Dropbox redirect "db-…") to their
// handlers. Schemes compare without regard to case.
class QKURLHandlingCenter
{
public:
    static QKURLHandlingCenter &shared();

    QKURLHandlingCenter();
    ~QKURLHandlingCenter();
    QKURLHandlingCenter(const QKURLHandlingCenter &) = delete;
    QKURLHandlingCenter &operator=(const QKURLHandlingCenter &) = delete;

    // One handler per scheme; registering again replaces the earlier handler.
    void registerHandler(QKURLHandler *handler, const QString &scheme);
    void unregisterScheme(const QString &scheme);
    void unregisterHandler(QKURLHandler *handler);

    QKURLHandler *handlerForScheme(const QString &scheme) const;
    QStringList registeredSchemes() const;

    // Offers the URL to the handler of its scheme; false when there is none or it declined.
    bool handleURL(const QUrl &url);

    // Called by a handler's destructor.
    static void forgetHandlerEverywhere(QKURLHandler *handler);

private:
    mutable QMutex m_mutex;
    QHash<QString, QKURLHandler *> m_handlers;
};
