/*
 * Names and sets up the repeated parts of views built in code: it configures a table the caller
 * already has and appends new buttons to a row layout. Both plus and minus buttons are made
 * through addButton, and each new button belongs to the parent passed in.
 */
#include "QKCoreUI/QKLayoutBuilder.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

void QKLayoutBuilder::setUpRowTable(QTableView *table, const QString &name, QAbstractItemView::SelectionMode mode)
{
    table->setObjectName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(mode);
    table->verticalHeader()->hide();
}

QKLayoutBuilder::PlusMinusButtons QKLayoutBuilder::addPlusMinusButtons(QBoxLayout *row, QWidget *parent,
    const QString &addName, const QString &removeName, const QString &addToolTip, const QString &removeToolTip)
{
    // A braced list is evaluated from left to right, so "+" enters the row before the minus sign.
    return {addButton(row, parent, addName, QStringLiteral("+"), addToolTip),
        addButton(row, parent, removeName, QStringLiteral("\u2212"), removeToolTip)};
}

QPushButton *QKLayoutBuilder::addButton(
    QBoxLayout *row, QWidget *parent, const QString &name, const QString &title, const QString &toolTip)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    row->addWidget(button);
    return button;
}
