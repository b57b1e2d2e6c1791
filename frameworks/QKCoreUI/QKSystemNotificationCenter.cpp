/*
 * Delivers a notice through the best channel at hand and draws a busy panel inside a window.
 * showNotification tries the D-Bus service first, then a panel in the host window, then the log,
 * and its return value names the channel taken. The D-Bus call does not block on its answer: the
 * server's id arrives later and is kept in m_desktopIds under the caller's identifier, so that a
 * later notice can replace the earlier one. Both panels are children of the host window and may be
 * destroyed along with it, which is why they are held through QPointers.
 */
#include "QKCoreUI/QKSystemNotificationCenter.h"

#include "QKCore/QKLog.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const NotificationService = "org.freedesktop.Notifications";
const char *const NotificationPath = "/org/freedesktop/Notifications";

// The panel is in no layout, so the caller must size, place, show and raise it; the host owns it.
QFrame *makePanel(QWidget *host, const char *name)
{
    auto *panel = new QFrame(host);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint a background of its own by default, and the window's content
    // would show through the text.
    panel->setAutoFillBackground(true);
    // Clicks go through to the controls underneath, so a panel lying over them does not block
    // work.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

} // namespace

QKSystemNotificationCenter &QKSystemNotificationCenter::shared()
{
    // Allocated once and not deleted, so no destructor runs at static destruction, when
    // QApplication may already be gone.
    static QKSystemNotificationCenter *center = new QKSystemNotificationCenter;
    return *center;
}

QKSystemNotificationCenter::QKSystemNotificationCenter() = default;

// Prefers the active window. When the application has none, for example while another program has
// the focus, the first visible, unminimized top-level that is no popup, tooltip or tool window is
// taken. Returns null when nothing qualifies.
QWidget *QKSystemNotificationCenter::hostWindow()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !top->isMinimized() && top->windowType() != Qt::Popup
                && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Tool) {
                window = top;
                break;
            }
        }
    }
    // A popover or tool window is too small to hold a notice: use the window it belongs to.
    while (window && (window->windowType() == Qt::Tool || window->windowType() == Qt::Popup) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

QKSystemNotificationCenter::Delivery QKSystemNotificationCenter::showNotification(
    const QString &title, const QString &subtitle, const QString &identifier)
{
    if (m_usesDesktop && sendDesktopNotification(title, subtitle, identifier))
        return Delivery::DesktopNotification;

    QWidget *host = hostWindow();
    if (!host) {
        QK_LOG(QStringLiteral("Notice: %1 %2").arg(title, subtitle).trimmed());
        return Delivery::LogOnly;
    }
    // One in-window notice exists at a time, whatever its identifier. The QPointer is null if the
    // host already destroyed the panel, and deleting null does nothing.
    delete m_notice.data();
    QFrame *panel = makePanel(host, "QKSystemNotice");
    auto *layout = new QVBoxLayout(panel);
    auto *titleLabel = new QLabel(title, panel);
    // Keeps characters such as < in the text from being read as rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = new QLabel(subtitle, panel);
        subtitleLabel->setTextFormat(Qt::PlainText);
        layout->addWidget(subtitleLabel);
    }
    panel->setProperty("QKNoticeIdentifier", identifier);
    panel->adjustSize();
    // Top right corner with a 12 pixel gap: a 200 wide panel in an 800 wide host lands at x = 588.
    // A panel wider than the host starts at 0, so the beginning of the text stays visible.
    panel->move(qMax(0, host->width() - panel->width() - 12), 12);
    panel->show();
    panel->raise();
    m_notice = panel;
    QPointer<QWidget> guard(panel);
    // With the panel as the timer's context, a notice replaced early takes its timer with it and
    // cannot cut short its successor.
    QTimer::singleShot(m_noticeDuration, panel, [guard] {
        if (guard)
            guard->deleteLater();
    });
    return Delivery::InWindowNotice;
}

bool QKSystemNotificationCenter::sendDesktopNotification(
    const QString &title, const QString &subtitle, const QString &identifier)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // False sends the caller on to the in-window notice.
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QLatin1String(NotificationService)))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(NotificationService),
        QLatin1String(NotificationPath), QLatin1String(NotificationService), QStringLiteral("Notify"));
    // An id of 0 asks for a new notification; value() also gives 0 for an identifier that has no
    // id yet.
    const uint replaces = identifier.isEmpty() ? 0 : m_desktopIds.value(identifier);
    // The service checks the argument types, so the id must stay a uint and the timeout an int. A
    // timeout of -1 leaves the duration to the server.
    call << QApplication::applicationDisplayName() << replaces << QStringLiteral("fimbo") << title << subtitle
         << QStringList() << QVariantMap() << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            QK_LOG(QStringLiteral("Desktop notification failed: %1").arg(reply.error().message()));
        else if (!identifier.isEmpty())
            m_desktopIds.insert(identifier, reply.value());
        w->deleteLater();
    });
    // True means the call was sent; an error in the reply is merely logged.
    return true;
}

void QKSystemNotificationCenter::showProgressIndicator(const QString &text)
{
    QWidget *host = hostWindow();
    // The panel moves to another window by being rebuilt there. With no host left, the old panel
    // goes and none replaces it.
    if (m_progress && m_progress->parentWidget() != host) {
        delete m_progress.data();
    }
    if (!m_progress) {
        if (!host)
            return;
        QFrame *panel = makePanel(host, "QKProgressIndicator");
        auto *layout = new QHBoxLayout(panel);
        auto *bar = new QProgressBar(panel);
        // An empty range turns the bar into a busy indicator without a percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedWidth(120);
        layout->addWidget(bar);
        m_progressLabel = new QLabel(panel);
        m_progressLabel->setTextFormat(Qt::PlainText);
        layout->addWidget(m_progressLabel);
        m_progress = panel;
    }
    m_progressLabel->setText(text);
    m_progressLabel->setVisible(!text.isEmpty());
    // The text may have changed the width, so the panel is resized before it is centred: 200 by 40
    // in an 800 by 600 parent gives x = 300, y = 544.
    m_progress->adjustSize();
    QWidget *parent = m_progress->parentWidget();
    m_progress->move((parent->width() - m_progress->width()) / 2, parent->height() - m_progress->height() - 16);
    m_progress->show();
    m_progress->raise();
}

// Keeps the panel for the next show. Calls are not counted, so one hide ends any number of shows.
void QKSystemNotificationCenter::hideProgressIndicator()
{
    if (m_progress)
        m_progress->hide();
}

bool QKSystemNotificationCenter::isProgressIndicatorShown() const
{
    return m_progress && m_progress->isVisible();
}

QString QKSystemNotificationCenter::progressText() const
{
    return m_progressLabel ? m_progressLabel->text() : QString();
}
