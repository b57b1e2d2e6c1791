#pragma once

#include "FimboCore/store/QKAttributeDescription.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QKEntityDescription;
class QKManagedObjectContext;
class QKStoreLock;
class QKManagedObjectModel;
class QKObject;
class QKRelationshipDescription;

// The SQLite file of a context. One table per entity hierarchy ("id", "entity" naming the
// concrete entity, a column per attribute of any entity in it, "<relationship>_id" foreign
// keys for to-one relationships and "<relationship>_index" positions for the owned side of
// ordered to-many ones); a metadata table keeps the model version. Rollback journal,
// synchronous=FULL, foreign keys enforced at commit.
//
// An existing file is checked whole before anything is written to it (its header, SQLite's
// quick check, the schema, every row's entity and every reference); only a store that passes
// is migrated, so a refused one is left byte for byte as it was.
//
// Identifiers in SQL come from the model only; every value is bound as a parameter.
class QKSQLiteStore
{
public:
    enum class Access { ReadWrite, ReadOnly };
    using Check = std::function<QKError(QKManagedObjectContext *)>;

    // Opens (ReadWrite: creating a missing file) and checks the file, not its rows: load()
    // checks those and migrateIfNeeded() then brings an older store up to date.
    static QKResult<std::unique_ptr<QKSQLiteStore>> open(
        const QString &path, const QKManagedObjectModel *model, Access access = Access::ReadWrite);
    // Every check an open makes, `check` on the loaded objects included (a store of an older
    // version passes: the open would migrate it), writing nothing: no journal, no migration.
    // A store left with an interrupted save is checked on a copy, as the open would see it.
    static QKError verify(const QString &path, const QKManagedObjectModel *model, const Check &check = {});
    // True when an interrupted save left a journal that SQLite rolls back on the next read.
    static bool hasHotJournal(const QString &path);
    ~QKSQLiteStore();
    QKSQLiteStore(const QKSQLiteStore &) = delete;
    QKSQLiteStore &operator=(const QKSQLiteStore &) = delete;

    const QString &path() const { return m_path; }
    qint64 nextObjectID() const { return m_nextObjectID; }
    // True when open() made the file.
    bool isNew() const { return m_createdNow; }

    // Loads every object into the context. A row naming a damaged entity, an object ID used
    // twice and a reference to a missing object or one of the wrong kind refuse the store;
    // rows of entities this version does not know stay in the file, unloaded.
    QKError load(QKManagedObjectContext *context);
    // Adds, in one transaction, what an older store lacks; call after load() and every other
    // check passed.
    QKError migrateIfNeeded();
    // Writes the context's changes in one transaction.
    QKError save(QKManagedObjectContext *context);

    static const int storeFormat = 1;

private:
    struct Column
    {
        enum Kind { Attribute, ToOne, Position };
        QByteArray name;
        Kind kind;
        QKAttributeType type = QKAttributeType::Int64;
        const QKAttributeDescription *attribute = nullptr;
        const QKRelationshipDescription *relationship = nullptr;
        bool exists = false;
    };
    struct EntityColumns
    {
        std::vector<int> attributeColumns; // by attribute slot
        std::vector<int> toOneColumns; // by relationship slot, -1 for to-many
        std::vector<int> positionColumns; // by relationship slot, -1 when none
        std::vector<int> insertColumns;
        sqlite3_stmt *insert = nullptr;
        // The "entity" column's value, bound to every insert.
        QByteArray entityName;
    };
    struct Table
    {
        const QKEntityDescription *root = nullptr;
        QByteArray name;
        bool exists = false;
        std::vector<Column> columns;
        QHash<QByteArray, int> columnIndex;
        QHash<const QKEntityDescription *, EntityColumns> entities;
        sqlite3_stmt *remove = nullptr;
    };
    // Per concrete entity of a table being loaded: for each selected column, the attribute or
    // relationship slot it fills.
    struct EntityLoadPlan
    {
        std::vector<std::pair<int, const QKAttributeDescription *>> attributes; // result column, attribute
        std::vector<std::pair<int, int>> toOnes; // result column, slot
        std::vector<std::pair<int, int>> positions; // result column, slot
        std::vector<const QKAttributeDescription *> missing; // columns still to add
    };
    struct TableLoadPlan
    {
        QHash<QByteArray, const QKEntityDescription *> entitiesByName;
        QHash<const QKEntityDescription *, EntityLoadPlan> entities;
    };
    // A to-one reference read from a row, set once every row is read.
    struct Reference
    {
        QKObject *object;
        const QKRelationshipDescription *relationship;
        int slot;
        qint64 targetID;
        qint64 position;
    };
    // What a load gathers over every table before it links the objects.
    struct LoadState
    {
        std::vector<Reference> references;
        qint64 maximumID = 0;
        // Rows of entities this version does not know: kept in the file, their IDs taken.
        QSet<qint64> keptIDs;
        QSet<QByteArray> unknownEntities;
    };
    // Per owned object whose place in a changed list differs from the stored one: the slot of
    // its to-one side and its new position there.
    using Positions = QHash<QKObject *, QList<std::pair<int, qint64>>>;

    QKSQLiteStore(const QString &path, const QKManagedObjectModel *model);

    void buildTables();
    QKError openFile(bool create);
    QKError createSchema();
    QKError quickCheck();
    QKError readSchema();
    QKError damaged(const QString &detail) const;
    QString columnDefinition(const Table &table, const Column &column) const;
    QStringList indexStatements(const Table &table) const;
    bool isTableEmpty(const Table &table);

    QKError execute(const char *sql);
    QKError execute(const QByteArray &sql) { return execute(sql.constData()); }
    QKResult<sqlite3_stmt *> prepare(const QByteArray &sql);
    QKResult<sqlite3_stmt *> cachedStatement(const QByteArray &sql);
    QKError sqliteError(int code, int errorCode, const QString &description) const;
    QKError stepToEnd(sqlite3_stmt *statement, int errorCode, const QString &description);

    Table &tableOf(const QKEntityDescription *entity);

    // Loading, table by table, then linking what the rows refer to.
    QKError loadTable(QKManagedObjectContext *context, const Table &table, LoadState &state);
    static QByteArray selectStatement(const Table &table, std::vector<int> &selected);
    static TableLoadPlan loadPlan(const Table &table, const std::vector<int> &selected);
    QKError loadRows(QKManagedObjectContext *context, const Table &table, sqlite3_stmt *statement, TableLoadPlan &plan,
        LoadState &state, int &rc) const;
    QKError noteUnknownEntity(const Table &table, const QByteArray &name, qint64 id, LoadState &state) const;
    QKError loadObject(QKManagedObjectContext *context, sqlite3_stmt *statement, const QKEntityDescription *entity,
        const EntityLoadPlan &plan, qint64 id, LoadState &state) const;
    QKError linkReferences(QKManagedObjectContext *context, const LoadState &state) const;

    // Saving: the steps of one transaction, then what the saved rows now hold.
    static Positions changedPositions(QKManagedObjectContext *context, const QList<QKObject *> &inserted);
    QKError deleteRows(QKManagedObjectContext *context);
    QKError dropIndexesForBulkInsert(const QList<QKObject *> &inserted, QList<Table *> &rebuiltIndexes);
    QKError writeObjects(
        QKManagedObjectContext *context, const QList<QKObject *> &inserted, const Positions &positions);
    QKError rebuildIndexes(const QList<Table *> &tables);
    QKError writeNextObjectID(qint64 nextObjectID);
    static void rememberPositions(QKManagedObjectContext *context, const Positions &positions);

    QKError writeObject(QKObject *object, bool insert, const Positions &positions);
    static std::vector<int> changedColumns(
        QKObject *object, const EntityColumns &columns, const QList<std::pair<int, qint64>> &newPositions);
    QKResult<sqlite3_stmt *> prepareInsert(const Table &table, EntityColumns &columns);
    QKResult<sqlite3_stmt *> updateStatement(const Table &table, const std::vector<int> &written);
    static int bindRow(sqlite3_stmt *statement, QKObject *object, bool insert, const Table &table,
        EntityColumns &columns, const std::vector<int> &written, const QList<std::pair<int, qint64>> &newPositions);

    QString m_path;
    const QKManagedObjectModel *m_model;
    sqlite3 *m_db = nullptr;
    std::vector<Table> m_tables;
    QHash<const QKEntityDescription *, int> m_tableOfEntity;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    int m_storedModelVersion = 0;
    bool m_createdNow = false;
    bool m_readOnly = false;
    qint64 m_nextObjectID = 1;
    // Held while the store is open for writing.
    std::shared_ptr<QKStoreLock> m_lock;
};
