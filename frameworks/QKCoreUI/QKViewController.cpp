/*
 * Builds a view on demand and turns its show and hide events into the appear and disappear hooks.
 * Loaded and set views both pass through adoptView(), which installs the event filter that those
 * hooks depend on.
 */
#include "QKCoreUI/QKViewController.h"

#include "QKCore/QKFatalError.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

QKViewController::QKViewController(const QString &nibName, QObject *parent)
    : QObject(parent)
    , m_nibName(nibName)
{ }

QKViewController::~QKViewController()
{
    if (m_view) {
        // Otherwise the hide during deletion would call the hooks when the subclass part of the
        // controller is already gone.
        m_view->removeEventFilter(this);
        delete m_view.data();
    }
}

QWidget *QKViewController::view()
{
    if (m_view)
        return m_view;
    // A loadView() that calls view() would recurse without end.
    if (m_loading)
        QK_FATAL(QStringLiteral("view() called while the view of %1 is loading").arg(m_nibName));
    m_loading = true;
    QWidget *loaded = loadView();
    m_loading = false;
    if (!loaded)
        QK_FATAL(QStringLiteral("loadView() of %1 made no view").arg(m_nibName));
    // Adopted first, so viewDidLoad() can call view() and get this widget.
    adoptView(loaded);
    viewDidLoad();
    return m_view;
}

void QKViewController::setView(QWidget *view)
{
    if (view == m_view)
        return;
    // After setView(nullptr) the controller is empty, and the next view() loads afresh.
    if (m_view) {
        m_view->removeEventFilter(this);
        delete m_view.data();
    }
    if (view)
        adoptView(view);
}

QWidget *QKViewController::viewWindow() const
{
    if (!m_view || !m_view->isVisible())
        return nullptr;
    return m_view->window();
}

QWidget *QKViewController::loadView()
{
    return new QWidget;
}

void QKViewController::adoptView(QWidget *view)
{
    m_view = view;
    if (!m_nibName.isEmpty() && view->objectName().isEmpty())
        view->setObjectName(m_nibName);
    view->installEventFilter(this);
}

bool QKViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous events come from the window system, as when a window is minimized, and do not
    // count as appearing or disappearing.
    if (watched == m_view && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            viewWillAppear();
            QPointer<QKViewController> self(this);
            // The filter sees Show before the widget does, so the second hook waits one turn and
            // is dropped if the view was hidden meanwhile.
            QTimer::singleShot(0, this, [self] {
                if (self && self->m_view && self->m_view->isVisible())
                    self->viewDidAppear();
            });
        } else if (event->type() == QEvent::Hide) {
            viewWillDisappear();
            viewDidDisappear();
        }
    }
    return QObject::eventFilter(watched, event);
}
