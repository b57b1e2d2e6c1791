#pragma once

#include <QStyledItemDelegate>

class QKModuleClass;

// A row of the module list: the module's icon and name. The row's value is the module class
// (ModuleClassRole), or its registered class name (Qt::UserRole).
class QKModuleCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int ModuleClassRole = Qt::UserRole + 1;
    static QKModuleClass moduleClassOf(const QModelIndex &index);

    // What the list needs to show the module's name: its width in the 13-point system font
    // (also for bold names), plus the icon and the margins.
    static qreal widthFor(const QKModuleClass &moduleClass);
    // What the row needs with its name drawn bold, as when it is selected: the insets, the icon
    // and the bold name. Wider than widthFor() where a bold name outgrows its allowance.
    static qreal selectedWidthFor(const QKModuleClass &moduleClass);
    static QFont nameFont(bool selected);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
