#pragma once

#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QList>
#include <QString>

class QAbstractItemDelegate;
class QBoxLayout;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QKArrayController;
class QKContactCreatorButton;
class QKElidingLabel;
class QKObjectController;
class QKSelectorButton;
class QKSelectorButtonOwner;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// Rows the detail panes of the list modules share, bound to the module's object controller;
// what can be edited is enabled only while an entity is selected.
class QKDetailPaneForm
{
public:
    QKDetailPaneForm() = delete;

    // "Number:" and the selected entity's number.
    static QLabel *addNumberRow(QFormLayout *form, QWidget *parent, QKObjectController *controller);
    // A text field named `name` bound to `keyPath`.
    static QLineEdit *addTextFieldRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath);
    // `widget` is enabled only while the controller has an entity.
    static void enableWithSelection(QWidget *widget, QKObjectController *controller);
    // The name at `keyPath` (`placeholder` when there is none), ending in "…" rather than
    // widening the pane, and beside it `button`, titled "Choose..." and owned by `owner`, that
    // chooses it; the button waits for an entity.
    static QKElidingLabel *addSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath, const QString &placeholder,
        QKSelectorButton *button, QKSelectorButtonOwner *owner);
    // "New..." at the end of the form's last row, a contact chooser's, owned by `owner`: it makes
    // a contact that is not in the address book yet; it waits for an entity.
    static QKContactCreatorButton *addContactCreator(
        QFormLayout *form, QWidget *parent, QKObjectController *controller, QKSelectorButtonOwner *owner);
    // A text field bound to `keyPath` and beside it `button`, titled "Choose..." and owned by
    // `owner`, that fills it in; both wait for an entity.
    static QLineEdit *addFieldWithSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath, QKSelectorButton *button,
        QKSelectorButtonOwner *owner);
    // A calendar day bound to `keyPath`; an unset day shows a dash and reads back as unset.
    static QDateEdit *addDateRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath);

    // The document's totals in one row under its lines, right-aligned, read-only, in money.
    struct Total
    {
        QString name;
        QString label;
        QString keyPath;
    };
    struct TotalField
    {
        QLabel *label = nullptr;
        QLineEdit *field = nullptr;
    };
    static QList<TotalField> addTotalsRow(
        QBoxLayout *layout, QWidget *parent, QKObjectController *controller, const QList<Total> &totals);

    // The columns of a lines table: the line's position counted from one, its text, a decimal
    // value right-aligned (with `decimals` places, or its own with -1) and a check box.
    static QKArrayControllerModel::Column indexColumn();
    static QKArrayControllerModel::Column textColumn();
    static QKArrayControllerModel::Column decimalColumn(
        const QString &keyPath, const QString &title, bool editable, int decimals);
    static QKArrayControllerModel::Column checkBoxColumn(const QString &keyPath, const QString &title);

    // The selected document's lines (at "selection.items") in a table that edits them in place,
    // the text column taking the width; "+" and "−" under it, named `addName` and `removeName`,
    // start the row `buttons` where the module adds its own before closing it with a stretch;
    // they wait for a selected document.
    struct LinesTable
    {
        QKArrayController *arrayController = nullptr;
        QKArrayControllerModel *model = nullptr;
        QTableView *tableView = nullptr;
        QHBoxLayout *buttons = nullptr;
        QPushButton *addButton = nullptr;
        QPushButton *removeButton = nullptr;
    };
    static LinesTable addLinesTable(QBoxLayout *layout, QWidget *parent, QObject *owner, QKObjectController *controller,
        const QList<QKArrayControllerModel::Column> &columns, QAbstractItemDelegate *cellDelegate,
        const QString &addName, const QString &removeName);

    // Puts the keyboard into `column` of the row showing `line`, just added, so that the user's
    // next keys go into it.
    static void editNewLine(QTableView *table, QKArrayControllerModel *model, QObject *line, int column);
};
