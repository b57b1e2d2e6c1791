#pragma once

#include "FimboCore/store/QKChangeSet.h"
#include "FimboCore/store/QKPredicate.h"
#include "FimboCore/store/QKUndoManager.h"
#include "QKCore/QKError.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QKAccount;
class QKEntityDescription;
class QKManagedObjectModel;
class QKObject;
class QKRelationshipDescription;
class QKSQLiteStore;

// The account's object graph: every object of the store loaded, changes tracked until save,
// delete rules applied, objects-did-change posted once per event-loop turn.
//
// Objects belong to the context. A deleted object stays alive (and restorable by rollback)
// until the next save; objects that leave the context are destroyed later in the event loop,
// so a view holding one until its next reload never touches freed memory.
//
// All calls are made on the main thread.
class QKManagedObjectContext : public QObject
{
    Q_OBJECT

public:
    static const QString ObjectsDidChangeNotification; // "QKManagedObjectContextObjectsDidChangeNotification"
    static const QString DidSaveNotification; // "QKManagedObjectContextDidSaveNotification"
    // userInfo keys of both notifications: QVariantList of QObject* (QKObject).
    static const QString InsertedObjectsKey; // "inserted"
    static const QString UpdatedObjectsKey; // "updated"
    static const QString DeletedObjectsKey; // "deleted"
    static const QString ErrorDomain; // "QKPersistentStoreErrorDomain"

    enum ErrorCode {
        NotAStoreError = 1, // the file is not a store of ours
        DamagedStoreError = 2, // truncated or corrupted
        NewerStoreError = 3, // written by a newer version of the program
        CannotOpenStoreError = 4, // permissions, missing folder, locked
        SaveFailedError = 5, // disk full, read-only folder, I/O
        ValidationError = 6, // a required relationship is not set
        DeleteDeniedError = 7, // a deny rule refused a delete
        InvalidDictionaryError = 8,
        NoStoreError = 9,
    };

    // `model` must be finished and outlive the context.
    explicit QKManagedObjectContext(const QKManagedObjectModel *model, QObject *parent = nullptr);
    ~QKManagedObjectContext() override;

    const QKManagedObjectModel *model() const { return m_model; }

    // Opens the store file (creating it when missing), loads every object and migrates a store
    // of an older model version. A file that is not a store, a damaged one, one of a newer
    // version or one that `check` refuses (called on the loaded objects) is refused with the
    // error and left byte for byte as it is: every check runs before anything is written.
    // Call once, on an empty context.
    QKError openStore(const QString &path, const std::function<QKError(QKManagedObjectContext *)> &check = {});
    bool hasStore() const { return m_store != nullptr; }
    QString storePath() const;

    // The model's root object (the account); set by the model after opening or creating.
    template <typename Account> void setRootObject(Account *account)
    {
        m_rootObject = account;
        m_account = account;
    }
    QKObject *rootObject() const { return m_rootObject; }
    QKAccount *account() const { return m_account; }

    template <typename T> T *insertNewObject()
    {
        T *object = new T(this);
        object->awakeFromInsert();
        return object;
    }
    QKObject *insertNewObject(const QString &entityName);

    // Deletes the object and, through cascading relationships, what it owns; nullifies the
    // references to them. A deny rule that still reaches an object refuses the whole delete:
    // the answer is the error and nothing changed.
    QKError deleteObject(QKObject *object);
    // The same for several objects at once, at the cost of one delete.
    QKError deleteObjects(const QList<QKObject *> &objects);

    // The context's undo history, made on first use: from then on every change is recorded
    // (see QKUndoManager). The account document's undo manager is this one.
    QKUndoManager *undoManager();
    bool hasUndoManager() const { return m_undoManager != nullptr; }

    bool hasChanges() const;
    // Grows with every change made in the context (an insert, a delete, a stored value, an
    // undo), at once rather than when the change is announced: equal counts mean nothing
    // changed in between.
    quint64 changeCount() const { return m_changeCount; }
    // Changes since the last save, in object-ID order.
    QList<QKObject *> insertedObjects() const;
    QList<QKObject *> updatedObjects() const;
    QList<QKObject *> deletedObjects() const;

    // Writes every change in one transaction. On failure the answer is the error, the store
    // file stays as it was and every change stays in memory to save again.
    QKError save();
    // Forgets every change since the last save: values and relationships restored, deleted
    // objects back, inserted ones gone.
    void rollback();
    // Posts the pending objects-did-change notification now instead of at the end of the turn.
    void processPendingChanges();
    // One context per store: nothing to merge.
    void refreshObject(QKObject *object, bool mergeChanges);
    void performBlockAndWait(const std::function<void()> &block) { block(); }

    // Objects not deleted, in object-ID order (creation order).
    QList<QKObject *> fetchObjects(
        const QKEntityDescription *entity, const QKPredicate &predicate = {}, bool includeSubentities = true) const;
    QList<QKObject *> fetchObjects(
        const QString &entityName, const QKPredicate &predicate = {}, bool includeSubentities = true) const;
    template <typename T> QList<T *> fetchObjects(const QKPredicate &predicate = {}) const
    {
        QList<T *> result;
        const QList<QKObject *> objects = fetchObjects(entityForClass(&T::staticMetaObject), predicate);
        result.reserve(objects.size());
        for (QKObject *object : objects)
            result.append(static_cast<T *>(object));
        return result;
    }
    int countObjects(const QKEntityDescription *entity, bool includeSubentities = true) const;
    QKObject *objectWithID(qint64 objectID) const;
    const QKEntityDescription *entityForClass(const QMetaObject *metaObject) const;

signals:
    void objectsDidChange(const QKChangeSet &changes);
    void didSave(const QKChangeSet &changes);

private:
    // The object base reports its construction, destruction and changes through the hooks
    // below; the context changes the object only through its public interface.
    friend class QKObject;
    friend class QKSQLiteStore;
    friend class QKChangeGuard;
    friend class QKUndoManager;

    struct LogEntry
    {
        enum Kind : quint8 { Insert, Delete, Undelete, Attribute, ToOne, ToManyInsert, ToManyRemove };
        LogEntry(Kind kind, QKObject *object)
            : kind(kind)
            , object(object)
        { }
        Kind kind;
        bool firstChange = false;
        QKObject *object = nullptr;
        int slot = -1;
        int index = -1;
        QKObject *other = nullptr;
        QVariant oldValue;
    };

    // Object life cycle.
    void objectConstructed(QKObject *object);
    void objectDestroyed(QKObject *object);
    const QKEntityDescription *resolveEntity(const QKObject *object) const;
    void classifyNewObjects() const;
    void addToEntityIndex(QKObject *object) const;
    void removeFromEntityIndex(QKObject *object);
    void discardObject(QKObject *object);
    void retireObject(QKObject *object);
    void discardAllObjects();
    void flushGraveyard();
    QKObject *newLoadedObject(const QKEntityDescription *entity, qint64 objectID);

    // Change recording.
    bool recordsChangesOf(const QKObject *object) const;
    bool hasUpdated(const QKObject *object) const { return m_updated.contains(const_cast<QKObject *>(object)); }
    void markChanged(QKObject *object, bool relationship, int slot, LogEntry *entry);
    void notePending(QKObject *object);
    void scheduleProcessing();
    void attributeChanged(QKObject *object, const char *key, const QVariant *oldValue);

    // The graph: every change of a relationship member goes through these.
    void setToOne(QKObject *object, const QKRelationshipDescription *relationship, QKObject *target);
    void insertIntoToMany(
        QKObject *object, const QKRelationshipDescription *relationship, QKObject *element, int index);
    void removeFromToMany(QKObject *object, const QKRelationshipDescription *relationship, QKObject *element);
    void moveInToMany(QKObject *object, const QKRelationshipDescription *relationship, int from, int to);
    void primitiveSetToOne(QKObject *object, const QKRelationshipDescription *relationship, QKObject *target);
    void primitiveInsert(QKObject *object, const QKRelationshipDescription *relationship, int index, QKObject *element);
    void primitiveRemoveAt(QKObject *object, const QKRelationshipDescription *relationship, int index);
    bool acceptsTarget(const QKRelationshipDescription *relationship, const QKObject *target) const;
    void notifyRelationship(QKObject *object, const QKRelationshipDescription *relationship);

    // The steps of a delete: what it reaches, whether a deny rule refuses it, cutting it loose.
    QKError collectObjectsToDelete(
        const QList<QKObject *> &objects, QList<QKObject *> &closure, QSet<QKObject *> &inClosure) const;
    static void addOwnedObjects(QList<QKObject *> &closure, QSet<QKObject *> &inClosure);
    static QKError checkDenyRules(const QList<QKObject *> &closure, const QSet<QKObject *> &inClosure);
    void detachObjects(const QList<QKObject *> &closure, const QSet<QKObject *> &inClosure);

    // The undo history: what it records, and its steps put back through the recording paths
    // (so that putting one back records its opposite).
    bool recordsUndoOf(const QKObject *object) const;
    bool wantsOldValueOf(const QKObject *object) const { return recordsChangesOf(object) || recordsUndoOf(object); }
    void recordUndo(QKUndoManager::Record &&record);
    void applyInverse(const QKUndoManager::Record &record);
    void setAttributeRecorded(QKObject *object, int slot, const QVariant &value);
    void markDeleted(QKObject *object);
    void objectReturns(QKObject *object);
    void addToEntityIndexSorted(QKObject *object);
    void undoReleased(QKObject *object);
    bool hasOpenChangeGroups() const { return !m_groupMarks.empty(); }

    // Undo of the change log, to a guard's mark or (rollback) to the last save.
    void undoTo(size_t mark);
    void undoDelete(const LogEntry &entry);
    void undoUndelete(const LogEntry &entry);
    size_t beginChangeGroup();
    void endChangeGroup(size_t mark, bool keepChanges);

    QKError validateForSave() const;
    void finishSave();
    static QKChangeSet changeSetFor(
        const QSet<QKObject *> &inserted, const QSet<QKObject *> &updated, const QSet<QKObject *> &deleted);

    const QKManagedObjectModel *m_model;
    std::unique_ptr<QKSQLiteStore> m_store;
    QKObject *m_rootObject = nullptr;
    QKAccount *m_account = nullptr;

    QHash<qint64, QKObject *> m_objectsByID;
    // Per concrete entity, in object-ID order; removed objects leave a null until compacted.
    mutable QHash<const QKEntityDescription *, std::vector<std::pair<qint64, QKObject *>>> m_objectsByEntity;
    QHash<const QKEntityDescription *, qsizetype> m_indexHoles;
    // Objects that left the context, destroyed after the next objects-did-change.
    std::vector<QKObject *> m_graveyard;
    mutable std::vector<QKObject *> m_unclassified;
    qint64 m_nextObjectID = 1;

    QSet<QKObject *> m_inserted;
    QSet<QKObject *> m_updated;
    QSet<QKObject *> m_deleted; // deleted objects the store has
    QSet<QKObject *> m_deletedInserted; // deleted before they were ever saved

    std::vector<LogEntry> m_log;
    std::vector<size_t> m_groupMarks;
    // The undo history's length of open step at each change group's start.
    std::vector<size_t> m_groupUndoMarks;
    std::unique_ptr<QKUndoManager> m_undoManager;
    // Objects out of the context that the undo history can still bring back.
    QSet<QKObject *> m_limbo;
    bool m_undoing = false;
    bool m_loading = false;
    bool m_expectLoadedObject = false;

    QSet<QKObject *> m_pendingInserted;
    QSet<QKObject *> m_pendingUpdated;
    QSet<QKObject *> m_pendingDeleted;
    bool m_processingScheduled = false;
    quint64 m_changeCount = 0;
};
