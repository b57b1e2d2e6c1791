/*
 * Hides the direct child widgets while a watched table is empty and paints a two-line hint
 * instead. Signals from the table's selection model and model lead to updateEnableness(), which
 * compares the row count with m_isEnabled and acts only on a change; paintEvent() reads the same
 * flag. setWatchedTableView() connects to the models the table has at that moment, so they must be
 * set before it is called.
 */
#include "ui/views/QKDeepDisablingView.h"

#include "QKCore/Localized.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

QKDeepDisablingView::QKDeepDisablingView(QWidget *parent)
    : QWidget(parent)
{ }

void QKDeepDisablingView::setWatchedTableView(QAbstractItemView *tableView)
{
    // These connections belong to the previous models; left in place, they would pile up with each
    // call.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_watchedTableView = tableView;
    if (tableView && tableView->selectionModel()) {
        m_connections.append(connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QKDeepDisablingView::updateEnableness));
    }
    if (QAbstractItemModel *model = tableView ? tableView->model() : nullptr) {
        m_connections.append(
            connect(model, &QAbstractItemModel::rowsRemoved, this, &QKDeepDisablingView::updateEnableness));
        m_connections.append(
            connect(model, &QAbstractItemModel::modelReset, this, &QKDeepDisablingView::updateEnableness));
    }
    updateEnableness();
}

void QKDeepDisablingView::setIsInvestmentsView(bool investments)
{
    m_isInvestmentsView = investments;
    // Only the hint's wording depends on this flag, so a repaint is enough.
    update();
}

QStringList QKDeepDisablingView::hintLines() const
{
    if (m_isInvestmentsView)
        return {Localized("Add items"), Localized("through other modules.")};
    return {Localized("Add an item using"), Localized("the + button under the item list")};
}

void QKDeepDisablingView::updateEnableness()
{
    // No table, a destroyed one (the QPointer is then null) and one without a model all count as
    // having no rows.
    const bool hasRows
        = m_watchedTableView && m_watchedTableView->model() && m_watchedTableView->model()->rowCount() != 0;
    // Without this return, each selection change would show all children again, even one hidden
    // for its own reasons. A child added while the hint shows is likewise left alone until the
    // state changes.
    if (hasRows == m_isEnabled)
        return;
    m_isEnabled = hasRows;
    for (QObject *child : children()) {
        // Dialogs parented to this view are windows and keep their own visibility.
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            widget->setVisible(m_isEnabled);
    }
    update();
}

void QKDeepDisablingView::paintEvent(QPaintEvent *)
{
    if (m_isEnabled)
        return;
    QPainter painter(this);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(18.0);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1.0f));
    const QStringList lines = hintLines();
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // The second line centred vertically, the first directly above it.
    const int secondTop = (height() - lineHeight) / 2;
    for (int i = 0; i < 2; ++i) {
        const int x = (width() - metrics.horizontalAdvance(lines.at(i))) / 2;
        const int top = i == 0 ? secondTop - lineHeight : secondTop;
        // drawText() takes the baseline, so the ascent is added to the line's top.
        painter.drawText(x, top + metrics.ascent(), lines.at(i));
    }
}
