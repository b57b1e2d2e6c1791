/*
 * Turns a module's objects into the rows of a one-column table and keeps the table's selection and
 * the module in step. recreateItemsMapping filters, sorts and groups the objects into the caches,
 * rowsFromCachedItems flattens these into rows, and applyRows moves the table from the old rows to
 * the new. reload and refreshAndSelectItem run that whole chain, while insertEntities changes
 * caches and rows directly. Selection changes end in handleTableViewSelectionChange, which passes
 * the entity to the object controller and the module.
 */
#include "util/QKListBasedModuleTableViewDataSource.h"

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKFatalError.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "util/QKTitleOrder.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSize>
#include <QTableView>

#include <algorithm>

// Refuses the user's moves onto group rows, and onto any row while the edits cannot be committed.
class QKListBasedModuleSelectionModel : public QItemSelectionModel
{
public:
    QKListBasedModuleSelectionModel(QKListBasedModuleTableViewDataSource *dataSource)
        : QItemSelectionModel(dataSource)
        , m_dataSource(dataSource)
    { }

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        // Selections made by code pass unchecked, and so do commands that only clear or deselect.
        // One refused row refuses the whole selection. Asking shouldSelectRow is not free of
        // effects: it commits the pending edits.
        if (!m_dataSource->m_programmaticSelection && (command & QItemSelectionModel::Select)) {
            // By range, not indexes(): that leaves out the unselectable group rows.
            for (const QItemSelectionRange &range : selection) {
                for (int row = range.top(); row <= range.bottom(); ++row) {
                    if (!m_dataSource->shouldSelectRow(row))
                        return;
                }
            }
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    QKListBasedModuleTableViewDataSource *m_dataSource;
};

namespace {

int monthShade(int month)
{
    // Odd months 0 to 5, even months 6 to 11, so neighbouring months differ clearly.
    if (month < 1 || month > 12)
        return 0;
    // January gives 0, February 6, March 1 and December 11, so each month has its own value.
    return month % 2 == 1 ? (month - 1) / 2 : 6 + (month - 2) / 2;
}

// The objects of a long list lie far apart in memory: asking for the ones ahead early hides much
// of the wait for each.
QList<QKObject *> matchingObjects(const QList<QKObject *> &objects, const QKPredicate &predicate)
{
    QList<QKObject *> matches;
    matches.reserve(objects.size());
    const qsizetype count = objects.size();
    for (qsizetype i = 0; i < count; ++i) {
        // The test keeps the look-ahead inside the list. The prefetch is only a hint to the
        // processor and does not affect the result.
        if (i + 8 < count)
            __builtin_prefetch(objects.at(i + 8));
        QKObject *object = objects.at(i);
        if (predicate(object))
            matches.append(object);
    }
    return matches;
}

} // namespace

QKListBasedModuleTableViewDataSource::QKListBasedModuleTableViewDataSource(
    QKListBasedModule *module, QTableView *tableView)
    : m_module(module)
    , m_tableView(tableView)
{
    // This closure must order titles exactly as QKTitleOrder::sortKey does: sortItems sorts by
    // those keys, while insertEntities searches the sorted lists with the closure.
    m_sortingClosure
        = [](const QKObject *a, const QKObject *b) { return QKTitleOrder::compare(a->title(), b->title()) < 0; };
}

QKListBasedModuleTableViewDataSource::~QKListBasedModuleTableViewDataSource() = default;

void QKListBasedModuleTableViewDataSource::installInTableView()
{
    if (!m_tableView)
        QK_FATAL(QStringLiteral("The list module has no table"));
    QItemSelectionModel *old = m_tableView->selectionModel();
    // setModel installs a selection model of its own, so ours has to be set after it. Qt does not
    // delete a replaced selection model, which is why the earlier one is deleted once the view has
    // let go of it.
    m_tableView->setModel(this);
    m_tableView->setSelectionModel(new QKListBasedModuleSelectionModel(this));
    delete old;
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Code that selects a row notifies the module itself, so reacting here as well would tell
        // it twice.
        if (!m_programmaticSelection)
            handleTableViewSelectionChange();
    });
}

void QKListBasedModuleTableViewDataSource::setSortingClosure(SortingClosure closure)
{
    // The closure has to be a strict weak ordering, as the standard sorts and searches require.
    // The remembered arrangement was sorted the old way and is dropped; the rows shown keep their
    // order until the next rebuild.
    m_sortingClosure = std::move(closure);
    m_defaultSorting = false;
    m_wholeArrangement = Arrangement();
}

// Rebuilds the caches only, so the caller must bring m_rows in step with applyRows. It returns
// false when a year-based module lists an object without a year; the new sections are local until
// that check is over, so the old caches then remain whole.
bool QKListBasedModuleTableViewDataSource::recreateItemsMapping()
{
    if (!m_module)
        QK_FATAL(QStringLiteral("The data source has no module"));
    QList<QKObject *> list = m_module->allItems();
    const std::optional<QString> searchString = m_module->searchString();
    QKManagedObjectContext *context = m_module->account() ? m_module->account()->managedObjectContext() : nullptr;
    const bool keepOrder = m_module->doesNotRevertItemsArray();
    const bool yearBased = m_module->isYearBased();

    std::optional<QKPredicate> predicate;
    // No search string means no filter. The module's own predicate goes first, and the general one
    // is used only when the module gives none.
    if (searchString) {
        predicate = m_module->customSearchPredicate(*searchString);
        if (!predicate) {
            if (!context)
                QK_FATAL(QStringLiteral("Searching needs the account's context"));
            predicate = QKObject::predicate(*searchString, context);
        }
    }
    // Filtering keeps the relative order of what it keeps, and the order of two items depends
    // on nothing else, so the whole list arranged once serves every keystroke of a search
    // while nothing in the account changes.
    Arrangement &whole = m_wholeArrangement;
    // The change count catches edits that could alter a title or a year, and comparing the lists
    // catches a module that now returns other objects or another order. Without a context there is
    // no count, so nothing is reused.
    const bool wholeHolds = whole.valid && context && whole.changeCount == context->changeCount()
        && whole.yearBased == yearBased && whole.keepOrder == keepOrder && whole.source == list;
    if (predicate && wholeHolds) {
        narrowWholeArrangement(*predicate, yearBased);
        return true;
    }

    // The untouched list is kept for later comparison, since the one below gets reversed and
    // sorted. A filtered pass remembers nothing and needs no copy.
    const QList<QKObject *> source = predicate ? QList<QKObject *>() : list;
    if (predicate)
        list = matchingObjects(list, *predicate);
    if (!yearBased) {
        // Reversing before a stable sort affects only equal titles. From A1, B, A2, where A1 and
        // A2 share a title, the result is A2, A1, B; with keepOrder it is A1, A2, B.
        if (!keepOrder)
            std::reverse(list.begin(), list.end());
        sortItems(list);
        m_cachedItems.clear();
        // A flat list is stored as the single section 0, where items() and rowsFromCachedItems
        // look for it.
        m_cachedItems.insert(0, list);
        m_years.clear();
        m_cachedSet = QSet<const QKObject *>(list.cbegin(), list.cend());
        m_yearBased = false;
        m_rebuilt = true;
        rememberWholeArrangement(predicate.has_value(), keepOrder, source, context);
        return true;
    }

    QHash<int, QList<QKObject *>> byYear;
    QList<int> years;
    for (QKObject *object : std::as_const(list)) {
        auto *yearObject = qobject_cast<QKYearBasedObject *>(object);
        if (!yearObject) {
            QK_LOG(QStringLiteral("A year-based module is not returning year-based objects!"));
            return false;
        }
        const int year = yearObject->year();
        auto it = byYear.find(year);
        // The first object of a year opens its section and lists the year once, so no listed year
        // is empty.
        if (it == byYear.end()) {
            years.append(year);
            it = byYear.insert(year, {});
        }
        it->append(object);
    }
    for (auto it = byYear.begin(); it != byYear.end(); ++it) {
        // Here the reversal follows the sort and turns the order itself round: titles 1, 2, 3
        // become 3, 2, 1, and of equal titles the later object comes first.
        sortItems(*it);
        if (!keepOrder)
            std::reverse(it->begin(), it->end());
    }
    // The newest year comes first. insertEntities relies on this order when it looks for a year's
    // place.
    std::sort(years.begin(), years.end(), std::greater<int>());
    m_cachedItems = std::move(byYear);
    m_years = std::move(years);
    m_cachedSet = QSet<const QKObject *>(list.cbegin(), list.cend());
    m_yearBased = true;
    m_rebuilt = true;
    rememberWholeArrangement(predicate.has_value(), keepOrder, source, context);
    return true;
}

void QKListBasedModuleTableViewDataSource::narrowWholeArrangement(const QKPredicate &predicate, bool yearBased)
{
    const Arrangement &whole = m_wholeArrangement;
    QHash<int, QList<QKObject *>> byYear;
    QList<int> years;
    QSet<const QKObject *> listed;
    // Filtering keeps the order, so nothing is sorted again. A flat arrangement is stored with the
    // one year 0 and goes through the same loop; a year without matches is left out together with
    // its group row.
    for (int year : std::as_const(whole.years)) {
        QList<QKObject *> matches = matchingObjects(whole.items.value(year), predicate);
        if (matches.isEmpty())
            continue;
        years.append(year);
        for (QKObject *object : std::as_const(matches))
            listed.insert(object);
        byYear.insert(year, std::move(matches));
    }
    m_cachedItems = std::move(byYear);
    // The 0 of a flat list only served the loop and must not become a group row. If nothing
    // matched, section 0 is missing and reads as an empty list.
    m_years = yearBased ? std::move(years) : QList<int>();
    m_cachedSet = std::move(listed);
    m_yearBased = yearBased;
    m_rebuilt = true;
}

void QKListBasedModuleTableViewDataSource::sortItems(QList<QKObject *> &objects) const
{
    if (m_defaultSorting) {
        // Titles are read once per entity, not once per comparison.
        QList<std::pair<QString, QKObject *>> decorated;
        decorated.reserve(objects.size());
        for (QKObject *object : std::as_const(objects))
            decorated.append({QKTitleOrder::sortKey(object->title()), object});
        std::stable_sort(
            decorated.begin(), decorated.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (qsizetype i = 0; i < objects.size(); ++i)
            objects[i] = decorated.at(i).second;
    } else {
        // A stable sort, like the one above: recreateItemsMapping settles the order of equal items
        // by reversing before or after it.
        std::stable_sort(objects.begin(), objects.end(), m_sortingClosure);
    }
}

void QKListBasedModuleTableViewDataSource::rememberWholeArrangement(
    bool filtered, bool keepOrder, const QList<QKObject *> &source, QKManagedObjectContext *context)
{
    Arrangement &whole = m_wholeArrangement;
    if (filtered || !context) {
        // A filtered list is not the whole one; keep what was there only if it still holds.
        if (!context || whole.changeCount != context->changeCount())
            whole = Arrangement();
        return;
    }
    // Runs after the caches are filled, because it copies them. Qt's containers share their data
    // until one side changes, so these copies cost little.
    whole.valid = true;
    whole.changeCount = context->changeCount();
    whole.yearBased = m_yearBased;
    whole.keepOrder = keepOrder;
    whole.source = source;
    whole.items = m_cachedItems;
    whole.years = m_yearBased ? m_years : QList<int> {0};
}

void QKListBasedModuleTableViewDataSource::applyRows(QList<Row> rows)
{
    // Both callers bring the module in step once the rows are in place.
    m_applyingRows = true;
    // Inserting, removing or resetting rows can make the table report selection changes midway.
    // The flag makes handleTableViewSelectionChange ignore them while rows and caches differ.
    applyRowsInPlaceOrReset(std::move(rows));
    m_applyingRows = false;
}

void QKListBasedModuleTableViewDataSource::applyRowsInPlaceOrReset(QList<Row> rows)
{
    const QList<Row> &old = m_rows;
    // The runs of rows of `longer` missing from `shorter`, or -1 when `shorter` is not a
    // subsequence of it (rows are unique, so the first match is the only one).
    auto missingRuns = [](const QList<Row> &shorter, const QList<Row> &longer) {
        // With A, D against A, B, C, D, E the runs are B, C and E, so the answer is 2. A row of
        // the shorter list that is not found stops j for good, which gives -1.
        qsizetype j = 0;
        int runs = 0;
        bool inRun = false;
        for (qsizetype i = 0; i < longer.size(); ++i) {
            if (j < shorter.size() && longer.at(i) == shorter.at(j)) {
                ++j;
                inRun = false;
            } else if (!inRun) {
                ++runs;
                inRun = true;
            }
        }
        return j == shorter.size() ? runs : -1;
    };

    // The same rows may still show changed titles, so they are announced as changed. An empty list
    // has no valid index to announce.
    if (rows == old) {
        if (!rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(rows.size()) - 1, 0));
        return;
    }
    // Rows only added or only removed in a few places (the common case: one new item) update
    // the table in place, so the view keeps its selection and scroll position. The view does
    // work over all its rows for each run, so a search that leaves scattered rows resets instead.
    const int MaxRunsInPlace = 16;
    // Only a pure addition counts here and only a pure removal below. Going from A, B to A, C, D
    // does both, gives -1 and ends in a reset.
    const int addedRuns = rows.size() > old.size() ? missingRuns(old, rows) : -1;
    if (addedRuns >= 0 && addedRuns <= MaxRunsInPlace) {
        // Before each step the first i rows are already final. From A, D to A, B, C, D the loop
        // stops at i = 1, finds the old D again at 3, inserts rows 1 to 2 and goes on at 3.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i < m_rows.size() && m_rows.at(i) == rows.at(i))
                continue;
            qsizetype end = i;
            const Row next = i < m_rows.size() ? m_rows.at(i) : Row {nullptr, -1};
            // Past the last old row there is nothing to meet again, so the run takes all the
            // remaining new rows.
            while (end < rows.size() && !(i < m_rows.size() && rows.at(end) == next))
                ++end;
            beginInsertRows(QModelIndex(), int(i), int(end - 1));
            for (qsizetype k = i; k < end; ++k)
                m_rows.insert(k, rows.at(k));
            endInsertRows();
            i = end - 1;
        }
        return;
    }
    const int removedRuns = rows.size() < old.size() ? missingRuns(rows, old) : -1;
    if (removedRuns >= 0 && removedRuns <= MaxRunsInPlace) {
        // The reverse of the insertion: from A, B, C, D to A, D it removes rows 1 to 2. i stays at
        // 1, because D has moved there.
        for (qsizetype i = 0; i < m_rows.size();) {
            if (i < rows.size() && m_rows.at(i) == rows.at(i)) {
                ++i;
                continue;
            }
            qsizetype end = i;
            const Row keep = i < rows.size() ? rows.at(i) : Row {nullptr, -1};
            while (end < m_rows.size() && !(i < rows.size() && m_rows.at(end) == keep))
                ++end;
            beginRemoveRows(QModelIndex(), int(i), int(end - 1));
            m_rows.remove(i, end - i);
            endRemoveRows();
        }
        return;
    }
    // A reset in place of many runs keeps the selected entity selected, as the runs would have.
    QKObject *keptSelection = nullptr;
    if ((addedRuns > 0 || removedRuns > 0) && m_tableView && m_tableView->selectionModel()) {
        // Read before the reset, which clears the table's selection.
        const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
        if (!selected.isEmpty())
            keptSelection = objectValue(selected.first().row());
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (keptSelection) {
        if (const int row = rowOfEntity(keptSelection); row >= 0)
            selectRowProgrammatically(row);
    }
}

// One row per cached item; a year-based list puts a group row before each year's items.
QList<QKListBasedModuleTableViewDataSource::Row> QKListBasedModuleTableViewDataSource::rowsFromCachedItems() const
{
    QList<Row> rows;
    if (m_yearBased) {
        for (int year : std::as_const(m_years)) {
            // A null entity is what marks a group row. Two items in one year and one in the next
            // make five rows, and applyGroupRowHeights counts them in the same way.
            rows.append(Row {nullptr, year});
            for (QKObject *object : m_cachedItems.value(year))
                rows.append(Row {object, year});
        }
    } else {
        for (QKObject *object : m_cachedItems.value(0))
            rows.append(Row {object, 0});
    }
    return rows;
}

void QKListBasedModuleTableViewDataSource::commitPendingEdits()
{
    // The result is ignored on purpose: the callers go on even when the edits cannot be committed.
    if (m_module)
        (void)m_module->commitEditing();
}

void QKListBasedModuleTableViewDataSource::reload()
{
    // Committed first, so that the filter and the sort below work on the edited values.
    commitPendingEdits();
    const QItemSelectionModel *selection = m_tableView ? m_tableView->selectionModel() : nullptr;
    int previousRow = -1;
    if (selection && selection->hasSelection() && !selection->selectedRows().isEmpty())
        previousRow = selection->selectedRows().first().row();
    // On failure the rows, the selection and the module's entity all stay as they were.
    if (!recreateItemsMapping())
        return;

    applyRows(rowsFromCachedItems());
    applyGroupRowHeights();

    // A reset forgets the table's selection; keep the row index, as the user expects after a
    // removal, moving off a group row to the nearest entity.
    selection = m_tableView ? m_tableView->selectionModel() : nullptr;
    if (selection && !selection->hasSelection() && previousRow >= 0 && !m_rows.isEmpty()) {
        // The row after a removed one has its index now; a removed last row falls back to the new
        // last one. With year, A, B, year, C, removing B leaves a year at row 2, so C at row 3 is
        // taken.
        int row = std::min<int>(previousRow, int(m_rows.size()) - 1);
        int down = row;
        // isGroupRow is also true outside the list, so both loops need their own bounds. Going
        // down is preferred; up is used only when no entity follows.
        while (down < m_rows.size() && isGroupRow(down))
            ++down;
        int up = row;
        while (up >= 0 && isGroupRow(up))
            --up;
        row = down < m_rows.size() ? down : up;
        if (row >= 0)
            selectRowProgrammatically(row);
    }
    // The module is told once, after the selection has settled, even if the same entity is still
    // selected.
    handleTableViewSelectionChange();
}

void QKListBasedModuleTableViewDataSource::refreshAndSelectItem(QKObject *item)
{
    commitPendingEdits();
    if (!recreateItemsMapping())
        return;
    applyRows(rowsFromCachedItems());
    applyGroupRowHeights();

    // Without an item the first entity shown is selected. Each listed year has at least one, so
    // looking into the first year is enough. An empty list tells the module that nothing is
    // selected.
    if (!item) {
        const QList<QKObject *> first = m_yearBased
            ? (m_years.isEmpty() ? QList<QKObject *>() : m_cachedItems.value(m_years.first()))
            : m_cachedItems.value(0);
        if (first.isEmpty()) {
            handleTableViewSelectionChange();
            return;
        }
        item = first.first();
    }
    // The item may be hidden by the search. The module still has to hear what is selected now,
    // since applyRows kept it uninformed.
    if (!selectItem(item))
        handleTableViewSelectionChange();
}

bool QKListBasedModuleTableViewDataSource::selectItem(QKObject *item)
{
    const int row = rowOfEntity(item);
    if (row < 0)
        return false;
    // The edits belong to the entity selected so far, so they are committed before the controller
    // gets another. An unlisted item returns earlier, with edits and selection untouched.
    commitPendingEdits();
    selectRowProgrammatically(row);
    handleTableViewSelectionChange();
    return true;
}

void QKListBasedModuleTableViewDataSource::selectRowProgrammatically(int row)
{
    if (!m_tableView || !m_tableView->selectionModel())
        return;
    // The flag lets the row past the check in the selection model and silences the
    // selectionChanged handler, so the caller has to call handleTableViewSelectionChange itself.
    m_programmaticSelection = true;
    const QModelIndex target = index(row, 0);
    m_tableView->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_programmaticSelection = false;
}

QList<QKObject *> QKListBasedModuleTableViewDataSource::items() const
{
    if (!m_rebuilt || m_yearBased)
        QK_FATAL(QStringLiteral("items asked of a year-based or not yet built list"));
    return m_cachedItems.value(0);
}

QList<QKObject *> QKListBasedModuleTableViewDataSource::itemsForYear(int year) const
{
    // A year that is not listed gives an empty list.
    return m_cachedItems.value(year);
}

bool QKListBasedModuleTableViewDataSource::containsCachedEntity(const QKObject *entity) const
{
    return m_cachedSet.contains(entity);
}

QKObject *QKListBasedModuleTableViewDataSource::objectValue(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row).entity;
}

bool QKListBasedModuleTableViewDataSource::isGroupRow(int row) const
{
    return objectValue(row) == nullptr;
}

int QKListBasedModuleTableViewDataSource::rowOfEntity(const QKObject *entity) const
{
    // The set answers for unlisted entities without a scan over the rows. Between a rebuild of the
    // caches and applyRows an entity can be in the set and still have no row, which also gives -1.
    if (!entity || !m_cachedSet.contains(entity))
        return -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).entity == entity)
            return int(i);
    }
    return -1;
}

void QKListBasedModuleTableViewDataSource::tableViewSelectionDidChange()
{
    handleTableViewSelectionChange();
}

void QKListBasedModuleTableViewDataSource::handleTableViewSelectionChange()
{
    if (!m_module)
        return;
    // Whoever called applyRows reports the final selection afterwards.
    if (m_applyingRows)
        return;
    QKObject *entity = nullptr;
    if (m_tableView && m_tableView->selectionModel()) {
        const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
        if (!selected.isEmpty())
            entity = objectValue(selected.first().row());
    }
    // A group row under the selection (rows moved beneath it) counts as no selection.
    if (QKObjectController *controller = m_module->objectController())
        controller->setContent(entity);
    // Told last, so the controller already holds the new entity when the module reacts. A null
    // entity reports an empty selection.
    m_module->didSelectEntity(entity);
}

bool QKListBasedModuleTableViewDataSource::shouldSelectRow(int row) const
{
    // Tested before the commit, so a click on a year does not commit anything.
    if (isGroupRow(row))
        return false;
    QKObjectController *controller = m_module ? m_module->objectController() : nullptr;
    // The commit is part of the question: if the controller refuses it, the selection stays on the
    // entity being edited. Without a controller there is nothing to hold it back.
    return !controller || controller->commitEditing();
}

int QKListBasedModuleTableViewDataSource::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QKListBasedModuleTableViewDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant QKListBasedModuleTableViewDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (!row.entity) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(row.year);
        case Qt::SizeHintRole:
            // The same height as in applyGroupRowHeights; the two have to change together.
            return QSize(0, 18);
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            // In pixels, as the row's height is: it must fit at any screen resolution.
            font.setPixelSize(13);
            return font;
        }
        case Qt::ForegroundRole:
            return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
        case IsGroupRowRole:
            return true;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return row.entity->title();
    case SubtitleRole:
        return row.entity->subtitle();
    case StateRole:
        return row.entity->state();
    case ObjectRole:
        // Stored as a QObject pointer, so readers must ask the variant for that type and cast from
        // there.
        return QVariant::fromValue<QObject *>(row.entity);
    case IsGroupRowRole:
        return false;
    case Qt::SizeHintRole:
        return QSize(0, 34);
    case Qt::BackgroundRole:
        if (const auto *invoice = qobject_cast<const QKInvoice *>(row.entity)) {
            const QDate date = invoice->baseDate();
            if (date.isValid()) {
                // The shades 0 to 11 become grey levels from 0 to about 0.92; February, with 6,
                // gives 0.5. The low alpha keeps it a tint.
                const float white = float(monthShade(date.month())) / 12.0f;
                return QColor::fromRgbF(white, white, white, 0.3f);
            }
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags QKListBasedModuleTableViewDataSource::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Enabled but not selectable, so a year is drawn as usual and cannot carry the selection.
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant QKListBasedModuleTableViewDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles given through setHeaderData win; other sections get the base class's default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_headerTitles.contains(section))
        return m_headerTitles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QKListBasedModuleTableViewDataSource::setHeaderData(
    int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Display and edit role share one stored title per section.
    m_headerTitles.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool QKListBasedModuleTableViewDataSource::insertEntities(const QList<QKObject *> &entities)
{
    // False means the entities could not be placed. All checks run before the first change, so
    // caches and rows are then untouched. A module that switched between flat and year-based needs
    // a full rebuild.
    if (!m_module || !m_rebuilt || m_yearBased != m_module->isYearBased())
        return false;
    const QList<QKObject *> all = m_module->allItems();
    const QSet<const QKObject *> listed(all.cbegin(), all.cend());
    std::optional<QKPredicate> predicate;
    if (const std::optional<QString> searchString = m_module->searchString()) {
        predicate = m_module->customSearchPredicate(*searchString);
        if (!predicate)
            predicate = QKObject::predicate(*searchString, m_module->account()->managedObjectContext());
    }
    QList<std::pair<QKObject *, int>> placed;
    for (QKObject *entity : entities) {
        if (!listed.contains(entity))
            return false;
        int year = 0;
        if (m_yearBased) {
            auto *yearBased = qobject_cast<QKYearBasedObject *>(entity);
            if (!yearBased)
                return false;
            year = yearBased->year();
        }
        placed.append({entity, year});
    }

    const bool keepOrder = m_module->doesNotRevertItemsArray();
    for (const auto &[entity, year] : std::as_const(placed)) {
        // Entities already listed or hidden by the search are passed over, and this still counts
        // as success.
        if (m_cachedSet.contains(entity) || (predicate && !(*predicate)(entity)))
            continue;
        // The new entity is the last of allItems: among equals a reversed list shows it first,
        // an unreversed one last.
        QList<QKObject *> &section = m_cachedItems[year];
        // A reversed year section runs downwards: in 9, 7, 5 a new 7 gets position 1, ahead of its
        // equal, which is where a full rebuild would put it.
        const bool descending = m_yearBased && !keepOrder;
        qsizetype position = 0;
        // A flat list runs upwards in both cases and only the place among equals differs: a new A
        // beside A, A goes to 0 in a reversed list and to 2 in an unreversed one.
        if (!m_yearBased) {
            auto it = keepOrder ? std::upper_bound(section.begin(), section.end(), entity, m_sortingClosure)
                                : std::lower_bound(section.begin(), section.end(), entity, m_sortingClosure);
            position = it - section.begin();
        } else if (descending) {
            // Descending: the first place whose item does not come after the entity.
            auto it = std::partition_point(
                section.begin(), section.end(), [&](QKObject *item) { return m_sortingClosure(entity, item); });
            position = it - section.begin();
        } else {
            auto it = std::upper_bound(section.begin(), section.end(), entity, m_sortingClosure);
            position = it - section.begin();
        }

        // The row of that place: past the earlier sections (and their group rows).
        int row = 0;
        if (m_yearBased) {
            qsizetype yearIndex = 0;
            while (yearIndex < m_years.size() && m_years.at(yearIndex) > year) {
                // The 1 is the group row. With two items in 2024, a first place in 2023 gives 3
                // for the group row and 4 for the entity.
                row += 1 + int(m_cachedItems.value(m_years.at(yearIndex)).size());
                ++yearIndex;
            }
            // A year not listed yet gets its group row first, as an insertion of its own, at the
            // index that keeps the years descending.
            if (yearIndex == m_years.size() || m_years.at(yearIndex) != year) {
                m_years.insert(yearIndex, year);
                beginInsertRows(QModelIndex(), row, row);
                m_rows.insert(row, Row {nullptr, year});
                endInsertRows();
                // The new section is still empty here, so the sums over m_cachedItems agree with
                // m_rows.
                applyGroupRowHeights();
            }
            row += 1;
        }
        row += int(position);
        section.insert(position, entity);
        m_cachedSet.insert(entity);
        // rowCount reads m_rows, so that is the list that must change between the begin and end
        // calls; the caches may change before.
        beginInsertRows(QModelIndex(), row, row);
        m_rows.insert(row, Row {entity, year});
        endInsertRows();
    }
    // An arrangement remembered before an entity arrived has a source list without it, so
    // recreateItemsMapping will not reuse it.
    return true;
}

void QKListBasedModuleTableViewDataSource::applyGroupRowHeights()
{
    if (!m_tableView || !m_yearBased)
        return;
    QHeaderView *header = m_tableView->verticalHeader();
    int row = 0;
    for (int year : std::as_const(m_years)) {
        // Walks from one group row to the next by section size. The header may have fewer sections
        // than there are rows, hence the test.
        if (row < header->count())
            header->resizeSection(row, 18);
        row += 1 + int(m_cachedItems.value(year).size());
    }
}

void QKListBasedModuleTableViewDataSource::entitiesDidChange(const QList<QKObject *> &entities)
{
    if (m_rows.isEmpty())
        return;
    QList<QKObject *> listed;
    bool others = false;
    for (QKObject *entity : entities) {
        // Listed entities can be signalled by row; the rest have no row, so for them the visible
        // part is only repainted.
        if (m_cachedSet.contains(entity))
            listed.append(entity);
        else
            others = true;
    }
    if (others)
        repaintVisibleRows();
    if (listed.isEmpty())
        return;
    // A few rows are found one by one; many changes at once repaint the whole list.
    if (listed.size() > 16) {
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
        return;
    }
    // Rows are announced where they stand: a changed title neither moves its row nor applies the
    // search again, which takes a reload.
    for (QKObject *entity : std::as_const(listed)) {
        const int row = rowOfEntity(entity);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void QKListBasedModuleTableViewDataSource::repaintVisibleRows()
{
    if (m_tableView)
        m_tableView->viewport()->update();
}
