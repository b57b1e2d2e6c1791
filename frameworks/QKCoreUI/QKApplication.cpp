/*
 * Drives launch, modal windows and quitting through file-level state: a weak delegate pointer, two
 * flags and a stack of modal sessions. exec() runs the launch hooks before raising g_running,
 * which decides whether a finished termination also leaves the main loop. runModal() registers a
 * session that lives in its own stack frame and spins a nested loop, until stopModal() or the loss
 * of the window marks the session stopped and quits that loop. A quit request passes through
 * terminate(), and a deferred one waits for its reply.
 */
#include "QKCoreUI/QKApplication.h"

#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/ZVAppDelegate.h"

#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

QPointer<ZVAppDelegate> g_delegate;
bool g_running = false;
bool g_terminationPending = false;

struct ModalSession
{
    QEventLoop *loop = nullptr;
    // Stays Abort when the window is hidden or destroyed, because only stopModal() writes another
    // value.
    int response = QKApplication::ModalResponseAbort;
    bool stopped = false;
};

QList<ModalSession *> &modalSessions()
{
    static QList<ModalSession *> sessions;
    return sessions;
}

// Ends a modal session when its window goes away, so that a window closed without
// stopModal() never leaves the caller waiting for ever.
class ModalWindowWatcher : public QObject
{
public:
    ModalWindowWatcher(ModalSession *session, QWidget *window)
        : QObject(window)
        , m_session(session)
    {
        window->installEventFilter(this);
    }

    // The session dies with runModal()'s stack frame while the watcher lives on until its deferred
    // deletion, so the pointer has to be cleared first.
    void detach() { m_session = nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous hides come from the window system, for instance on minimising, and must not
        // end the session.
        if (m_session && event->type() == QEvent::Hide && !event->spontaneous() && watched == parent())
            finish();
        return false;
    }

public:
    void finish()
    {
        if (!m_session || m_session->stopped)
            return;
        m_session->stopped = true;
        m_session->loop->quit();
    }

private:
    ModalSession *m_session;
};

// Shared end of an immediate quit and of a deferred one that was approved.
void finishTermination()
{
    g_terminationPending = false;
    if (g_delegate)
        g_delegate->applicationWillTerminate();
    // Leaving the event loop only makes sense when exec() runs it; calling exit() without a
    // running loop would make every later local event loop return at once.
    if (g_running)
        QCoreApplication::exit(0);
}

} // namespace

QKApplication::QKApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Closing the last account window brings the chooser back; quitting is the delegate's call.
    setQuitOnLastWindowClosed(false);
}

QKApplication::~QKApplication() = default;

QKApplication *QKApplication::sharedApplication()
{
    return qobject_cast<QKApplication *>(QCoreApplication::instance());
}

ZVAppDelegate *QKApplication::delegate()
{
    return g_delegate;
}

void QKApplication::setDelegate(ZVAppDelegate *delegate)
{
    g_delegate = delegate;
    QKCommandRouter::shared().setApplicationDelegate(delegate);
}

int QKApplication::exec()
{
    finishLaunching();
    g_running = true;
    const int result = QApplication::exec();
    g_running = false;
    return result;
}

void QKApplication::finishLaunching()
{
    if (!g_delegate)
        return;
    g_delegate->applicationWillFinishLaunching();
    g_delegate->applicationDidFinishLaunching();
    // As on the Mac: a launch that shows no window asks the delegate for an untitled one.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Pop-ups and tooltips are top-level widgets too, but do not count as a shown window.
    const bool anyShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
        return w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    });
    // The launch hooks may have destroyed the delegate, so the weak pointer is tested again.
    if (g_delegate && !anyShown)
        g_delegate->applicationOpenUntitledFile();
}

QKApplication::TerminateReply QKApplication::terminate(QObject *sender)
{
    Q_UNUSED(sender)
    if (g_terminationPending)
        return TerminateLater;
    const TerminateReply reply = g_delegate ? g_delegate->applicationShouldTerminate() : TerminateNow;
    switch (reply) {
    case TerminateNow:
        finishTermination();
        break;
    case TerminateLater:
        g_terminationPending = true;
        break;
    case TerminateCancel:
        break;
    }
    return reply;
}

void QKApplication::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    // A reply counts once: without a pending request, or after the first answer, it is ignored.
    if (!g_terminationPending)
        return;
    if (shouldTerminate)
        finishTermination();
    else
        g_terminationPending = false;
}

bool QKApplication::isTerminationPending()
{
    return g_terminationPending;
}

int QKApplication::runModal(QWidget *window)
{
    if (!window)
        return ModalResponseAbort;
    QEventLoop loop;
    ModalSession session;
    session.loop = &loop;
    modalSessions().append(&session);

    const Qt::WindowModality previous = window->windowModality();
    const bool wasVisible = window->isVisible();
    // Qt applies a changed modality only at the next show, so a visible window is hidden first.
    // This must precede the watcher, which would take this hide as the end of the session.
    if (wasVisible)
        window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(window);
    auto *watcher = new ModalWindowWatcher(&session, window);
    // With the loop as context object the connection ends with this frame, so the lambda cannot
    // run later on dead locals.
    QObject::connect(window, &QObject::destroyed, &loop, [&session, &loop] {
        if (!session.stopped) {
            session.stopped = true;
            loop.quit();
        }
    });
    window->show();
    window->raise();
    window->activateWindow();
    // show() can already lead to stopModal(). Quitting a loop that has not started has no effect,
    // so entering it then would wait for a stop that has already happened.
    if (!session.stopped)
        loop.exec(QEventLoop::DialogExec);

    modalSessions().removeAll(&session);
    // A destroyed window has taken its child watcher along, so both are touched only while the
    // guard holds.
    if (guard) {
        watcher->detach();
        watcher->deleteLater();
        guard->setWindowModality(previous);
    }
    return session.response;
}

void QKApplication::stopModal(int response)
{
    if (modalSessions().isEmpty())
        return;
    // The newest session is the innermost loop. Once stopped it absorbs further calls until its
    // runModal() returns, so the first response stands and an outer session is not hit by
    // accident.
    ModalSession *session = modalSessions().constLast();
    if (session->stopped)
        return;
    session->stopped = true;
    session->response = response;
    session->loop->quit();
}

void QKApplication::abortModal()
{
    stopModal(ModalResponseAbort);
}

bool QKApplication::isRunningModal()
{
    return !modalSessions().isEmpty();
}

bool QKApplication::event(QEvent *event)
{
    if (event->type() == QEvent::Quit && !g_terminationPending) {
        // The session manager or the window system asks to quit: the delegate decides.
        if (terminate(nullptr) != TerminateNow) {
            // Cancel and Later both refuse the event; after Later, an approving reply ends the
            // loop through finishTermination().
            event->ignore();
            return true;
        }
    }
    return QApplication::event(event);
}
