#pragma once

#include <QStyledItemDelegate>

// Draws a table cell's text at its left edge, centred vertically, white in a selected row
// whatever its own colour; alignment settings of the item have no effect.
class QKHorizontallyCenteredTextFieldCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor textColor(bool highlighted, const QVariant &foreground);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
