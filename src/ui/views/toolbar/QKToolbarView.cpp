/*
 * Shows the delegate's toolbar items as a column of buttons and fits its own width to them.
 * reloadItems fetches the items, takes the old buttons out, adopts the new ones and calls
 * layoutSubviews, which also runs on every resize. The strip shares the items but only borrows
 * their buttons, so these are detached before the items are let go.
 */
#include "ui/views/toolbar/QKToolbarView.h"

#include "ui/views/toolbar/QKToolbarItem.h"
#include "ui/views/toolbar/QKToolbarViewDelegate.h"

#include <QPainter>
#include <QToolButton>

QKToolbarView::QKToolbarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QKToolbarView"));
    setFixedWidth(0);
}

QKToolbarView::~QKToolbarView()
{
    detachButtons();
}

QKToolbarViewDelegate *QKToolbarView::delegate() const
{
    // A null guard on a QObject delegate means it was destroyed, so the raw pointer must not be
    // used.
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKToolbarView::setDelegate(QKToolbarViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
}

void QKToolbarView::detachButtons()
{
    // The buttons belong to their items: take them back before the items may go.
    for (const auto &item : std::as_const(m_items)) {
        QToolButton *button = item->button();
        button->hide();
        button->setParent(nullptr);
    }
}

void QKToolbarView::reloadItems()
{
    QList<std::shared_ptr<QKToolbarItem>> items;
    if (QKToolbarViewDelegate *d = delegate())
        items = d->toolbarItemsForToolbarView(this);
    // This has to come before m_items is replaced: dropping the last reference to an item deletes
    // its button.
    detachButtons();
    m_items = items;
    for (const auto &item : std::as_const(m_items)) {
        QToolButton *button = item->button();
        button->setParent(this);
        button->show();
    }
    layoutSubviews();
}

void QKToolbarView::layoutSubviews()
{
    int y = 10;
    int widest = 0;
    // The first pass stacks and measures, the second centres, as the width is known only after all
    // items. Buttons 60 and 80 wide and 50 high get y 10 and 75, the strip becomes 100 wide, and
    // their x is 20 and 10.
    for (const auto &item : std::as_const(m_items)) {
        QToolButton *button = item->button();
        QSize size = button->sizeHint();
        if (item->forcedHeight())
            size.setHeight(qRound(*item->forcedHeight()));
        if (!item->title() && !item->icon())
            size.setWidth(0);
        button->setGeometry(button->x(), y, size.width(), size.height());
        widest = qMax(widest, size.width());
        y += size.height() + 15;
    }
    const int width = widest == 0 ? 0 : widest + 20;
    for (const auto &item : std::as_const(m_items)) {
        QToolButton *button = item->button();
        button->move(qRound((width - button->width()) * 0.5), button->y());
    }
    // setFixedWidth can cause a resize, which calls this method again; the test stops that cycle
    // once the width fits.
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
}

void QKToolbarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QKToolbarView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // A soft shaded line along the left border.
    QPainter painter(this);
    for (int i = 0; i < 3; ++i) {
        // The alpha falls over the three columns, about 77, 38 and 26 of 255.
        painter.setPen(QColor(0, 0, 0, qRound(255 * 0.3 / (i + 1))));
        painter.drawLine(i, 0, i, height());
    }
}
