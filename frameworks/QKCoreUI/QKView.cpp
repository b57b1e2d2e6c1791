/*
 * Paints an optional background colour, switches whole widget trees on or off, and keeps one
 * widget stretched over another. For the last, addConstraints gives the view a Pin, which listens
 * to the container's events and sets the view's geometry again.
 */
#include "QKCoreUI/QKView.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Follows the container's size; lives as the pinned view's child, so it goes with it.
class Pin : public QObject
{
public:
    Pin(QWidget *view, QWidget *container, const QMargins &padding)
        : QObject(view)
        , m_view(view)
        , m_container(container)
        , m_padding(padding)
    {
        container->installEventFilter(this);
        // Covers the container at once, without waiting for its first resize.
        apply();
    }

    void apply()
    {
        // A 400 by 300 container with paddings of 10 at the sides and 20 above and below gives the
        // view 380 by 260 at (10, 20).
        if (m_view && m_container)
            m_view->setGeometry(m_container->rect().marginsRemoved(m_padding));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_container && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        // The container must still handle its own resize and show.
        return false;
    }

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_container;
    QMargins m_padding;
};

} // namespace

QKView::QKView(QWidget *parent)
    : QWidget(parent)
{ }

QKView::~QKView() = default;

void QKView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void QKView::setDeepEnabled(QWidget *view, bool enabled)
{
    if (!view)
        return;
    view->setEnabled(enabled);
    // Recursing over direct children leaves out a nested window together with everything inside
    // it.
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            setDeepEnabled(child, enabled);
    }
}

void QKView::addConstraints(
    QWidget *view, QWidget *container, int leftPadding, int rightPadding, int topPadding, int bottomPadding)
{
    if (!view || !container)
        return;
    if (view->parentWidget() != container)
        view->setParent(container);
    for (Pin *old : view->findChildren<Pin *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    new Pin(view, container, QMargins(leftPadding, topPadding, rightPadding, bottomPadding));
    view->raise();
    // setParent() hides a widget, so it has to be shown again.
    view->show();
}

void QKView::paintEvent(QPaintEvent *event)
{
    if (m_color.alpha() > 0) {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }
    QWidget::paintEvent(event);
}
