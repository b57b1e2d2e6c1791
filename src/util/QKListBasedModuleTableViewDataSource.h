#pragma once

#include "FimboCore/store/QKPredicate.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>

class QKListBasedModule;
class QKManagedObjectContext;
class QKObject;
class QTableView;

// The table model of a list module: the module's entities, filtered by its search, sorted, as
// one flat list or grouped by year (newest first, a group row per year); keeps the module's
// object controller on the selected entity and commits its edits before the user moves on.
class QKListBasedModuleTableViewDataSource : public QAbstractTableModel
{
    Q_OBJECT

public:
    using SortingClosure = std::function<bool(const QKObject *, const QKObject *)>;
    enum Role { ObjectRole = Qt::UserRole + 1, SubtitleRole, StateRole, IsGroupRowRole };

    QKListBasedModuleTableViewDataSource(QKListBasedModule *module, QTableView *tableView);
    ~QKListBasedModuleTableViewDataSource() override;

    // Sets itself as the table's model and its selection model.
    void installInTableView();

    void reload();
    // Rebuilds and selects `item`; with none the first item (of the newest year).
    void refreshAndSelectItem(QKObject *item);
    bool selectItem(QKObject *item);
    // The flat list in table order; asking it of a year-based list is a programming error.
    QList<QKObject *> items() const;
    QList<QKObject *> itemsForYear(int year) const;
    bool containsCachedEntity(const QKObject *entity) const;
    // Places entities that joined the module's list into the cache and the table without a
    // rebuild, where the ordering puts them; false (nothing changed) when one of them is not
    // listed by the module, so the caller rebuilds instead.
    bool insertEntities(const QList<QKObject *> &entities);
    // Repaints the rows of changed entities (their title, subtitle or state), without a rebuild;
    // a change of anything else (a contact, a payment) repaints the rows on screen, since they
    // may show it.
    void entitiesDidChange(const QList<QKObject *> &entities);
    void repaintVisibleRows();

    // The default orders by title (QKTitleOrder).
    SortingClosure sortingClosure() const { return m_sortingClosure; }
    void setSortingClosure(SortingClosure closure);

    // The entity of a row, none for a group row.
    QKObject *objectValue(int row) const;
    bool isGroupRow(int row) const;

    void tableViewSelectionDidChange();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

private:
    // Whether the user may move the selection to `row`: never a group row, and only once the
    // object controller committed its pending edits.
    bool shouldSelectRow(int row) const;
    // Before the program changes the selection, what the user is still typing reaches the
    // entity; the change cannot be refused, so a field that cannot commit stays marked.
    void commitPendingEdits();
    int rowOfEntity(const QKObject *entity) const;

    struct Row
    {
        QKObject *entity = nullptr; // none for a group row
        int year = 0;
        bool operator==(const Row &other) const { return entity == other.entity && year == other.year; }
    };

    bool recreateItemsMapping();
    // A search's rows from the whole list as arranged last, which still holds.
    void narrowWholeArrangement(const QKPredicate &predicate, bool yearBased);
    void sortItems(QList<QKObject *> &objects) const;
    void rememberWholeArrangement(
        bool filtered, bool keepOrder, const QList<QKObject *> &source, QKManagedObjectContext *context);
    QList<Row> rowsFromCachedItems() const;
    void applyRows(QList<Row> rows);
    void applyRowsInPlaceOrReset(QList<Row> rows);
    // Group rows are lower than entity rows; the table's rows are fixed-height otherwise, as
    // measuring every row of a long list would cost more than the rebuild itself.
    void applyGroupRowHeights();
    void handleTableViewSelectionChange();
    void selectRowProgrammatically(int row);

    // The unfiltered list as arranged last, with what it was made from.
    struct Arrangement
    {
        bool valid = false;
        quint64 changeCount = 0;
        bool yearBased = false;
        bool keepOrder = false;
        QList<QKObject *> source;
        QHash<int, QList<QKObject *>> items;
        QList<int> years;
    };
    Arrangement m_wholeArrangement;

    QHash<int, QList<QKObject *>> m_cachedItems;
    QSet<const QKObject *> m_cachedSet;
    QList<int> m_years;
    QList<Row> m_rows;
    bool m_rebuilt = false;
    bool m_yearBased = false;
    bool m_defaultSorting = true;
    bool m_programmaticSelection = false;
    // While rows are placed or removed the view reports selection changes of rows that are
    // about to go; the module hears only the outcome, afterwards.
    bool m_applyingRows = false;
    QHash<int, QVariant> m_headerTitles;
    QPointer<QKListBasedModule> m_module;
    SortingClosure m_sortingClosure;
    QPointer<QTableView> m_tableView;

    friend class QKListBasedModuleSelectionModel;
};
