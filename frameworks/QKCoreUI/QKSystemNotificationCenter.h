#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QLabel>
class QWidget;

// Notices to the user and a progress indicator for work the user waits for.
// A notice goes to the desktop's notification service (org.freedesktop.Notifications on the
// session bus); without one it shows for a few seconds inside the active window, and without
// a window it is only logged. The progress indicator sits inside the active window.
class QKSystemNotificationCenter : public QObject
{
    Q_OBJECT

public:
    enum class Delivery { DesktopNotification, InWindowNotice, LogOnly };

    static QKSystemNotificationCenter &shared();

    // Shows a notice; a notice with the identifier of one still shown replaces it.
    Delivery showNotification(
        const QString &title, const QString &subtitle = QString(), const QString &identifier = QString());
    void showProgressIndicator(const QString &text = QString());
    void hideProgressIndicator();

    bool isProgressIndicatorShown() const;
    // The notice shown inside a window now, or none.
    QWidget *inWindowNotice() const { return m_notice; }
    QWidget *progressIndicator() const { return m_progress; }
    QString progressText() const;

    // Whether the desktop's service is asked at all (off in tests that must stay in-window).
    void setUsesDesktopNotifications(bool uses) { m_usesDesktop = uses; }
    // How long an in-window notice stays.
    void setNoticeDuration(int milliseconds) { m_noticeDuration = milliseconds; }

private:
    QKSystemNotificationCenter();
    bool sendDesktopNotification(const QString &title, const QString &subtitle, const QString &identifier);
    static QWidget *hostWindow();

    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_progress;
    QPointer<QLabel> m_progressLabel;
    QHash<QString, uint> m_desktopIds;
    bool m_usesDesktop = true;
    int m_noticeDuration = 4000;
};
