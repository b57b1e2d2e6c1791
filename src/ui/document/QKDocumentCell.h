#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// Draws a list item as two lines: its state icons and bold title, then its grey subtitle. Rows
// whose value is not an entity (year group rows) are drawn as plain text.
class QKDocumentCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The state icons of an entity's state bits, left to right: paid, partially paid, unpaid,
    // overdue.
    static QStringList stateIconNames(int state);
    // Red for an unpaid or overdue entity whatever the row, else white on an emphasised row.
    static QColor titleColor(int state, bool emphasised, const QColor &textColor);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
