#pragma once

#include <QAbstractItemView>
#include <QString>

class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;

// Short helpers for the shapes views built in code repeat: a table that chooses whole rows and
// the row of "+" and "−" buttons under it.
class QKLayoutBuilder
{
public:
    QKLayoutBuilder() = delete;

    struct PlusMinusButtons
    {
        QPushButton *add = nullptr;
        QPushButton *remove = nullptr;
    };

    // Whole rows are chosen, `mode` says how many; no row numbers.
    static void setUpRowTable(QTableView *table, const QString &name,
        QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);
    // "+" and "−" at the end of `row`, named `addName` and `removeName`; a tool tip only where one
    // is given.
    static PlusMinusButtons addPlusMinusButtons(QBoxLayout *row, QWidget *parent, const QString &addName,
        const QString &removeName, const QString &addToolTip = QString(), const QString &removeToolTip = QString());
    // A push button titled `title` at the end of `row`.
    static QPushButton *addButton(QBoxLayout *row, QWidget *parent, const QString &name, const QString &title,
        const QString &toolTip = QString());
};
