/*
 * Holds the stored objects of one account in memory and tracks their changes until a save or
 * rollback. An edit can land in three places: the inserted, updated and deleted sets, which say
 * what is unsaved; the change log, which undoTo reads backwards; and the undo manager's records,
 * which applyInverse turns around. Separate pending sets collect what listeners must hear,
 * delivered by a queued processPendingChanges. New objects get their entity from
 * classifyNewObjects, so it runs before work that needs the entity or its index. Removed objects
 * wait in a graveyard, or in limbo while the undo history names them.
 */
#include "FimboCore/store/QKManagedObjectContext.h"

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKObject.h"
#include "FimboCore/store/QKObjectStoreState.h"
#include "FimboCore/store/QKSQLiteStore.h"
#include "QKCore/Localized.h"
#include "QKCore/QKFatalError.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKNotificationCenter.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

const QString QKManagedObjectContext::ObjectsDidChangeNotification
    = QStringLiteral("QKManagedObjectContextObjectsDidChangeNotification");
const QString QKManagedObjectContext::DidSaveNotification = QStringLiteral("QKManagedObjectContextDidSaveNotification");
const QString QKManagedObjectContext::InsertedObjectsKey = QStringLiteral("inserted");
const QString QKManagedObjectContext::UpdatedObjectsKey = QStringLiteral("updated");
const QString QKManagedObjectContext::DeletedObjectsKey = QStringLiteral("deleted");
const QString QKManagedObjectContext::ErrorDomain = QStringLiteral("QKPersistentStoreErrorDomain");

namespace {

using Lifecycle = QKObjectStoreState::Lifecycle;

// The result is in ascending ID order whatever order the hash set has: IDs 7, 2 and 5 come out as
// 2, 5, 7. Change sets and the public lists of changed objects get their order from here.
QList<QKObject *> sortedByID(const QSet<QKObject *> &objects)
{
    // Sorted with their IDs beside them: a comparison that read each object would wait on memory
    // scattered over the whole heap once the set is large.
    std::vector<std::pair<qint64, QKObject *>> keyed;
    keyed.reserve(size_t(objects.size()));
    for (QKObject *object : objects)
        keyed.emplace_back(object->objectID(), object);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QKObject *> list;
    list.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        list.append(entry.second);
    return list;
}

// What one relationship of an object points to: its list, or its target (null when none).
QList<QKObject *> targetsOf(QKObject *object, const QKRelationshipDescription *relationship)
{
    // A to-one without a target gives a list holding one null, not an empty list, so callers test
    // each element before using it.
    return relationship->isToMany() ? relationship->toMany().objects(object)
                                    : QList<QKObject *> {relationship->toOne().target(object)};
}

} // namespace

QKManagedObjectContext::QKManagedObjectContext(const QKManagedObjectModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    if (!model || !model->isFinished())
        QK_FATAL(QStringLiteral("A context needs a finished model"));
}

QKManagedObjectContext::~QKManagedObjectContext()
{
    // The manager goes first, with its way back to the context cut, so it cannot call into a
    // context that is being torn down. Objects in limbo are no longer in the ID table, so
    // discardAllObjects does not find them; they are moved to the graveyard by hand or they would
    // leak.
    if (m_undoManager) {
        m_undoManager->m_context = nullptr;
        m_undoManager.reset();
    }
    discardAllObjects();
    for (QKObject *object : std::as_const(m_limbo))
        m_graveyard.push_back(object);
    m_limbo.clear();
    flushGraveyard();
}

QKUndoManager *QKManagedObjectContext::undoManager()
{
    // Created on first use. Until then the pointer is null and recordsUndoOf answers no, so a
    // context whose undo manager nobody asked for keeps no history.
    if (!m_undoManager)
        m_undoManager.reset(new QKUndoManager(this));
    return m_undoManager.get();
}

QString QKManagedObjectContext::storePath() const
{
    return m_store ? m_store->path() : QString();
}

QKError QKManagedObjectContext::openStore(
    const QString &path, const std::function<QKError(QKManagedObjectContext *)> &check)
{
    if (m_store)
        return QKError(ErrorDomain, CannotOpenStoreError, Localized("The account cannot be opened."),
            Localized("A store is already open."));
    // Reading a store left by an interrupted save rolls that save back in place; a copy shows
    // first whether what remains would open.
    if (QKSQLiteStore::hasHotJournal(path)) {
        if (QKError error = QKSQLiteStore::verify(path, m_model, check))
            return error;
    }
    // The store stays in a local until loading, check and migration have all succeeded. A failure
    // therefore leaves m_store null, and openStore can be called again.
    QKResult<std::unique_ptr<QKSQLiteStore>> store = QKSQLiteStore::open(path, m_model);
    if (!store)
        return store.error();
    // While this flag is set, changes are neither logged, recorded for undo nor announced, so a
    // freshly loaded graph starts out clean. It is lowered before the check runs, so anything the
    // check changes is tracked like a normal edit.
    m_loading = true;
    QKError error = store.value()->load(this);
    m_loading = false;
    if (!error && check)
        error = check(this);
    // Migration comes after the check, so a store whose contents failed to load or were refused is
    // not migrated.
    if (!error)
        error = store.value()->migrateIfNeeded();
    if (error) {
        discardAllObjects();
        // The store object is released before its files are removed, so they are not deleted from
        // under an open store. A store that existed before this call keeps its file.
        if (store.value()->isNew()) {
            // Nothing of a store made just now is worth keeping.
            store.value().reset();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        return error;
    }
    // Takes the higher of the two counters, so an ID the store has already given out is not used
    // again, even if the object that had it is gone and was not loaded.
    m_nextObjectID = std::max(m_nextObjectID, store.value()->nextObjectID());
    m_store = std::move(store.value());
    return {};
}

// --- Object life cycle ---

void QKManagedObjectContext::objectConstructed(QKObject *object)
{
    // One half of a handshake with newLoadedObject, which raises the flag just before
    // constructing. The object then only gets the Loading state here; its ID and entity are filled
    // in afterwards by becomeLoaded, and it enters neither the log nor the inserted set.
    if (m_expectLoadedObject) {
        m_expectLoadedObject = false;
        object->storeState().setLifecycle(Lifecycle::Loading);
        return;
    }
    // The log size passed here is the index that the object's own Insert entry gets a few lines
    // below. With 7 entries in the log the object notes 7, so a group begun at mark 7 counts it as
    // created inside the group, while one begun at mark 8 counts it as older.
    object->storeState().becomeInserted(m_nextObjectID++, m_log.size());
    m_objectsByID.insert(object->objectID(), object);
    // The constructor of the base class is still running, so the final class cannot be read yet.
    // The object waits here until classifyNewObjects looks it up.
    m_unclassified.push_back(object);
    m_inserted.insert(object);
    LogEntry entry(LogEntry::Insert, object);
    m_log.push_back(std::move(entry));
    if (m_undoManager && !m_loading && !m_undoing) {
        recordUndo(QKUndoManager::Record(QKUndoManager::Record::Enter, object));
        m_undoManager->noteFresh(object);
    }
    if (!m_loading) {
        m_pendingInserted.insert(object);
        scheduleProcessing();
    }
}

QKObject *QKManagedObjectContext::newLoadedObject(const QKEntityDescription *entity, qint64 objectID)
{
    m_expectLoadedObject = true;
    QKObject *object = entity->newObject(this);
    // A flag that is still raised means the constructor never reported to this context. Going on
    // would let the next ordinary new object be mistaken for a loaded one.
    if (m_expectLoadedObject || object->storeState().lifecycle() != Lifecycle::Loading)
        QK_FATAL(QStringLiteral("%1 was not constructed through QKObject(context)").arg(entity->name()));
    object->storeState().becomeLoaded(entity, objectID);
    m_objectsByID.insert(objectID, object);
    // Appending keeps the entity's list sorted only if objects of one entity are loaded in
    // ascending ID order. removeFromEntityIndex and addToEntityIndexSorted search the list by
    // halving and depend on that order.
    m_objectsByEntity[entity].push_back({objectID, object});
    // Keeps new IDs above the loaded ones: if the next ID is 10 and object 41 is loaded, the next
    // new object gets 42.
    m_nextObjectID = std::max(m_nextObjectID, objectID + 1);
    return object;
}

void QKManagedObjectContext::objectDestroyed(QKObject *object)
{
    // Objects belong to the context; one destroyed from outside leaves no trace behind here.
    QK_LOG(QStringLiteral("An object of the context was destroyed directly (id %1)").arg(object->objectID()));
    m_objectsByID.remove(object->objectID());
    m_unclassified.erase(std::remove(m_unclassified.begin(), m_unclassified.end(), object), m_unclassified.end());
    if (object->storeState().entity())
        removeFromEntityIndex(object);
    // The sets, the log and the undo history hold plain pointers, so each of them must drop the
    // object now. The history is emptied as a whole, because its remaining steps may build on the
    // steps that name this object.
    for (QSet<QKObject *> *set : {&m_inserted, &m_updated, &m_deleted, &m_deletedInserted, &m_pendingInserted,
             &m_pendingUpdated, &m_pendingDeleted})
        set->remove(object);
    m_log.erase(std::remove_if(m_log.begin(), m_log.end(),
                    [object](const LogEntry &e) { return e.object == object || e.other == object; }),
        m_log.end());
    if (m_rootObject == object) {
        m_rootObject = nullptr;
        m_account = nullptr;
    }
    m_limbo.remove(object);
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

const QKEntityDescription *QKManagedObjectContext::resolveEntity(const QKObject *object) const
{
    // Not cached: while an object is being constructed its class is still a base class.
    return m_model->entityForMetaObject(object->metaObject());
}

void QKManagedObjectContext::classifyNewObjects() const
{
    if (m_unclassified.empty())
        return;
    // The waiting list is swapped out first, so each object is classified once. They come in
    // construction order and therefore with rising IDs, which keeps the entity lists sorted
    // although addToEntityIndex only appends.
    std::vector<QKObject *> objects;
    objects.swap(m_unclassified);
    for (QKObject *object : objects) {
        const QKEntityDescription *entity = m_model->entityForMetaObject(object->metaObject());
        // An object whose class is not registered, or is registered as abstract, could not be
        // stored or loaded again, so this stops the program instead of returning an error.
        if (!entity || entity->isAbstract())
            QK_FATAL(QStringLiteral("%1 is not an entity of the model")
                         .arg(QString::fromLatin1(object->metaObject()->className())));
        object->storeState().setEntity(entity);
        addToEntityIndex(object);
    }
}

void QKManagedObjectContext::addToEntityIndex(QKObject *object) const
{
    m_objectsByEntity[object->storeState().entity()].push_back({object->objectID(), object});
}

void QKManagedObjectContext::removeFromEntityIndex(QKObject *object)
{
    const QKEntityDescription *entity = object->storeState().entity();
    const qint64 objectID = object->objectID();
    auto it = m_objectsByEntity.find(entity);
    if (it == m_objectsByEntity.end())
        return;
    std::vector<std::pair<qint64, QKObject *>> &objects = it.value();
    auto position = std::lower_bound(objects.begin(), objects.end(), objectID,
        [](const std::pair<qint64, QKObject *> &e, qint64 id) { return e.first < id; });
    // The slot is emptied but its ID stays, so the list remains sorted and searchable without
    // moving the entries behind it. Readers of the index must therefore expect null pointers.
    if (position != objects.end() && position->first == objectID)
        position->second = nullptr;
    // Compact once holes make up half the list.
    qsizetype &holes = m_indexHoles[entity];
    // With 10 entries the fifth hole gives 10 > 10 and nothing happens; the sixth gives 12 > 10
    // and the list shrinks to 4. Compacting this rarely keeps the average cost of a removal small
    // even when many objects go at once.
    if (++holes * 2 > qsizetype(objects.size())) {
        objects.erase(
            std::remove_if(objects.begin(), objects.end(), [](const auto &e) { return !e.second; }), objects.end());
        holes = 0;
    }
}

void QKManagedObjectContext::retireObject(QKObject *object)
{
    // Takes an object out of the context without deleting it. The tables are cleaned before
    // detach, while the object's state still says where it was filed. An object is either still
    // unclassified or in its entity's list, so only one of the two is searched.
    m_objectsByID.remove(object->objectID());
    auto unclassified = std::find(m_unclassified.begin(), m_unclassified.end(), object);
    if (unclassified != m_unclassified.end())
        m_unclassified.erase(unclassified);
    else if (object->storeState().entity())
        removeFromEntityIndex(object);
    m_inserted.remove(object);
    m_updated.remove(object);
    m_deleted.remove(object);
    m_deletedInserted.remove(object);
    if (m_rootObject == object) {
        m_rootObject = nullptr;
        m_account = nullptr;
    }
    object->storeState().detach();
    // Kept while the undo history can bring it back.
    if (m_undoManager && m_undoManager->references(object))
        m_limbo.insert(object);
    else
        m_graveyard.push_back(object);
    // Needed even when there is nothing to announce: the queued processPendingChanges is also what
    // empties the graveyard.
    scheduleProcessing();
}

void QKManagedObjectContext::discardObject(QKObject *object)
{
    // If listeners have not yet heard of the insertion, the two events cancel out and nothing is
    // announced. Otherwise the object is reported as deleted, and a pending update of it is
    // dropped, so it appears in only one of the three sets.
    if (!m_pendingInserted.remove(object)) {
        m_pendingUpdated.remove(object);
        m_pendingDeleted.insert(object);
    }
    retireObject(object);
}

void QKManagedObjectContext::discardAllObjects()
{
    // Destroyed entity by entity in ID order, which is the order a load made them in: memory
    // freed in the order it was allocated costs the allocator the same for every object,
    // while hash order scatters the frees over the whole heap and costs more per object the
    // larger the book.
    auto retire = [this](QKObject *object) {
        // Objects are only detached and queued here; flushGraveyard deletes them. Detaching also
        // makes the context test in the loops below fail for an object already taken, so it is not
        // queued twice.
        object->storeState().detach();
        m_graveyard.push_back(object);
    };
    m_graveyard.reserve(m_graveyard.size() + size_t(m_objectsByID.size()));
    qsizetype retired = 0;
    for (const QKEntityDescription *entity : m_model->entities()) {
        auto it = m_objectsByEntity.constFind(entity);
        if (it == m_objectsByEntity.constEnd())
            continue;
        const auto &objects = *it;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (i + 8 < objects.size() && objects[i + 8].second)
                __builtin_prefetch(&objects[i + 8].second->storeState(), 1);
            QKObject *object = objects[i].second;
            if (object && object->managedObjectContext() == this) {
                retire(object);
                ++retired;
            }
        }
    }
    for (QKObject *object : std::as_const(m_unclassified)) {
        if (object->managedObjectContext() == this) {
            retire(object);
            ++retired;
        }
    }
    // The entity lists and the waiting list normally cover the whole ID table. If the count falls
    // short, the table is walked once more for the rest, so no object is lost when the tables are
    // cleared.
    if (retired != m_objectsByID.size()) {
        for (QKObject *object : std::as_const(m_objectsByID)) {
            if (object->managedObjectContext() == this)
                retire(object);
        }
    }
    m_objectsByID.clear();
    m_objectsByEntity.clear();
    m_indexHoles.clear();
    m_unclassified.clear();
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_deletedInserted.clear();
    m_pendingInserted.clear();
    m_pendingUpdated.clear();
    m_pendingDeleted.clear();
    m_log.clear();
    m_rootObject = nullptr;
    m_account = nullptr;
}

void QKManagedObjectContext::flushGraveyard()
{
    // The list is swapped out before deleting, so a destructor that sends further objects to the
    // graveyard appends to a fresh list and does not disturb the one being walked.
    std::vector<QKObject *> dead;
    dead.swap(m_graveyard);
    // A closing book is far larger than the caches, and every destructor first waits for its
    // object's memory: asking for the objects a few places ahead keeps that wait from growing
    // with the book.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < dead.size(); ++i) {
        if (i + ahead < dead.size())
            __builtin_prefetch(dead[i + ahead]);
        delete dead[i];
    }
}

QKObject *QKManagedObjectContext::insertNewObject(const QString &entityName)
{
    // An unknown or abstract entity name gives null. awakeFromInsert is called only after
    // construction is complete, when the object has its final class; objects created directly with
    // their constructor do not get that call from here.
    const QKEntityDescription *entity = m_model->entity(entityName);
    if (!entity || entity->isAbstract())
        return nullptr;
    QKObject *object = entity->newObject(this);
    object->awakeFromInsert();
    return object;
}

// --- Change recording ---

bool QKManagedObjectContext::recordsChangesOf(const QKObject *object) const
{
    // Decides whether a change needs a log entry for undoTo. Objects in the store always need one.
    // A new object needs one only if it is older than the first open group: inserted at log index
    // 5 with a group begun at 8, its old values are logged; inserted at index 9, undoing the group
    // discards it whole.
    if (m_undoing || m_loading)
        return false;
    const QKObjectStoreState &state = object->storeState();
    switch (state.lifecycle()) {
    case Lifecycle::Registered:
        return true;
    case Lifecycle::Deleted:
        if (!state.wasDeletedWhileInserted())
            return true;
        [[fallthrough]];
    case Lifecycle::Inserted:
        // A rollback discards new objects whole; a change group must put back the values of
        // objects that existed when it began.
        return !m_groupMarks.empty() && state.insertLogIndex() < m_groupMarks.front();
    default:
        return false;
    }
}

void QKManagedObjectContext::markChanged(QKObject *object, bool relationship, int slot, LogEntry *entry)
{
    if (object->storeState().lifecycle() != Lifecycle::Registered || m_undoing || m_loading)
        return;
    // Only the change that makes a clean object dirty marks its log entry. When undoTo takes back
    // that entry it knows the object was unchanged before, and removes it from the updated set
    // again. New objects are skipped, since being in the inserted set already covers them.
    if (!m_updated.contains(object)) {
        m_updated.insert(object);
        if (entry)
            entry->firstChange = true;
    }
    object->storeState().noteDirty(relationship, slot);
}

void QKManagedObjectContext::notePending(QKObject *object)
{
    if (m_loading)
        return;
    // An object already reported as inserted or deleted in this batch is not also reported as
    // updated, so the three pending sets do not overlap.
    if (!m_pendingInserted.contains(object) && !m_pendingDeleted.contains(object))
        m_pendingUpdated.insert(object);
    scheduleProcessing();
}

void QKManagedObjectContext::scheduleProcessing()
{
    // Every change passes here.
    ++m_changeCount;
    // One queued call serves all changes made before control returns to the event loop: a hundred
    // edits in a row lead to one change notification, not a hundred.
    if (m_processingScheduled)
        return;
    m_processingScheduled = true;
    QMetaObject::invokeMethod(this, &QKManagedObjectContext::processPendingChanges, Qt::QueuedConnection);
}

void QKManagedObjectContext::attributeChanged(QKObject *object, const char *key, const QVariant *oldValue)
{
    if (m_loading)
        return;
    // A null old value means the caller has none to offer. The change can then still mark a stored
    // object as updated, but it makes no log entry and no undo record, because there would be
    // nothing to put back.
    if (oldValue || (object->storeState().lifecycle() == Lifecycle::Registered && !m_undoing)) {
        const QKEntityDescription *entity = object->entity();
        const int slot = entity ? entity->attributeSlot(key) : -1;
        if (slot < 0) {
            // A value the entity does not store: it notifies, but there is nothing to save or undo.
            QK_LOG(QStringLiteral("%1 does not store \"%2\"")
                       .arg(QString::fromLatin1(object->metaObject()->className()), QString::fromLatin1(key)));
            notePending(object);
            return;
        }
        // Undo record and log entry are decided separately, since they serve different ends: a
        // value changed on a new object may matter to the user's undo history while a rollback
        // would discard the object anyway.
        if (oldValue && recordsUndoOf(object)) {
            QKUndoManager::Record record(QKUndoManager::Record::Attribute, object);
            record.slot = slot;
            record.oldValue = *oldValue;
            recordUndo(std::move(record));
        }
        LogEntry *entry = nullptr;
        if (oldValue && recordsChangesOf(object)) {
            LogEntry e(LogEntry::Attribute, object);
            e.slot = slot;
            e.oldValue = *oldValue;
            m_log.push_back(std::move(e));
            entry = &m_log.back();
        }
        markChanged(object, false, slot, entry);
    }
    notePending(object);
}

// --- The graph ---

bool QKManagedObjectContext::acceptsTarget(const QKRelationshipDescription *relationship, const QKObject *target) const
{
    if (!target)
        return true;
    // A target must be alive in this same context and of the destination class or a subclass. A
    // null target is accepted, because that is how a to-one is cleared. Refusal is logged and the
    // caller leaves the graph as it was.
    const Lifecycle lifecycle = target->storeState().lifecycle();
    if (target->managedObjectContext() != this
        || (lifecycle != Lifecycle::Inserted && lifecycle != Lifecycle::Registered)) {
        QK_LOG(
            QStringLiteral("%1 cannot reach an object outside the context or deleted").arg(relationship->nameString()));
        return false;
    }
    if (!target->metaObject()->inherits(relationship->destinationClass())) {
        QK_LOG(QStringLiteral("%1 cannot hold a %2")
                   .arg(relationship->nameString(), QString::fromLatin1(target->metaObject()->className())));
        return false;
    }
    return true;
}

void QKManagedObjectContext::notifyRelationship(QKObject *object, const QKRelationshipDescription *relationship)
{
    if (m_loading)
        return;
    object->storedRelationshipDidChange(relationship);
}

void QKManagedObjectContext::primitiveSetToOne(
    QKObject *object, const QKRelationshipDescription *relationship, QKObject *target)
{
    // Changes this side only; the caller must change the inverse side as well. The old target is
    // recorded and logged before it is overwritten. The entry pointer points into the log, so it
    // is used by markChanged before the notification, whose receivers may add entries and move the
    // log in memory.
    QKObject *old = relationship->toOne().target(object);
    if (old == target)
        return;
    const int slot = relationship->entity()->slotOf(relationship);
    if (recordsUndoOf(object)) {
        QKUndoManager::Record record(QKUndoManager::Record::ToOne, object);
        record.slot = slot;
        record.other = old;
        recordUndo(std::move(record));
    }
    LogEntry *entry = nullptr;
    if (recordsChangesOf(object)) {
        LogEntry e(LogEntry::ToOne, object);
        e.slot = slot;
        e.other = old;
        m_log.push_back(std::move(e));
        entry = &m_log.back();
    }
    relationship->toOne().setTarget(object, target);
    markChanged(object, true, slot, entry);
    notePending(object);
    notifyRelationship(object, relationship);
}

void QKManagedObjectContext::primitiveInsert(
    QKObject *object, const QKRelationshipDescription *relationship, int index, QKObject *element)
{
    // The slot is counted in the entity that declares the relationship. Inherited members come
    // first in every sub-entity, so the same number finds the relationship again through the
    // object's own entity when the change is undone.
    const int slot = relationship->entity()->slotOf(relationship);
    if (recordsUndoOf(object)) {
        QKUndoManager::Record record(QKUndoManager::Record::ToManyInsert, object);
        record.slot = slot;
        record.index = index;
        record.other = element;
        recordUndo(std::move(record));
    }
    LogEntry *entry = nullptr;
    if (recordsChangesOf(object)) {
        LogEntry e(LogEntry::ToManyInsert, object);
        e.slot = slot;
        e.index = index;
        e.other = element;
        m_log.push_back(std::move(e));
        entry = &m_log.back();
    }
    relationship->toMany().insert(object, index, element);
    markChanged(object, true, slot, entry);
    notePending(object);
    notifyRelationship(object, relationship);
}

void QKManagedObjectContext::primitiveRemoveAt(
    QKObject *object, const QKRelationshipDescription *relationship, int index)
{
    const int slot = relationship->entity()->slotOf(relationship);
    // The element is read before the removal, because the undo record and the log entry need both
    // it and its index to put it back in the same place.
    QKObject *element = relationship->toMany().at(object, index);
    if (recordsUndoOf(object)) {
        QKUndoManager::Record record(QKUndoManager::Record::ToManyRemove, object);
        record.slot = slot;
        record.index = index;
        record.other = element;
        recordUndo(std::move(record));
    }
    LogEntry *entry = nullptr;
    if (recordsChangesOf(object)) {
        LogEntry e(LogEntry::ToManyRemove, object);
        e.slot = slot;
        e.index = index;
        e.other = element;
        m_log.push_back(std::move(e));
        entry = &m_log.back();
    }
    relationship->toMany().removeAt(object, index);
    markChanged(object, true, slot, entry);
    notePending(object);
    notifyRelationship(object, relationship);
}

void QKManagedObjectContext::setToOne(QKObject *object, const QKRelationshipDescription *relationship, QKObject *target)
{
    // Public way to set a to-one; it keeps both sides in step. A deleted object is ignored, which
    // is why detachObjects has to run before the objects are marked deleted.
    if (object->isDeleted() || !acceptsTarget(relationship, target))
        return;
    QKObject *old = relationship->toOne().target(object);
    if (old == target)
        return;
    if (const QKRelationshipDescription *inverse = relationship->inverse()) {
        // With a to-many inverse, such as an invoice's contact, the object leaves the old
        // contact's list and is appended to the new contact's list before its own pointer changes.
        if (inverse->isToMany()) {
            if (old) {
                const int index = inverse->toMany().indexOf(old, object);
                if (index >= 0)
                    primitiveRemoveAt(old, inverse, index);
            }
            if (target)
                primitiveInsert(target, inverse, inverse->toMany().count(target), object);
        } else {
            if (old)
                primitiveSetToOne(old, inverse, nullptr);
            // In a one-to-one, taking over a target frees its former partner. If A points to X and
            // B to Y, setting A to Y clears X, clears B, points Y to A and finally A to Y. Each
            // step is a primitive and is recorded by itself.
            if (target) {
                QKObject *previous = inverse->toOne().target(target);
                if (previous && previous != object)
                    primitiveSetToOne(previous, relationship, nullptr);
                primitiveSetToOne(target, inverse, object);
            }
        }
    }
    primitiveSetToOne(object, relationship, target);
}

void QKManagedObjectContext::insertIntoToMany(
    QKObject *object, const QKRelationshipDescription *relationship, QKObject *element, int index)
{
    if (!element || object->isDeleted() || !acceptsTarget(relationship, element))
        return;
    // Every to-many has a to-one inverse, so membership is read there instead of by a scan
    // (a scan makes building long lists quadratic).
    const QKRelationshipDescription *inverse = relationship->inverse();
    QKObject *previousOwner = inverse->toOne().target(element);
    if (previousOwner == object)
        return;
    // An element has one owner, so inserting it elsewhere moves it. Its former owner's list must
    // lose it first, or the element would sit in two lists while its inverse names only one owner.
    if (previousOwner) {
        const int previousIndex = relationship->toMany().indexOf(previousOwner, element);
        if (previousIndex >= 0)
            primitiveRemoveAt(previousOwner, relationship, previousIndex);
    }
    const int count = relationship->toMany().count(object);
    // An index out of range means append: with 3 elements, both -1 and 9 become 3.
    if (index < 0 || index > count)
        index = count;
    primitiveInsert(object, relationship, index, element);
    primitiveSetToOne(element, inverse, object);
}

void QKManagedObjectContext::removeFromToMany(
    QKObject *object, const QKRelationshipDescription *relationship, QKObject *element)
{
    const int index = relationship->toMany().indexOf(object, element);
    if (index < 0)
        return;
    primitiveRemoveAt(object, relationship, index);
    primitiveSetToOne(element, relationship->inverse(), nullptr);
}

void QKManagedObjectContext::moveInToMany(
    QKObject *object, const QKRelationshipDescription *relationship, int from, int to)
{
    const int count = relationship->toMany().count(object);
    if (from < 0 || from >= count || from == to)
        return;
    QKObject *element = relationship->toMany().at(object, from);
    primitiveRemoveAt(object, relationship, from);
    // The target index refers to the list after the removal. With 4 elements, moving 1 to 9 leaves
    // 3 and inserts at 3, the end. The owner does not change, so the inverse is left alone and the
    // move is logged as one removal and one insertion.
    primitiveInsert(object, relationship, std::clamp(to, 0, count - 1), element);
}

// --- Delete ---

QKError QKManagedObjectContext::deleteObject(QKObject *object)
{
    return deleteObjects({object});
}

QKError QKManagedObjectContext::deleteObjects(const QList<QKObject *> &objects)
{
    // Works in two stages. Collecting, adding owned objects and checking the deny rules change no
    // relationship, so an error leaves the graph as it was. After that, detaching and marking no
    // longer fail. The set mirrors the list only to make membership tests fast.
    QList<QKObject *> closure;
    QSet<QKObject *> inClosure;
    if (QKError error = collectObjectsToDelete(objects, closure, inClosure))
        return error;
    if (closure.isEmpty())
        return {};
    classifyNewObjects();
    addOwnedObjects(closure, inClosure);
    if (QKError error = checkDenyRules(closure, inClosure))
        return error;
    // Detach first, while every object is alive, then mark them deleted.
    detachObjects(closure, inClosure);
    for (QKObject *current : std::as_const(closure))
        markDeleted(current);
    scheduleProcessing();
    return {};
}

// The objects asked for that are still in the context, each once.
QKError QKManagedObjectContext::collectObjectsToDelete(
    const QList<QKObject *> &objects, QList<QKObject *> &closure, QSet<QKObject *> &inClosure) const
{
    for (QKObject *object : objects) {
        // One null or foreign object refuses the whole call, while an object that is already
        // deleted is passed over in silence.
        if (!object || object->managedObjectContext() != this)
            return QKError(ErrorDomain, DeleteDeniedError, Localized("The item cannot be deleted."),
                Localized("The item does not belong to this account."));
        if (const Lifecycle lifecycle = object->storeState().lifecycle();
            lifecycle != Lifecycle::Inserted && lifecycle != Lifecycle::Registered)
            continue;
        if (!inClosure.contains(object)) {
            inClosure.insert(object);
            closure.append(object);
        }
    }
    return {};
}

// Everything the objects own, to any depth.
void QKManagedObjectContext::addOwnedObjects(QList<QKObject *> &closure, QSet<QKObject *> &inClosure)
{
    // The list doubles as the work queue: targets appended here are visited later by the same
    // loop, which gives the full depth without recursion. The loop uses an index because appending
    // may move the list's memory. Objects already in the set are not added again, so cycles of
    // ownership come to an end.
    for (qsizetype i = 0; i < closure.size(); ++i) {
        QKObject *current = closure.at(i);
        for (const QKRelationshipDescription *relationship : current->entity()->relationships()) {
            if (relationship->deleteRule() != QKDeleteRule::Cascade)
                continue;
            const QList<QKObject *> targets = targetsOf(current, relationship);
            for (QKObject *target : targets) {
                if (target && !target->isDeleted() && !inClosure.contains(target)) {
                    inClosure.insert(target);
                    closure.append(target);
                }
            }
        }
    }
}

QKError QKManagedObjectContext::checkDenyRules(const QList<QKObject *> &closure, const QSet<QKObject *> &inClosure)
{
    for (QKObject *current : closure) {
        for (const QKRelationshipDescription *relationship : current->entity()->relationships()) {
            if (relationship->deleteRule() != QKDeleteRule::Deny)
                continue;
            const QList<QKObject *> targets = targetsOf(current, relationship);
            for (QKObject *target : targets) {
                // Only targets that would survive block the delete. If a contact denies deletion
                // while it has invoices, deleting it alone fails, but deleting it together with
                // all of its invoices succeeds.
                if (target && !inClosure.contains(target))
                    return QKError(ErrorDomain, DeleteDeniedError, Localized("The item cannot be deleted."),
                        Localized("It is still used by other items (%@).", relationship->nameString()), QKError(),
                        {{QStringLiteral("entity"), current->entity()->name()},
                            {QStringLiteral("relationship"), relationship->nameString()}});
            }
        }
    }
    return {};
}

// Empties the objects' relationships and clears every reference to them.
void QKManagedObjectContext::detachObjects(const QList<QKObject *> &closure, const QSet<QKObject *> &inClosure)
{
    QList<const QKRelationshipDescription *> incomingRelationships;
    QSet<const QKEntityDescription *> entities;
    for (QKObject *current : closure) {
        for (const QKRelationshipDescription *relationship : current->entity()->relationships()) {
            if (relationship->isToMany()) {
                // Taken from the end, so the elements behind a removed one need not shift. Undoing
                // in reverse order then appends them again from first to last.
                for (int count = relationship->toMany().count(current); count > 0; --count)
                    removeFromToMany(current, relationship, relationship->toMany().at(current, count - 1));
            } else if (relationship->toOne().target(current)) {
                setToOne(current, relationship, nullptr);
            }
        }
        // The base entities are included, because a relationship declared to point to a base class
        // can also hold an object of the deleted subclass. Each entity is looked up only once,
        // however many of its objects are deleted.
        for (const QKEntityDescription *entity = current->entity(); entity; entity = entity->superentity()) {
            if (entities.contains(entity))
                continue;
            entities.insert(entity);
            for (const QKRelationshipDescription *incoming : m_model->incomingRelationshipsWithoutInverse(entity))
                if (!incomingRelationships.contains(incoming))
                    incomingRelationships.append(incoming);
        }
    }
    // References without an inverse are found by one pass over their sources for all the
    // deleted objects together, not one pass per object.
    for (const QKRelationshipDescription *incoming : std::as_const(incomingRelationships)) {
        for (QKObject *source : fetchObjects(incoming->entity())) {
            // Goes through setToOne, so the source counts as updated and the cleared reference can
            // be undone. If that relationship is not optional, validateForSave refuses the next
            // save until the source has a new target.
            if (QKObject *target = incoming->toOne().target(source); target && inClosure.contains(target))
                setToOne(source, incoming, nullptr);
        }
    }
}

void QKManagedObjectContext::markDeleted(QKObject *object)
{
    LogEntry entry(LogEntry::Delete, object);
    QKObjectStoreState &state = object->storeState();
    // The entry keeps what undoDelete needs: the earlier lifecycle in index, and in firstChange
    // whether the object had been in the updated set. The dirty flags stay on the object, so it
    // can return to that set with its changes still known.
    entry.index = int(state.lifecycle());
    entry.firstChange = m_updated.remove(object);
    // An object the store has never seen is kept apart from m_deleted, so insertion and deletion
    // together leave nothing to save. It stays alive until the next save or rollback, because the
    // log or the history may bring it back.
    if (state.lifecycle() == Lifecycle::Inserted) {
        m_inserted.remove(object);
        m_deletedInserted.insert(object);
        state.setDeletedWhileInserted(true);
    } else {
        m_deleted.insert(object);
    }
    state.setLifecycle(Lifecycle::Deleted);
    m_log.push_back(std::move(entry));
    if (!m_pendingInserted.remove(object)) {
        m_pendingUpdated.remove(object);
        m_pendingDeleted.insert(object);
    }
    // Tests the conditions directly instead of asking recordsUndoOf, which would answer no now
    // that the lifecycle is Deleted.
    if (m_undoManager && !m_undoing && !m_loading)
        recordUndo(QKUndoManager::Record(QKUndoManager::Record::Leave, object));
    scheduleProcessing();
}

// --- The undo history ---

bool QKManagedObjectContext::recordsUndoOf(const QKObject *object) const
{
    // An object that has just been created and is still noted as fresh by the manager needs no
    // records of its own: undoing its Enter record takes it away with all its values.
    if (!m_undoManager || m_undoing || m_loading)
        return false;
    const Lifecycle lifecycle = object->storeState().lifecycle();
    return (lifecycle == Lifecycle::Inserted || lifecycle == Lifecycle::Registered)
        && !m_undoManager->isRecordingFresh(object);
}

void QKManagedObjectContext::recordUndo(QKUndoManager::Record &&record)
{
    m_undoManager->record(std::move(record));
}

void QKManagedObjectContext::setAttributeRecorded(QKObject *object, int slot, const QVariant &value)
{
    const QKAttributeDescription *attribute = object->entity()->attributes()[size_t(slot)];
    // The present value is read before it is overwritten and passed on as the old value, so
    // undoing a step produces the record that leads back again.
    const QVariant current = attribute->value(object);
    attribute->setPrimitiveValue(object, value);
    attributeChanged(object, attribute->name().constData(), wantsOldValueOf(object) ? &current : nullptr);
    object->storedAttributeDidChange(attribute);
}

void QKManagedObjectContext::applyInverse(const QKUndoManager::Record &record)
{
    using Record = QKUndoManager::Record;
    // Reverses one undo record. The work goes through the recording methods, so it is logged for
    // rollback like any other edit. It uses the primitives and not setToOne or insertIntoToMany,
    // because each side of a relationship left its own record and would otherwise be changed
    // twice.
    classifyNewObjects();
    QKObject *object = record.object;
    // Handled before the lifecycle test, because an object that left is deleted or detached by now
    // and would fail that test.
    if (record.kind == Record::Leave) {
        objectReturns(object);
        return;
    }
    const Lifecycle lifecycle = object->storeState().lifecycle();
    if (object->managedObjectContext() != this
        || (lifecycle != Lifecycle::Inserted && lifecycle != Lifecycle::Registered)) {
        QK_LOG(QStringLiteral("An undo step names an object that is no longer in the account (id %1)")
                   .arg(object->objectID()));
        return;
    }
    switch (record.kind) {
    case Record::Enter:
        markDeleted(object);
        break;
    case Record::Attribute:
        setAttributeRecorded(object, record.slot, record.oldValue);
        break;
    case Record::ToOne:
        primitiveSetToOne(object, object->entity()->relationships()[size_t(record.slot)], record.other);
        break;
    case Record::ToManyInsert: {
        const QKRelationshipDescription *relationship = object->entity()->relationships()[size_t(record.slot)];
        int index = record.index;
        // The recorded index is only a hint here, since the list may have changed in the meantime.
        // If another element sits there, the right one is searched for, and if it is gone nothing
        // is removed.
        if (index < 0 || index >= relationship->toMany().count(object)
            || relationship->toMany().at(object, index) != record.other)
            index = relationship->toMany().indexOf(object, record.other);
        if (index >= 0)
            primitiveRemoveAt(object, relationship, index);
        break;
    }
    case Record::ToManyRemove: {
        const QKRelationshipDescription *relationship = object->entity()->relationships()[size_t(record.slot)];
        const int count = relationship->toMany().count(object);
        // If the list has become shorter, the element goes to the end: a recorded index of 5 in a
        // list of 3 becomes 3.
        primitiveInsert(object, relationship, std::clamp(record.index, 0, count), record.other);
        break;
    }
    case Record::Leave:
        break;
    }
}

void QKManagedObjectContext::objectReturns(QKObject *object)
{
    QKObjectStoreState &state = object->storeState();
    if (state.lifecycle() == Lifecycle::Deleted && object->managedObjectContext() == this) {
        // Deleted since the last save: the store still has it unless it was new.
        LogEntry entry(LogEntry::Undelete, object);
        // The index of an Undelete entry is 1 for an object that was never saved and 0 for one in
        // the store. undoUndelete reads it to put the object back into the right deleted set.
        if (state.wasDeletedWhileInserted()) {
            entry.index = 1;
            m_deletedInserted.remove(object);
            m_inserted.insert(object);
            state.setDeletedWhileInserted(false);
            state.setLifecycle(Lifecycle::Inserted);
        } else {
            entry.index = 0;
            m_deleted.remove(object);
            state.setLifecycle(Lifecycle::Registered);
            // Dirty flags that survived the deletion show that the object had unsaved changes, so
            // it must rejoin the updated set or the next save would miss them.
            if (!state.dirtyAttributes().isEmpty() || !state.dirtyRelationships().isEmpty()) {
                m_updated.insert(object);
                entry.firstChange = true;
            }
        }
        m_log.push_back(std::move(entry));
        // If listeners have not heard of the deletion yet, the object never left for them and is
        // reported as updated. If they have, or if its insertion was cancelled before they heard
        // of it, it is reported as inserted.
        if (m_pendingDeleted.remove(object))
            m_pendingUpdated.insert(object);
        else
            m_pendingInserted.insert(object);
    } else if (state.lifecycle() == Lifecycle::Detached && m_limbo.remove(object)) {
        // Saved as gone: it comes back as a new row with its old ID.
        state.reattach(this, m_log.size());
        m_objectsByID.insert(object->objectID(), object);
        addToEntityIndexSorted(object);
        m_inserted.insert(object);
        m_log.push_back(LogEntry(LogEntry::Insert, object));
        m_pendingInserted.insert(object);
    } else {
        QK_LOG(QStringLiteral("An undo step cannot bring back an object (id %1)").arg(object->objectID()));
        return;
    }
    if (m_undoManager && !m_undoing && !m_loading)
        recordUndo(QKUndoManager::Record(QKUndoManager::Record::Enter, object));
    scheduleProcessing();
}

void QKManagedObjectContext::addToEntityIndexSorted(QKObject *object)
{
    const QKEntityDescription *entity = object->storeState().entity();
    const qint64 objectID = object->objectID();
    std::vector<std::pair<qint64, QKObject *>> &objects = m_objectsByEntity[entity];
    auto position = std::lower_bound(objects.begin(), objects.end(), objectID,
        [](const std::pair<qint64, QKObject *> &e, qint64 id) { return e.first < id; });
    // The hole left by this object may still be there if the list was not compacted since. It is
    // filled again and no longer counted as a hole.
    if (position != objects.end() && position->first == objectID) {
        if (!position->second) {
            position->second = object;
            qsizetype &holes = m_indexHoles[entity];
            holes = std::max<qsizetype>(0, holes - 1);
        }
        return;
    }
    objects.insert(position, {objectID, object});
}

void QKManagedObjectContext::undoReleased(QKObject *object)
{
    if (!m_limbo.remove(object))
        return;
    m_graveyard.push_back(object);
    // Schedules directly and not through scheduleProcessing, because letting go of an object is no
    // change to the data and must not raise the change count.
    if (!m_processingScheduled) {
        m_processingScheduled = true;
        QMetaObject::invokeMethod(this, &QKManagedObjectContext::processPendingChanges, Qt::QueuedConnection);
    }
}

// --- Undo, rollback, change groups ---

void QKManagedObjectContext::undoTo(size_t mark)
{
    classifyNewObjects();
    // Takes log entries back, newest first, until the log has the given length: with 7 entries and
    // mark 3, entries 6 to 3 are reversed. The flag keeps the reversal itself from being logged or
    // recorded, otherwise the log would grow while it is being emptied.
    m_undoing = true;
    while (m_log.size() > mark) {
        LogEntry entry = std::move(m_log.back());
        m_log.pop_back();
        QKObject *object = entry.object;
        switch (entry.kind) {
        case LogEntry::Insert:
            discardObject(object);
            // The three lifecycle cases skip the common end of the loop, because their helpers
            // update the pending sets themselves. After discardObject in particular, notePending
            // could report a retired object as updated.
            continue;
        case LogEntry::Delete:
            undoDelete(entry);
            continue;
        case LogEntry::Undelete:
            undoUndelete(entry);
            continue;
        case LogEntry::Attribute: {
            const QKAttributeDescription *attribute = object->entity()->attributes()[size_t(entry.slot)];
            attribute->setPrimitiveValue(object, entry.oldValue);
            object->storedAttributeDidChange(attribute);
            break;
        }
        case LogEntry::ToOne: {
            const QKRelationshipDescription *relationship = object->entity()->relationships()[size_t(entry.slot)];
            relationship->toOne().setTarget(object, entry.other);
            notifyRelationship(object, relationship);
            break;
        }
        case LogEntry::ToManyInsert: {
            const QKRelationshipDescription *relationship = object->entity()->relationships()[size_t(entry.slot)];
            // The log is reversed in exact order, so the element must be at the very index where
            // it was inserted. A mismatch means that a list was changed without the log, and going
            // on would corrupt the graph.
            if (relationship->toMany().at(object, entry.index) != entry.other)
                QK_FATAL(QStringLiteral("The change log of %1 is out of step").arg(relationship->nameString()));
            relationship->toMany().removeAt(object, entry.index);
            notifyRelationship(object, relationship);
            break;
        }
        case LogEntry::ToManyRemove: {
            const QKRelationshipDescription *relationship = object->entity()->relationships()[size_t(entry.slot)];
            relationship->toMany().insert(object, entry.index, entry.other);
            notifyRelationship(object, relationship);
            break;
        }
        }
        // This entry was the one that made the object dirty, so with it reversed the object
        // matches the store again.
        if (entry.firstChange && object->storeState().lifecycle() == Lifecycle::Registered) {
            m_updated.remove(object);
            object->storeState().clearDirty();
        }
        notePending(object);
    }
    m_undoing = false;
}

// The object back as it was before the delete: inserted, or in the store and maybe updated.
void QKManagedObjectContext::undoDelete(const LogEntry &entry)
{
    QKObject *object = entry.object;
    // The entry's index holds the lifecycle that markDeleted saved. Relationships need no work
    // here: they were cleared before the deletion, so their own entries lie further down the log
    // and are reversed next.
    const auto previous = Lifecycle(entry.index);
    object->storeState().setLifecycle(previous);
    if (previous == Lifecycle::Inserted) {
        m_deletedInserted.remove(object);
        m_inserted.insert(object);
        object->storeState().setDeletedWhileInserted(false);
    } else {
        m_deleted.remove(object);
        if (entry.firstChange)
            m_updated.insert(object);
    }
    if (m_pendingDeleted.remove(object))
        m_pendingUpdated.insert(object);
    else
        m_pendingInserted.insert(object);
    scheduleProcessing();
}

// An object an undo had brought back is deleted again.
void QKManagedObjectContext::undoUndelete(const LogEntry &entry)
{
    QKObject *object = entry.object;
    QKObjectStoreState &state = object->storeState();
    // Mirror image of objectReturns for an object that had not yet been retired. One brought back
    // from limbo has an Insert entry instead and is discarded by undoTo.
    if (entry.index == 1) {
        m_inserted.remove(object);
        m_deletedInserted.insert(object);
        state.setDeletedWhileInserted(true);
    } else {
        if (entry.firstChange)
            m_updated.remove(object);
        m_deleted.insert(object);
    }
    state.setLifecycle(Lifecycle::Deleted);
    if (!m_pendingInserted.remove(object)) {
        m_pendingUpdated.remove(object);
        m_pendingDeleted.insert(object);
    }
    scheduleProcessing();
}

void QKManagedObjectContext::rollback()
{
    classifyNewObjects();
    undoTo(0);
    // The log does not cover everything: a change reported without an old value has no entry, and
    // destroying an object removes entries. What is still in the sets after undoTo is settled
    // here, so the context ends up with no unsaved objects.
    for (QKObject *object : std::as_const(m_updated))
        object->storeState().clearDirty();
    m_updated.clear();
    // A copy is needed, because discardObject removes the object from both sets while the loop
    // runs.
    const QSet<QKObject *> leftovers = m_inserted + m_deletedInserted;
    for (QKObject *object : leftovers)
        discardObject(object);
    for (QKObject *object : std::as_const(m_deleted))
        object->storeState().setLifecycle(Lifecycle::Registered);
    m_deleted.clear();
    m_log.clear();
    for (size_t &mark : m_groupMarks)
        mark = 0;
    // The history's steps lead from states that are gone now.
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

size_t QKManagedObjectContext::beginChangeGroup()
{
    // Returns the log length as the group's mark, which the caller hands to endChangeGroup. The
    // size of the open undo step is stored at the same position in a parallel list, so both
    // histories can be cut back to the same moment.
    const size_t mark = m_log.size();
    m_groupMarks.push_back(mark);
    m_groupUndoMarks.push_back(m_undoManager ? m_undoManager->openStepSize() : 0);
    return mark;
}

void QKManagedObjectContext::endChangeGroup(size_t mark, bool keepChanges)
{
    size_t undoMark = m_undoManager ? m_undoManager->openStepSize() : 0;
    // Searched from the back, because nested groups begun without a change in between share a
    // mark. With marks 0, 4, 4, ending mark 4 removes the last one, the innermost group. The
    // next().base() step turns the reverse iterator into a forward one for the same element.
    auto it = std::find(m_groupMarks.rbegin(), m_groupMarks.rend(), mark);
    if (it != m_groupMarks.rend()) {
        const auto position = std::next(it).base();
        const auto index = position - m_groupMarks.begin();
        undoMark = m_groupUndoMarks[size_t(index)];
        m_groupUndoMarks.erase(m_groupUndoMarks.begin() + index);
        m_groupMarks.erase(position);
    }
    if (!keepChanges) {
        // Out of the history first: the undo below discards what the records name.
        if (m_undoManager)
            m_undoManager->truncateOpenStep(undoMark);
        undoTo(std::min(mark, m_log.size()));
    }
    // The undo step may only close once the outermost group has ended, so everything done within
    // nested groups stays in one step. Kept changes remain in the log, where a surrounding group
    // or a rollback can still reverse them.
    if (m_undoManager && m_groupMarks.empty())
        m_undoManager->scheduleClose();
}

// --- Save ---

bool QKManagedObjectContext::hasChanges() const
{
    // Objects that were both created and deleted since the last save do not count, as the store
    // knows nothing of them.
    return !m_inserted.isEmpty() || !m_updated.isEmpty() || !m_deleted.isEmpty();
}

QList<QKObject *> QKManagedObjectContext::insertedObjects() const
{
    return sortedByID(m_inserted);
}

QList<QKObject *> QKManagedObjectContext::updatedObjects() const
{
    return sortedByID(m_updated);
}

QList<QKObject *> QKManagedObjectContext::deletedObjects() const
{
    return sortedByID(m_deleted);
}

QKError QKManagedObjectContext::validateForSave() const
{
    // Looks for required to-one relationships without a target in new and updated objects, and
    // returns an error for the first one found. Deleted objects are not checked, since their
    // relationships have been emptied on purpose.
    for (const QSet<QKObject *> *set : {&m_inserted, &m_updated}) {
        for (QKObject *object : *set) {
            for (const QKRelationshipDescription *relationship : object->entity()->relationships()) {
                if (!relationship->isToMany() && !relationship->isOptional() && !relationship->toOne().target(object))
                    return QKError(ErrorDomain, ValidationError, Localized("The changes could not be saved."),
                        Localized("%@ needs its %@.", object->entity()->name(), relationship->nameString()));
            }
        }
    }
    return {};
}

QKError QKManagedObjectContext::save()
{
    if (!m_store)
        return QKError(ErrorDomain, NoStoreError, Localized("The changes could not be saved."),
            Localized("The account has no store file."));
    // Pending changes are delivered first, so edits that listeners make in response are validated
    // and saved with the rest. It also gives new objects their entity.
    processPendingChanges();
    if (QKError error = validateForSave())
        return error;
    if (!hasChanges())
        return {};
    // If the store reports an error, finishSave is not reached: the sets, the log and the dirty
    // flags stay as they are, and the save can be tried again.
    if (QKError error = m_store->save(this))
        return error;
    finishSave();
    return {};
}

void QKManagedObjectContext::finishSave()
{
    // Built before the sets are emptied. Objects both created and deleted since the last save are
    // left out of it, though they are retired below with the others.
    const QKChangeSet changes = changeSetFor(m_inserted, m_updated, m_deleted);
    for (QKObject *object : std::as_const(m_inserted)) {
        object->storeState().setLifecycle(Lifecycle::Registered);
        object->storeState().clearDirty();
    }
    for (QKObject *object : std::as_const(m_updated))
        object->storeState().clearDirty();
    // A joined copy, because retireObject removes each object from the sets. Retired objects are
    // freed only by a later flushGraveyard, so receivers of didSave can still read the deleted
    // ones. Those that the undo history names go to limbo and can return after the save.
    const QSet<QKObject *> gone = m_deleted + m_deletedInserted;
    for (QKObject *object : gone)
        retireObject(object);
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_deletedInserted.clear();
    // A save is final for the log: rollback cannot go back past it. Marks of open groups now refer
    // to an empty log and are set to its start.
    m_log.clear();
    for (size_t &mark : m_groupMarks)
        mark = 0;
    emit didSave(changes);
    QKNotificationCenter::defaultCenter().post(DidSaveNotification, this, changes.userInfo());
}

// --- Notifications ---

QKChangeSet QKManagedObjectContext::changeSetFor(
    const QSet<QKObject *> &inserted, const QSet<QKObject *> &updated, const QSet<QKObject *> &deleted)
{
    return {sortedByID(inserted), sortedByID(updated), sortedByID(deleted)};
}

void QKManagedObjectContext::processPendingChanges()
{
    // Lowered before listeners are called, so that a change they make queues another round. The
    // pending sets are emptied beforehand for the same reason: new changes collect in them for the
    // next notification and are not wiped out.
    m_processingScheduled = false;
    classifyNewObjects();
    if (!m_pendingInserted.isEmpty() || !m_pendingUpdated.isEmpty() || !m_pendingDeleted.isEmpty()) {
        const QKChangeSet changes = changeSetFor(m_pendingInserted, m_pendingUpdated, m_pendingDeleted);
        m_pendingInserted.clear();
        m_pendingUpdated.clear();
        m_pendingDeleted.clear();
        emit objectsDidChange(changes);
        QKNotificationCenter::defaultCenter().post(ObjectsDidChangeNotification, this, changes.userInfo());
    }
    // Comes last, because the change set just delivered may list deleted objects that are waiting
    // in the graveyard.
    flushGraveyard();
}

void QKManagedObjectContext::refreshObject(QKObject *, bool) { }

// --- Fetching ---

const QKEntityDescription *QKManagedObjectContext::entityForClass(const QMetaObject *metaObject) const
{
    return m_model->entityOfClass(metaObject);
}

QList<QKObject *> QKManagedObjectContext::fetchObjects(
    const QKEntityDescription *entity, const QKPredicate &predicate, bool includeSubentities) const
{
    QList<QKObject *> result;
    if (!entity)
        return result;
    classifyNewObjects();
    QList<const QKEntityDescription *> entities {entity};
    if (includeSubentities) {
        // Appending while walking by index collects sub-entities to any depth, parents before
        // children.
        for (qsizetype i = 0; i < entities.size(); ++i)
            entities.append(entities.at(i)->subentities());
    }
    qsizetype parts = 0;
    for (const QKEntityDescription *e : std::as_const(entities)) {
        auto it = m_objectsByEntity.constFind(e);
        if (it == m_objectsByEntity.constEnd() || it->empty())
            continue;
        ++parts;
        for (const auto &[id, object] : *it) {
            // Deleted objects stay in the index until they are retired, so they are filtered out
            // here along with the empty slots. The predicate runs while the list is being walked
            // and must not alter it, for example through a fetch that classifies objects it has
            // just created.
            if (object && !object->isDeleted() && (!predicate || predicate(object)))
                result.append(object);
        }
    }
    // Each entity's list is already in ID order, so sorting is needed only when more than one list
    // contributed. The result is in ID order either way.
    if (parts > 1)
        std::sort(result.begin(), result.end(),
            [](const QKObject *a, const QKObject *b) { return a->objectID() < b->objectID(); });
    return result;
}

QList<QKObject *> QKManagedObjectContext::fetchObjects(
    const QString &entityName, const QKPredicate &predicate, bool includeSubentities) const
{
    return fetchObjects(m_model->entity(entityName), predicate, includeSubentities);
}

int QKManagedObjectContext::countObjects(const QKEntityDescription *entity, bool includeSubentities) const
{
    // Builds the full list and takes its size, so it costs as much as a fetch.
    return int(fetchObjects(entity, {}, includeSubentities).size());
}

QKObject *QKManagedObjectContext::objectWithID(qint64 objectID) const
{
    // Gives null for an unknown ID. Unlike fetchObjects it also finds deleted objects, because
    // they stay in the table until a save retires them.
    return m_objectsByID.value(objectID);
}
