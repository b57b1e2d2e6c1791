/*
 * Runs a module made of a searchable list and an optional detail pane, with the object
 * controller's content as the one record of which entity is selected. Loading the view builds the
 * widgets first and then attaches the data source that fills the table, which the commands rely
 * on. Commands that work on items first commit what is being typed, then ask for a number, a file
 * or a confirmation, and then change the entity and refresh the list. Because the selected entity
 * or the module can go while a question is open, answers work through guarded pointers. Changes in
 * the object context reach the list separately, as updates, insertions or a full reload.
 */
#include "ui/modules/abstract/QKListBasedModule.h"

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDocumentSyncManager.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCore/QKToday.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"
#include "ui/document/QKDocumentCell.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKItemImportingModule.h"
#include "ui/modules/abstract/QKSingleItemFile.h"
#include "ui/modules/abstract/_QKComboBoxWindowControllerDelegate.h"
#include "ui/modules/abstract/_QKInvestmentMakerControllerDelegate.h"
#include "ui/tableview/QKModuleTableView.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"
#include "ui/views/QKDeepDisablingView.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

QKListBasedModule::QKListBasedModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName)
    : QKModule(account, delegate, moduleNibName)
{
    m_investmentMakerControllerDelegate = std::make_unique<_QKInvestmentMakerControllerDelegate>(this);
    m_comboBoxWindowControllerDelegate = std::make_unique<_QKComboBoxWindowControllerDelegate>(this);
}

// The notification center is shared and holds a callback to this module, so the observer is
// removed first. A print sheet still kept is deleted at once, as its delegate is this module;
// deleting a null pointer does nothing. All this runs before the members are destroyed, so the
// data source still exists while the table lets go of its model.
QKListBasedModule::~QKListBasedModule()
{
    QKNotificationCenter::defaultCenter().removeObserver(this);
    delete _printSetupWindowController.data();
    // The table may outlive this controller for a moment; it must not keep our model.
    if (m_tableView)
        m_tableView->setModel(nullptr);
}

// No value means that the module has no search predicate of its own for the text.
std::optional<QKPredicate> QKListBasedModule::customSearchPredicate(const QString &) const
{
    return std::nullopt;
}

// Called as the last step of creating an item, when it is already listed and is the controller's
// content. Duplicating an item does not call it.
void QKListBasedModule::didCreateListItem(QKObject *) { }

void QKListBasedModule::didSelectEntity(QKObject *) { }

// Each action carries a "needsSelection" property, which loadView reads whenever the menu opens to
// enable or disable it. An action added without the property is left as it is. The commands are
// passed as member pointers and called with a null sender.
void QKListBasedModule::populateItemMenu(QMenu *menu)
{
    auto add = [this, menu](const QString &name, const QString &title, bool needsSelection, auto action) {
        QAction *item = menu->addAction(title, this, [this, action] { (this->*action)(nullptr); });
        item->setObjectName(name);
        item->setProperty("needsSelection", needsSelection);
    };
    add(QStringLiteral("createListItem"), Localized("New Item..."), false, &QKListBasedModule::createListItem);
    add(QStringLiteral("duplicate"), Localized("Duplicate..."), true, &QKListBasedModule::duplicate);
    add(QStringLiteral("changeItemID"), Localized("Change Number..."), true, &QKListBasedModule::changeItemID);
    menu->addSeparator();
    add(QStringLiteral("exportItem"), Localized("Export Item..."), true, &QKListBasedModule::exportItem);
    // The import command depends on the module also implementing QKItemImportingModule, which can
    // only be asked of the object at run time.
    if (dynamic_cast<QKItemImportingModule *>(this))
        add(QStringLiteral("importItem"), Localized("Import Item..."), false, &QKListBasedModule::importItem);
    menu->addSeparator();
    add(QStringLiteral("removeSelectedItem"), Localized("Remove..."), true, &QKListBasedModule::removeSelectedItem);
}

// With no detail view the list fills the splitter, m_splitter is not set and the width fitting
// stays out of use.
QWidget *QKListBasedModule::createDetailView(QWidget *)
{
    return nullptr;
}

// Only builds and connects the widgets; the table has no data until viewDidLoad creates the data
// source. The returned widget has no parent, so the caller takes it over.
QWidget *QKListBasedModule::loadView()
{
    auto *view = new QWidget();
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, view);
    splitter->setObjectName(QStringLiteral("splitter"));
    layout->addWidget(splitter);

    auto *listPane = new QWidget(splitter);
    auto *listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(6, 6, 6, 6);
    m_searchField = new QLineEdit(listPane);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(Localized("Search"));
    m_searchField->setClearButtonEnabled(true);
    listLayout->addWidget(m_searchField);
    auto *tableView = new QKModuleTableView(listPane);
    tableView->setModule(this);
    m_tableView = tableView;
    QKLayoutBuilder::setUpRowTable(m_tableView, QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    // Fixed rows of one height spare the table from measuring its rows, which counts in a long
    // list.
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setDefaultSectionSize(34);
    m_tableView->setShowGrid(false);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setItemDelegate(new QKDocumentCell(m_tableView));
    listLayout->addWidget(m_tableView, 1);
    auto *buttons = new QHBoxLayout();
    const auto [addButton, removeButton] = QKLayoutBuilder::addPlusMinusButtons(buttons, listPane,
        QStringLiteral("addButton"), QStringLiteral("removeButton"), Localized("New Item"), Localized("Remove"));
    auto *actionButton = new QToolButton(listPane);
    actionButton->setObjectName(QStringLiteral("actionButton"));
    actionButton->setText(QStringLiteral("\u22EF"));
    actionButton->setToolTip(Localized("Actions"));
    actionButton->setPopupMode(QToolButton::InstantPopup);
    m_itemMenu = new QMenu(actionButton);
    m_itemMenu->setObjectName(QStringLiteral("itemMenu"));
    populateItemMenu(m_itemMenu);
    // Commands that act on the selected item wait for one.
    connect(m_itemMenu, &QMenu::aboutToShow, this, [this] {
        // Asked on each opening, because the same menu serves the action button and the table's
        // context menu and the selection may have changed since.
        const bool selected = selectedItem() != nullptr;
        for (QAction *item : m_itemMenu->actions()) {
            if (item->property("needsSelection").toBool())
                item->setEnabled(selected);
        }
    });
    actionButton->setMenu(m_itemMenu);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the position in its viewport's coordinates, so the viewport does
    // the mapping; the table itself would be off by its frame.
    connect(m_tableView, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &position) { m_itemMenu->popup(m_tableView->viewport()->mapToGlobal(position)); });
    buttons->addWidget(actionButton);
    buttons->addStretch();
    listLayout->addLayout(buttons);
    // The lambdas drop the checked flag that clicked carries, since the commands take an object as
    // sender.
    connect(addButton, &QPushButton::clicked, this, [this] { createListItem(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelectedItem(); });
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { search(m_searchField); });

    // The detail pane binds to the object controller, so it exists first.
    if (!objectController())
        setObjectController(new QKObjectController(this));
    // The detail pane is at index 1 and is the one with a stretch factor, so extra window width
    // goes to it and the list keeps its own. A move of the handle by the user clears the
    // remembered list width; setSizes does not emit that signal, so fitListPane does not clear its
    // own memory.
    if (QWidget *detail = createDetailView(splitter)) {
        splitter->addWidget(detail);
        splitter->setStretchFactor(1, 1);
        m_splitter = splitter;
        splitter->installEventFilter(this);
        // The width the user drags the list to is the one to give back.
        connect(splitter, &QSplitter::splitterMoved, this, [this] { m_listWidthBeforeFitting = 0; });
    }
    return view;
}

// A layout request counts as well as a resize, because the detail pane can come to need more width
// while the window stays the same. The event is not swallowed: the splitter still handles it after
// the list has been fitted.
bool QKListBasedModule::eventFilter(QObject *watched, QEvent *event)
{
    // Before the splitter shares out its new width, or the new minimums of its panes. The cast
    // comes first: a splitter being destroyed is no longer one, and the pointer must not be read
    // as one.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        && qobject_cast<QSplitter *>(watched) && watched == m_splitter)
        fitListPane();
    return QKModule::eventFilter(watched, event);
}

// Narrows the list so that the detail pane can stay side by side, and gives the width back when
// there is room. Take a room of 900, a list of 300 with minimum 180, and a pane needing 700: the
// list becomes 200 and 300 is remembered. At 1100 the pane leaves 400, so the list returns to 300
// and the memory is cleared. At 800 only 100 would be left, so the list stops at 180 and the pane
// has to make do with 620.
void QKListBasedModule::fitListPane()
{
    if (!m_splitter || m_splitter->count() != 2 || m_fittingListPane)
        return;
    QWidget *list = m_splitter->widget(0);
    QWidget *detail = m_splitter->widget(1);
    // During a resize event the splitter already has its new width while sizes() still gives the
    // old shares. One handle lies between the two panes, so its width is taken off.
    const int room = m_splitter->contentsRect().width() - m_splitter->handleWidth();
    const int current = m_splitter->sizes().value(0);
    // Nothing to narrow before the splitter first shared out its width.
    if (room <= 0 || current <= 0)
        return;
    const int listMinimum = std::max(list->minimumWidth(), list->minimumSizeHint().width());
    // The width to return to is the remembered one while the list is narrowed, otherwise the
    // present one. It is never below the minimum, which std::clamp needs, as its lower bound must
    // not exceed its upper.
    const int natural = std::max(listMinimum, m_listWidthBeforeFitting > 0 ? m_listWidthBeforeFitting : current);
    // A pane that has to take its compact arrangement gets all the room the list can give.
    const int width = std::clamp(room - QKCompactablePane::sideBySideMinimumWidth(detail), listMinimum, natural);
    // Updated before the early return, so a list that is already as narrow as it should be still
    // remembers its earlier width. Zero means that the list is not narrowed.
    m_listWidthBeforeFitting = width < natural ? natural : 0;
    if (width == current)
        return;
    // Setting the sizes can bring new layout events to the filter; the flag stops them from
    // fitting the list again halfway through.
    m_fittingListPane = true;
    m_splitter->setSizes({width, std::max(0, room - width)});
    m_fittingListPane = false;
}

// Needs the table that loadView made. The context connection ends by itself when either side goes,
// but the notification observer has to be removed in the destructor. A context change that comes
// before the data source exists is ignored by its handler.
void QKListBasedModule::viewDidLoad()
{
    QKModule::viewDidLoad();
    QKNotificationCenter::defaultCenter().addObserver(this,
        QKDocumentSyncManager::didApplySynchronizationChangesNotification,
        [this](const QKNotification &) { synchronizationChangesWereApplied(); });
    if (account() && account()->managedObjectContext()) {
        connect(account()->managedObjectContext(), &QKManagedObjectContext::objectsDidChange, this,
            &QKListBasedModule::managedObjectContextDidChangeObjects);
    }
    m_tableViewDataSource = std::make_unique<QKListBasedModuleTableViewDataSource>(this, m_tableView);
    m_tableViewDataSource->installInTableView();
    // Detail views made before the table had its model watch it again.
    for (QKDeepDisablingView *cover : view()->findChildren<QKDeepDisablingView *>()) {
        if (cover->watchedTableView() == m_tableView)
            cover->setWatchedTableView(m_tableView);
    }
    m_tableViewDataSource->reload();
}

// An entity without a year counts as belonging to the current one.
int QKListBasedModule::yearOf(const QKObject *entity) const
{
    if (const auto *yearBased = qobject_cast<const QKYearBasedObject *>(entity))
        return yearBased->year();
    return QKToday::date().year();
}

bool QKListBasedModule::isValidItemID(const QString &candidate, int year) const
{
    // Checked trimmed, so " 12" cannot stand beside "12"; a year-based item only meets the
    // items of its own year.
    const QString trimmed = candidate.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QList<QKObject *> items = allItems();
    for (const QKObject *item : items) {
        if (item->itemID().trimmed() != trimmed)
            continue;
        const auto *yearBased = qobject_cast<const QKYearBasedObject *>(item);
        // In a year-based module an item "12" of 2023 does not stop a "12" in 2024. An item that
        // has no year clashes in any year, and in a module that is not year-based the given year
        // plays no part.
        if (isYearBased() && yearBased && yearBased->year() != year)
            continue;
        return false;
    }
    return true;
}

// Returns false, with a beep, when an edit cannot be committed. Callers then give up before
// changing anything, so a half-typed value is neither lost nor left out of what they do.
bool QKListBasedModule::commitPendingEdits()
{
    if (commitEditing())
        return true;
    QApplication::beep();
    return false;
}

// Offers the number after the first item's, then 1, both padded with zeros to the first item's
// length. A first item "00041" gives "00042" and "00001", while "99999" gives "100000", as padding
// does not shorten. In a year-based module only the current year's items are looked at. The offers
// are not checked for being free; that is left to the validation of the chosen number.
QStringList QKListBasedModule::suggestedNumbersForNewItem() const
{
    if (!m_tableViewDataSource)
        return {QStringLiteral("00001")};
    const QList<QKObject *> items
        = isYearBased() ? m_tableViewDataSource->itemsForYear(QKToday::date().year()) : m_tableViewDataSource->items();
    if (items.isEmpty())
        return {QStringLiteral("00001")};
    // Only the first item is read, so the offer depends on the order in which the data source
    // lists them and is not a search for the highest number.
    const QString firstID = items.first()->itemID();
    const qsizetype length = firstID.size();
    auto padded = [length](const QString &number) {
        return number.size() < length ? QString(length - number.size(), u'0') + number : number;
    };
    // An ID beyond 64 bits, or at their very top, has no next number to offer.
    const std::optional<qint64> first = integerValue(firstID);
    // Adding one to the largest 64-bit value would overflow, which is undefined for signed
    // integers, so only 1 is offered then.
    if (!first || *first == std::numeric_limits<qint64>::max())
        return {padded(QStringLiteral("1"))};
    return {padded(QString::number(*first + 1)), padded(QStringLiteral("1"))};
}

// A module that does not ask for numbers gets its item at once, called "Untitled" and without a
// check for duplicates. Otherwise the item is made when a number has been accepted, and cancelling
// leaves no trace. The year is fixed when the question opens, so the check does not change if the
// year turns meanwhile.
void QKListBasedModule::createListItem(QObject *)
{
    if (!commitPendingEdits())
        return;
    if (!requiresUserSelectedItemID()) {
        createListItemWithItemID(Localized("Untitled"));
        return;
    }
    const int year = QKToday::date().year();
    QPointer<QKListBasedModule> self(this);
    m_comboBoxWindowControllerDelegate->runWithOptions(
        suggestedNumbersForNewItem(), [self, year](const QString &s) { return self && self->isValidItemID(s, year); },
        [self](const QString &itemID) {
            if (self)
                self->createListItemWithItemID(itemID.trimmed());
        });
}

// The number is set before prepareAndInsertEntity, so that step already finds it. The list is
// refreshed before the entity becomes the controller's content, and the hook comes last, when both
// show the new item. The account needs a context and viewDidLoad must have run.
void QKListBasedModule::createListItemWithItemID(const QString &itemID)
{
    QKManagedObjectContext *context = account()->managedObjectContext();
    QKObject *entity = context->insertNewObject(QString::fromLatin1(entityClass()->className()));
    entity->setItemID(itemID);
    prepareAndInsertEntity(entity);
    m_tableViewDataSource->refreshAndSelectItem(entity);
    objectController()->setContent(entity);
    didCreateListItem(entity);
}

void QKListBasedModule::duplicate(QObject *)
{
    QKObject *original = selectedItem();
    if (!original) {
        QApplication::beep();
        return;
    }
    // The copy takes what is still being typed into the original.
    if (!commitPendingEdits())
        return;
    if (!requiresUserSelectedItemID()) {
        duplicateListItemWithItemID(original, Localized("Untitled"));
        return;
    }
    // The copy is made of the item selected now, whatever the list does while the sheet is open.
    QPointer<QKObject> captured(original);
    const int year = QKToday::date().year();
    QPointer<QKListBasedModule> self(this);
    m_comboBoxWindowControllerDelegate->runWithOptions(
        suggestedNumbersForNewItem(), [self, year](const QString &s) { return self && self->isValidItemID(s, year); },
        [self, captured](const QString &itemID) {
            // Two checks are needed: the guarded pointer turns null when the object is destroyed,
            // and isDeleted tells of one that is deleted but still in memory.
            if (self && captured && !captured->isDeleted())
                self->duplicateListItemWithItemID(captured, itemID.trimmed());
        });
}

// If no copy can be made, the list and the selection stay as they were. The copy gets its own
// number before it is inserted, so it does not enter the list under the original's.
void QKListBasedModule::duplicateListItemWithItemID(QKObject *original, const QString &itemID)
{
    QKObject *copy = original->copy(true);
    if (!copy)
        return;
    copy->setItemID(itemID);
    prepareAndInsertDuplicatedEntity(copy);
    m_tableViewDataSource->refreshAndSelectItem(copy);
    objectController()->setContent(copy);
}

// The number is checked against the entity's own year, not today's: an item of 2022 only has to
// differ from the others of 2022. The check makes no exception for the entity itself, so its
// present number counts as taken.
void QKListBasedModule::changeItemID(QObject *)
{
    QKObject *entity = selectedItem();
    if (!entity) {
        QApplication::beep();
        return;
    }
    if (!commitPendingEdits())
        return;
    QPointer<QKObject> captured(entity);
    const int year = yearOf(entity);
    QPointer<QKListBasedModule> self(this);
    m_comboBoxWindowControllerDelegate->runWithOptions(
        suggestedNumbersForNewItem(), [self, year](const QString &s) { return self && self->isValidItemID(s, year); },
        [self, captured](const QString &itemID) {
            if (!self || !captured || captured->isDeleted())
                return;
            captured->setItemID(itemID.trimmed());
            // A new number can change where the row belongs, so the list is refreshed and the item
            // selected again.
            self->m_tableViewDataSource->refreshAndSelectItem(captured);
        });
}

void QKListBasedModule::removeSelectedItem(QObject *)
{
    QKObject *entity = selectedItem();
    if (!entity) {
        QApplication::beep();
        return;
    }
    if (!commitPendingEdits())
        return;
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to delete %@?", entity->title()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QPushButton *remove = alert.addButton(Localized("Remove"));
    QKAlert::setHasDestructiveAction(remove);
    // The alert acts on the entity it was opened for; a reload meanwhile cannot redirect it,
    // and only the destructive button removes.
    QPointer<QKObject> captured(entity);
    QPointer<QKListBasedModule> self(this);
    alert.beginSheetModal(view()->window(), [self, captured](int response) {
        // Cancel was added first and Remove second, so the second button's code is the one that
        // removes. Changing the order of the buttons would turn this around.
        if (response != QKAlert::SecondButtonReturn || !self || !captured || captured->isDeleted())
            return;
        self->removeEntity(captured);
        self->m_tableViewDataSource->reload();
    });
}

// An empty field becomes no search string at all, so that "no search" and "search for nothing" are
// not two different states. It runs on each change of the text.
void QKListBasedModule::search(QObject *)
{
    const QString text = m_searchField ? m_searchField->text() : QString();
    m_searchString = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    reloadItems(nullptr);
    // The filtered list may no longer show the row that was selected, so the selection is worked
    // out again after the reload.
    m_tableViewDataSource->tableViewSelectionDidChange();
}

// Passing null asks for no particular item to be selected. Before viewDidLoad there is no data
// source and nothing happens.
void QKListBasedModule::reloadItems(QObject *)
{
    if (m_tableViewDataSource)
        m_tableViewDataSource->refreshAndSelectItem(nullptr);
}

// Selecting the old text lets the next key replace it.
void QKListBasedModule::selectSearchField(QObject *)
{
    if (m_searchField) {
        m_searchField->setFocus(Qt::OtherFocusReason);
        m_searchField->selectAll();
    }
}

void QKListBasedModule::investWithItems(
    const QList<QKPotentialInvestmentItem *> &items, const QDate &date, const QString &suggestedText, QWidget *sender)
{
    m_investmentMakerControllerDelegate->investWithItems(items, date, suggestedText, sender);
}

// False also when the data source does not exist yet.
bool QKListBasedModule::selectItem(QKObject *entity)
{
    return m_tableViewDataSource && m_tableViewDataSource->selectItem(entity);
}

// Reads the controller's content and not the table's current row, so the commands act on what the
// detail pane is showing. Content of another class counts as no selection; that check is also what
// makes the static cast valid.
QKObject *QKListBasedModule::selectedItem() const
{
    QKObjectController *controller = objectController();
    if (!controller)
        return nullptr;
    QObject *content = controller->content();
    if (!content || !content->metaObject()->inherits(entityClass()))
        return nullptr;
    return static_cast<QKObject *>(content);
}

// Existing rows are refreshed first, then inserted entities of this module's class are looked for.
// Those already cached, such as an item that createListItemWithItemID has just listed, are
// skipped, so that they do not appear twice.
void QKListBasedModule::managedObjectContextDidChangeObjects(const QKChangeSet &changes)
{
    if (!m_tableViewDataSource)
        return;
    // Rows show more than their own entity (a contact's name, what is paid): other objects'
    // changes count too. Deleted ones are only pointers now, never read.
    m_tableViewDataSource->entitiesDidChange(changes.updated + changes.inserted);
    if (!changes.deleted.isEmpty())
        m_tableViewDataSource->repaintVisibleRows();
    QList<QKObject *> unlisted;
    for (QKObject *entity : changes.inserted) {
        if (entity && entity->metaObject()->inherits(entityClass())
            && !m_tableViewDataSource->containsCachedEntity(entity))
            unlisted.append(entity);
    }
    if (unlisted.isEmpty())
        return;
    // New items are placed into the table where the order puts them, without a rebuild; what
    // cannot be placed (not listed by the module yet) falls back to the full reload.
    if (!m_tableViewDataSource->insertEntities(unlisted))
        m_tableViewDataSource->reload();
}

void QKListBasedModule::synchronizationChangesWereApplied()
{
    reloadItems(nullptr);
}

// An empty result means that the user cancelled; both callers then stop without a message.
QString QKListBasedModule::askForItemFile(bool save, const QString &proposedName)
{
    QFileDialog dialog(view()->window());
    dialog.setNameFilter(Localized("Fimbo items (*.fbq)"));
    dialog.setDefaultSuffix(QStringLiteral("fbq"));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(proposedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The dialog runs its own event loop, during which the entity can be deleted, so it is checked
// again before anything is written.
void QKListBasedModule::exportItem(QObject *)
{
    QKObject *entity = selectedItem();
    if (!entity) {
        QApplication::beep();
        return;
    }
    // The file holds what is still being typed into the item.
    if (!commitPendingEdits())
        return;
    QPointer<QKObject> captured(entity);
    // The title can hold a "/" (a number like "2024/01"): it must not pick another folder.
    QString proposed = safeFileName(entity->title());
    if (proposed.isEmpty())
        proposed = Localized("Untitled");
    QString path = askForItemFile(true, proposed);
    if (path.isEmpty() || !captured || captured->isDeleted())
        return;
    // The ending is added and not exchanged: "offer.txt" becomes "offer.txt.fbq". The comparison
    // is case-sensitive.
    if (QFileInfo(path).suffix() != QStringLiteral("fbq"))
        path += QStringLiteral(".fbq");
    // Written beside and renamed: a failure leaves any earlier file intact, and is reported.
    QKError error;
    const QKResult<QByteArray> bytes = QKSingleItemFile::write(captured);
    if (!bytes) {
        error = bytes.error();
    } else {
        QSaveFile file(path);
        // The steps run in order and stop at the first failure, and a short write counts as one.
        // Unless commit succeeds, the target file is not replaced; the temporary one is discarded
        // when `file` goes out of scope.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size() || !file.commit())
            error = QKError(
                QKSingleItemFile::errorDomain(), 0, Localized("The item cannot be exported."), file.errorString());
    }
    if (error) {
        QKAlert alert(error);
        alert.runModal();
    }
}

// The menu offers this only to importing modules, but the command can also be called directly, so
// the interface is asked for again.
void QKListBasedModule::importItem(QObject *)
{
    auto *importing = dynamic_cast<QKItemImportingModule *>(this);
    if (!importing) {
        QApplication::beep();
        return;
    }
    if (!commitPendingEdits())
        return;
    const QString path = askForItemFile(false, QString());
    if (path.isEmpty())
        return;
    // At most one byte more than the limit is read. That bounds the memory used whatever the
    // file's size, and still tells a file exactly at the limit from a larger one. A file that
    // cannot be opened becomes an error result too, so both kinds of failure end in the same
    // alert.
    QFile file(path);
    // A file too large to be an item is refused before it is read.
    const QKResult<QKObject *> entity = file.open(QIODevice::ReadOnly)
        ? QKSingleItemFile::readEntity(
            file.read(QKSingleItemFile::MaximumSize + 1), account(), QString::fromLatin1(entityClass()->className()))
        : QKResult<QKObject *>(QKError(QKSingleItemFile::errorDomain(), QKSingleItemFile::NotAnItemFile,
            Localized("Fimbo cannot open this file."), file.errorString()));
    if (!entity) {
        QKAlert alert;
        alert.setMessageText(Localized("Fimbo cannot open this file."));
        alert.setInformativeText(entity.error().localizedFailureReason());
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    importing->insertImportedEntity(entity.value());
    reloadItems(nullptr);
}

// Accepts text as well as collections: an empty string and an empty list both count as missing.
bool QKListBasedModule::CollectionValidationKeyPath::validate(const QKObject *entity) const
{
    const QVariant value = QKKeyValueCoding::valueForKeyPath(entity, m_keyPath);
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    return !QKKeyValueCoding::listFromValue(value).isEmpty();
}

// A null value converts to an empty string, so it fails just like empty text.
bool QKListBasedModule::StringValidationKeyPath::validate(const QKObject *entity) const
{
    return !QKKeyValueCoding::valueForKeyPath(entity, keyPath()).toString().isEmpty();
}

bool QKListBasedModule::OptionalValidationKeyPath::validate(const QKObject *entity) const
{
    // An unset date or amount is as missing as an unset object.
    return !QKValueTransformerValues::isAbsent(QKKeyValueCoding::valueForKeyPath(entity, m_keyPath));
}

// Both tests have to pass: the value must be present and its text must not be empty.
bool QKListBasedModule::OptionalStringValidationKeyPath::validate(const QKObject *entity) const
{
    const QVariant value = QKKeyValueCoding::valueForKeyPath(entity, keyPath());
    return !QKValueTransformerValues::isAbsent(value) && !value.toString().isEmpty();
}

// This gives a class and not an instance; print() makes a new controller from it each time.
QKPrintSetupWindowController::Class QKListBasedModule::printSetupWindowControllerClass() const
{
    return QKPrintSetupWindowController::classOf<QKBasicDocumentPrintSetupWindowController>();
}

// Null when nothing is selected and also when the selected entity is not printable, so print() has
// one case to handle.
QKPrintableObject *QKListBasedModule::printedObject() const
{
    return dynamic_cast<QKPrintableObject *>(selectedItem());
}

// Without checks of its own a module prints without asking about missing information.
QKListBasedModule::ValidationKeyPaths QKListBasedModule::validatingKeyPathsForPrinting(const QKObject *) const
{
    return {};
}

// Returns the checks that failed, in the order in which they were given, which is also the order
// of the lines in print()'s question. Null entries are skipped.
QKListBasedModule::ValidationKeyPaths QKListBasedModule::validateObjectForPrinting(const QKObject *entity) const
{
    ValidationKeyPaths failing;
    for (const std::shared_ptr<const ValidationKeyPath> &check : validatingKeyPathsForPrinting(entity)) {
        if (check && !check->validate(entity))
            failing.append(check);
    }
    return failing;
}

// Goes from the object through the check for missing information and the setup to the sheet.
// Missing information is only a warning that the user can pass over; a setup with no allowed
// template type ends the command.
void QKListBasedModule::print(QObject *)
{
    QKPrintableObject *object = printedObject();
    if (!object) {
        QApplication::beep();
        return;
    }
    // The print shows what is still being typed.
    if (!commitPendingEdits())
        return;
    // A guarded pointer needs a QObject, which the printable interface does not promise, so the
    // object is cast across to it. If it is not an entity of this module's class, the check for
    // missing information is skipped and printing goes on.
    QPointer<QObject> guard = dynamic_cast<QObject *>(object);
    const auto *entity = qobject_cast<const QKObject *>(guard.data());
    if (entity && entity->metaObject()->inherits(entityClass())) {
        const ValidationKeyPaths failing = validateObjectForPrinting(entity);
        if (!failing.isEmpty()) {
            QStringList lines;
            for (const std::shared_ptr<const ValidationKeyPath> &check : failing)
                lines.append(QStringLiteral("\u2022 ") + check->name());
            QKAlert alert;
            alert.setMessageText(
                Localized("This document seems to be missing the following information. Do you want to proceed?"));
            alert.setInformativeText(lines.join(QLatin1Char('\n')));
            // The cancel button is added first, so the first button's code below means that the
            // user does not want to go on.
            alert.addCancelButton();
            alert.addButton(Localized("Continue"));
            // The object may go while the question is open; then there is nothing to print.
            if (alert.runModal() == QKAlert::FirstButtonReturn || !guard)
                return;
        }
    }

    const QKPrintSetup setup(object);
    if (setup.allowedTemplateTypeNumbers().isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("This type of print is not supported."));
        alert.addButton(Localized("OK"));
        alert.beginSheetModal(view()->window());
        return;
    }
    // At most one sheet: a kept one makes way for the new.
    if (QKPrintSetupWindowController *kept = _printSetupWindowController)
        printSetupWindowControllerShouldDismiss(kept);
    QKPrintSetupWindowController *controller = printSetupWindowControllerClass().make(setup);
    // The controller is kept and given its delegate before the sheet opens, so a request to
    // dismiss it finds both in place.
    _printSetupWindowController = controller;
    controller->setDelegate(this);
    controller->beginSheet(view()->window());
}

// Serves both the sheet's own request and print(), which clears away an earlier sheet. Null is
// accepted.
void QKListBasedModule::printSetupWindowControllerShouldDismiss(QKPrintSetupWindowController *controller)
{
    if (!controller)
        return;
    // The window is touched only if it has been loaded, and ended as a sheet only if it is one at
    // the moment; it is hidden in either case.
    if (controller->isWindowLoaded()) {
        QWidget *sheet = controller->window();
        if (QKWindowController::isSheet(sheet))
            QKWindowController::endSheet(sheet, 0);
        sheet->hide();
    }
    // Cleared only if this is the kept controller, so a late request from an earlier sheet does
    // not make the module forget the current one.
    if (_printSetupWindowController == controller)
        _printSetupWindowController = nullptr;
    // Asked from the sheet's own button: it goes once that is done.
    controller->deleteLater();
}
