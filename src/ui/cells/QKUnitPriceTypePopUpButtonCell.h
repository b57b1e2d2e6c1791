#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

// The cell of a unit-price-type column: shows and edits an invoice line's unit price type
// (0 the unit price is VAT-exclusive, 1 VAT-inclusive) as a pop-up of two items.
class QKUnitPriceTypePopUpButtonCell final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QKUnitPriceTypePopUpButtonCell(QObject *parent = nullptr);

    // The items in order: title and represented value.
    static QList<QPair<QString, int>> items();
    // The title of a unit price type; empty for a value that is neither.
    static QString titleForType(const QVariant &type);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
