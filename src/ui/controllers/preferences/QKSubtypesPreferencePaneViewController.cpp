/*
 * Edits the subtypes of income and expense types in two tabs built and driven by the same code. A
 * Set names the controllers of one side, and the shared methods take it as their argument. Data
 * runs from the preferences into the types controller, and from its selected type into the
 * subtypes controller that feeds the editor. Additions and removals are made on the type, after
 * which the controller's content is set again. A connection to the selected type catches changes
 * made elsewhere, and is replaced whenever the subtypes are reloaded.
 */
#include "ui/controllers/preferences/QKSubtypesPreferencePaneViewController.h"

#include "ui/controllers/preferences/QKPreferenceListEditor.h"

#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKExpenseSubtype.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeSubtype.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// One of the two sets the pane edits alike: its controllers and how to tell its classes.
struct QKSubtypesPreferencePaneViewController::Set
{
    // The controllers belong to the pane; a Set only points at them, so it is built anew for each
    // call and copied freely.
    QKArrayController *types;
    QKArrayController *subtypes;
    // Decides which classes the casts below accept, and which connection member reloadSubtypes
    // uses.
    bool expense;

    // The income set takes only income types and subtypes, the expense set only expense ones.
    QKCashflowType *selectedType() const
    {
        const QList<QObject *> selected = types->selectedObjects();
        // The first selected object counts, and the types table allows just one. A null object
        // passes through qobject_cast as null, so callers see no selection and an object of the
        // wrong class alike.
        QObject *object = selected.isEmpty() ? nullptr : selected.constFirst();
        if (expense)
            return qobject_cast<QKExpenseType *>(object);
        return qobject_cast<QKIncomeType *>(object);
    }
    // Null under the same conditions as selectedType; removeSubtype relies on that to refuse.
    QKCashflowSubtype *selectedSubtype() const
    {
        const QList<QObject *> selected = subtypes->selectedObjects();
        QObject *object = selected.isEmpty() ? nullptr : selected.constFirst();
        if (expense)
            return qobject_cast<QKExpenseSubtype *>(object);
        return qobject_cast<QKIncomeSubtype *>(object);
    }
};

// The controllers are made here and not with the view, so that accounts can be loaded into them
// before the tabs exist. As children of the pane they also outlive the views showing them.
QKSubtypesPreferencePaneViewController::QKSubtypesPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKSubtypesPreferencePaneViewController"), parent)
    , m_expenseSubtypesArrayController(new QKArrayController(this))
    , m_expenseTypesArrayController(new QKArrayController(this))
    , m_incomeSubtypesArrayController(new QKArrayController(this))
    , m_incomeTypesArrayController(new QKArrayController(this))
{
    for (QKArrayController *controller : {m_expenseSubtypesArrayController, m_incomeSubtypesArrayController}) {
        controller->setSortDescriptors(sortDescriptors());
        controller->setObjectName(controller == m_expenseSubtypesArrayController
                ? QStringLiteral("expenseSubtypesArrayController")
                : QStringLiteral("incomeSubtypesArrayController"));
    }
    // A new selection reloads only its own side; the other tab keeps its list and selection. The
    // Set is made when the signal arrives, not stored.
    connect(m_incomeTypesArrayController, &QKArrayController::selectionChanged, this,
        [this] { reloadSubtypes(incomeSet()); });
    connect(m_expenseTypesArrayController, &QKArrayController::selectionChanged, this,
        [this] { reloadSubtypes(expenseSet()); });
}

QKSubtypesPreferencePaneViewController::~QKSubtypesPreferencePaneViewController() = default;

QString QKSubtypesPreferencePaneViewController::paneName() const
{
    return Localized("Subtypes");
}

QIcon QKSubtypesPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("SubtypesPreferences"));
}

// The flag must agree with the controllers: with the wrong one the casts in Set would yield null
// for every selection.
QKSubtypesPreferencePaneViewController::Set QKSubtypesPreferencePaneViewController::incomeSet() const
{
    return {m_incomeTypesArrayController, m_incomeSubtypesArrayController, false};
}

QKSubtypesPreferencePaneViewController::Set QKSubtypesPreferencePaneViewController::expenseSet() const
{
    return {m_expenseTypesArrayController, m_expenseSubtypesArrayController, true};
}

// Builds one tab, with the types at the left and the subtypes of the selected type at the right.
// `expense` picks the controllers, the object names and the slots; everything else is the same for
// both.
QWidget *QKSubtypesPreferencePaneViewController::createSetView(QWidget *parent, bool expense)
{
    const Set set = expense ? expenseSet() : incomeSet();
    auto *view = new QWidget(parent);
    auto *layout = new QHBoxLayout(view);

    // The model is a child of the view and goes with it, while the controller it presents stays
    // with the pane.
    auto *typesModel = new QKArrayControllerModel(set.types, view);
    typesModel->addColumn(QStringLiteral("name"), Localized("Type"));
    auto *types = new QTableView(view);
    types->setObjectName(expense ? QStringLiteral("expenseTypesTableView") : QStringLiteral("incomeTypesTableView"));
    types->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, as the editor beside it shows the subtypes of a single type.
    types->setSelectionMode(QAbstractItemView::SingleSelection);
    types->verticalHeader()->hide();
    types->horizontalHeader()->setStretchLastSection(true);
    typesModel->attachView(types);
    // Measured from a sample text in the table's own font, so the minimum follows the font size
    // instead of being a fixed number of pixels.
    types->setMinimumWidth(types->fontMetrics().horizontalAdvance(QStringLiteral("Ostatní příjmy WWW")));
    layout->addWidget(types, 2);

    // The key paths given to the columns are also what the validator below compares against, so
    // the two must be changed together.
    QKPreferenceListEditor::Column name;
    name.keyPath = QStringLiteral("name");
    name.title = Localized("Subtype");
    name.editable = true;
    QKPreferenceListEditor::Column isDefault;
    isDefault.keyPath = QStringLiteral("isDefault");
    isDefault.title = Localized("Default");
    isDefault.checkable = true;
    isDefault.alignment = Qt::AlignCenter;
    QKPreferenceListEditor::Column deductible;
    deductible.keyPath = QStringLiteral("isTaxDeductible");
    deductible.title = Localized("Tax Deductible");
    deductible.checkable = true;
    deductible.alignment = Qt::AlignCenter;
    auto *editor = new QKPreferenceListEditor(set.subtypes, {name, isDefault, deductible}, view);
    editor->setObjectName(expense ? QStringLiteral("expenseSubtypesEditor") : QStringLiteral("incomeSubtypesEditor"));
    // Gives back a message when a value is to be refused and an empty string when there is no
    // objection. Changes of isTaxDeductible match neither test and pass.
    editor->setValidator([](QObject *object, const QString &keyPath, const QVariant &value) -> QString {
        auto *subtype = qobject_cast<QKCashflowSubtype *>(object);
        if (!subtype)
            return QString();
        // Only clearing the mark is refused, since it would leave the type without a default.
        // Setting it on another subtype passes.
        if (keyPath == QLatin1String("isDefault") && !value.toBool())
            return Localized("Every type has a default subtype: make another subtype the default instead.");
        if (keyPath == QLatin1String("name")) {
            // The checks use the trimmed text: a name of blanks counts as empty, and " Rent " is
            // compared as "Rent".
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return Localized("A subtype needs a name.");
            // A subtype without a type has no siblings to clash with, so the duplicate check is
            // skipped for it.
            QKCashflowSubtype *other = subtype->type() ? subtype->type()->subtypeNamed(text) : nullptr;
            // Finding the subtype itself is no clash, so confirming an unchanged name is accepted.
            if (other && other != subtype)
                return Localized("The type already has a subtype named “%@”.", text);
        }
        return QString();
    });
    // `expense` is captured by value, because the parameter is gone by the time a button is
    // clicked.
    connect(editor, &QKPreferenceListEditor::addClicked, this,
        [this, expense] { expense ? addExpenseSubtype() : addIncomeSubtype(); });
    connect(editor, &QKPreferenceListEditor::removeClicked, this,
        [this, expense] { expense ? removeExpenseSubtype() : removeIncomeSubtype(); });
    layout->addWidget(editor, 3);
    (expense ? m_expenseSubtypesEditor : m_incomeSubtypesEditor) = editor;
    return view;
}

// Loads no data: the tables attach to controllers that reloadTypes fills, whether that happens
// before or after the tabs are made.
QWidget *QKSubtypesPreferencePaneViewController::createContentView(QWidget *parent)
{
    m_tabs = new QTabWidget(parent);
    m_tabs->setObjectName(QStringLiteral("subtypesTabs"));
    m_tabs->addTab(createSetView(m_tabs, false), Localized("Income"));
    m_tabs->addTab(createSetView(m_tabs, true), Localized("Expenses"));
    return m_tabs;
}

void QKSubtypesPreferencePaneViewController::accountDidChange()
{
    reloadTypes();
}

// Without preferences both type lists become empty, and the subtypes follow. The subtypes are
// reloaded explicitly so that they are right even if setting the content emits no
// selectionChanged.
void QKSubtypesPreferencePaneViewController::reloadTypes()
{
    FimboCore::QKPreferences *current = preferences();
    m_incomeTypesArrayController->setContent(current ? current->incomeTypes() : QList<QKIncomeType *>());
    m_expenseTypesArrayController->setContent(current ? current->expenseTypes() : QList<QKExpenseType *>());
    reloadSubtypes(incomeSet());
    reloadSubtypes(expenseSet());
}

// Shows the subtypes of the selected type, or none without a selection, and moves the change
// connection over to that type.
void QKSubtypesPreferencePaneViewController::reloadSubtypes(const Set &set)
{
    QKCashflowType *type = set.selectedType();
    set.subtypes->setContent(type ? type->subtypes() : QList<QKCashflowSubtype *>());
    // Follow the selected type's list as it changes (an add, a removal, a new default).
    QMetaObject::Connection &connection = set.expense ? m_expenseTypeConnection : m_incomeTypeConnection;
    // Done before the early return: otherwise a type no longer selected could still refill the
    // list. Disconnecting a connection that was never made is harmless.
    disconnect(connection);
    if (!type)
        return;
    // The pointer is copied out because `set` usually refers to a temporary that is gone when the
    // signal arrives.
    QKArrayController *subtypes = set.subtypes;
    // The type is the sender and the controller the context object, so Qt drops the connection
    // when either is destroyed, and the captured pointers are valid whenever the lambda runs.
    connection = connect(
        type, &QKCashflowType::subtypesChanged, subtypes, [subtypes, type] { subtypes->setContent(type->subtypes()); });
}

// This slot and the three after it differ only in the Set they hand on; the sender is not used.
void QKSubtypesPreferencePaneViewController::addExpenseSubtype(QObject *sender)
{
    Q_UNUSED(sender)
    addSubtype(expenseSet());
}

void QKSubtypesPreferencePaneViewController::addIncomeSubtype(QObject *sender)
{
    Q_UNUSED(sender)
    addSubtype(incomeSet());
}

void QKSubtypesPreferencePaneViewController::removeExpenseSubtype(QObject *sender)
{
    Q_UNUSED(sender)
    removeSubtype(expenseSet());
}

void QKSubtypesPreferencePaneViewController::removeIncomeSubtype(QObject *sender)
{
    Q_UNUSED(sender)
    removeSubtype(incomeSet());
}

void QKSubtypesPreferencePaneViewController::addSubtype(const Set &set)
{
    QKCashflowType *type = set.selectedType();
    // Without a selected type there is nothing to add to.
    if (!type) {
        QApplication::beep();
        return;
    }
    const QString base = Localized("My Subtype");
    // addSubtypeWithName is both the attempt and the test, and a failed attempt leads to the next
    // name. If "My Subtype" and "My Subtype 1" are taken, two attempts fail and the third adds "My
    // Subtype 2". `name` then holds the accepted name, which the lookup below needs.
    QString name = base;
    // The first free name: "My Subtype", then "My Subtype 1", "My Subtype 2", ...
    for (int number = 1; !type->addSubtypeWithName(name); ++number)
        name = base + QLatin1Char(' ') + QString::number(number);
    // The content is set before the selection, so that the controller already holds the new
    // subtype when it is told to select it.
    set.subtypes->setContent(type->subtypes());
    if (QKCashflowSubtype *added = type->subtypeNamed(name))
        set.subtypes->setSelectedObjects({added});
}

void QKSubtypesPreferencePaneViewController::removeSubtype(const Set &set)
{
    QKCashflowType *type = set.selectedType();
    QKCashflowSubtype *subtype = set.selectedSubtype();
    // The last test makes sure that the subtype belongs to the type it is about to be removed
    // from, as the two come from separate controllers.
    if (!type || !subtype || subtype->type() != type) {
        QApplication::beep();
        return;
    }
    // The default is kept because every type must have one; the user has to make another subtype
    // the default first.
    if (subtype->isDefault()) {
        QKAlert alert;
        alert.setMessageText(Localized("Cannot remove the default subtype."));
        alert.addOKButton();
        if (QWidget *window = sheetWindow())
            alert.beginSheetModal(window);
        else
            alert.runModal();
        return;
    }
    // Documents classified by the subtype lose the reference.
    type->removeSubtype(subtype);
    // The remaining subtypes are read from the type again; the removed pointer is not used past
    // this point.
    set.subtypes->setContent(type->subtypes());
}
