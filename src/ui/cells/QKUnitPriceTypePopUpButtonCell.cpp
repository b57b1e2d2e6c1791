/*
 * Shows a number from the model as a pop-up title and writes the chosen item's number back.
 * Display and editor both draw on items(), so titles and values agree.
 */
#include "ui/cells/QKUnitPriceTypePopUpButtonCell.h"

#include "QKCore/Localized.h"

#include <QComboBox>

QKUnitPriceTypePopUpButtonCell::QKUnitPriceTypePopUpButtonCell(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QList<QPair<QString, int>> QKUnitPriceTypePopUpButtonCell::items()
{
    return {{Localized("VAT Exclusive"), 0}, {Localized("VAT Inclusive"), 1}};
}

QString QKUnitPriceTypePopUpButtonCell::titleForType(const QVariant &type)
{
    bool ok = false;
    const int value = type.toInt(&ok);
    // A missing or non-numeric value gets an empty title; without this check it would pass for 0.
    if (!ok)
        return QString();
    for (const auto &item : items()) {
        if (item.second == value)
            return item.first;
    }
    return QString();
}

QString QKUnitPriceTypePopUpButtonCell::displayText(const QVariant &value, const QLocale &) const
{
    return titleForType(value);
}

QWidget *QKUnitPriceTypePopUpButtonCell::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *popUp = new QComboBox(parent);
    popUp->setObjectName(QStringLiteral("unitPriceTypePopUp"));
    for (const auto &item : items())
        popUp->addItem(item.first, item.second);
    // A choice is a finished edit, as a pop-up's action is.
    connect(popUp, &QComboBox::activated, this, [this, popUp] {
        // commitData() is a non-const signal, while createEditor() is const.
        auto *self = const_cast<QKUnitPriceTypePopUpButtonCell *>(this);
        emit self->commitData(popUp);
    });
    return popUp;
}

void QKUnitPriceTypePopUpButtonCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *popUp = qobject_cast<QComboBox *>(editor);
    if (!popUp)
        return;
    // A value outside the list, such as 5, gives index -1 and so no current item, and
    // setModelData() then leaves the model alone. A missing value reads as 0 and selects the first
    // item.
    popUp->setCurrentIndex(popUp->findData(index.data(Qt::EditRole).toInt()));
}

void QKUnitPriceTypePopUpButtonCell::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *popUp = qobject_cast<QComboBox *>(editor);
    if (!popUp || popUp->currentIndex() < 0)
        return;
    model->setData(index, popUp->currentData(), Qt::EditRole);
}
