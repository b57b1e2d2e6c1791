#include "QKCoreUI/QKView.h"

#include <QPainter>

QKView::QKView(QWidget *parent)
    : QWidget(parent)
{
}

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
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            setDeepEnabled(child, enabled);
    }
}

void QKView::paintEvent(QPaintEvent *event)
{
    if (m_color.alpha() > 0) {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }
    QWidget::paintEvent(event);
}
