#pragma once

#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <utility>
#include <vector>

class QKEntityDescription;
class QKManagedObjectContext;
class QKSQLiteStore;

// What the context and the store keep on each object they manage: the context holding it, its
// entity, its ID, where it is in its life and what changed since the last save. Every object
// owns one (QKObject::storeState()) beside its own values, so reading it costs no lookup;
// anyone may read it, only the context and the store change it.
class QKObjectStoreState
{
public:
    enum class Lifecycle : quint8 {
        Detached, // no context tracks it (made without one, or it left its context)
        Loading, // being constructed by a load; the context sets its ID and entity next
        Inserted, // new since the last save
        Registered, // the store has it
        Deleted, // deleted since the last save; still restorable
    };

    explicit QKObjectStoreState(QKManagedObjectContext *context) noexcept
        : m_context(context)
    { }
    Q_DISABLE_COPY_MOVE(QKObjectStoreState)

    QKManagedObjectContext *context() const { return m_context; }
    // Null until the context has classified a new object: while it is being constructed its
    // class is still a base class.
    const QKEntityDescription *entity() const { return m_entity; }
    qint64 objectID() const { return m_objectID; }
    Lifecycle lifecycle() const { return m_lifecycle; }
    bool wasDeletedWhileInserted() const { return m_deletedWhileInserted; }
    // Length of the context's change log when the object was inserted.
    size_t insertLogIndex() const { return m_insertLogIndex; }
    // Slots changed since the last save (attributes, relationships); for UPDATE columns.
    const QList<int> &dirtyAttributes() const { return m_dirtyAttributes; }
    const QList<int> &dirtyRelationships() const { return m_dirtyRelationships; }
    // Position in its owner's list as the store has it, per to-one slot.
    const std::vector<std::pair<int, qint64>> &storedPositions() const { return m_storedPositions; }

private:
    friend class QKManagedObjectContext;
    friend class QKSQLiteStore;

    void setEntity(const QKEntityDescription *entity) { m_entity = entity; }
    void setLifecycle(Lifecycle lifecycle) { m_lifecycle = lifecycle; }
    void setDeletedWhileInserted(bool deleted) { m_deletedWhileInserted = deleted; }
    void becomeInserted(qint64 objectID, size_t logIndex)
    {
        m_objectID = objectID;
        m_lifecycle = Lifecycle::Inserted;
        m_insertLogIndex = logIndex;
    }
    void becomeLoaded(const QKEntityDescription *entity, qint64 objectID)
    {
        m_entity = entity;
        m_objectID = objectID;
        m_lifecycle = Lifecycle::Registered;
    }
    void detach()
    {
        m_context = nullptr;
        m_lifecycle = Lifecycle::Detached;
    }
    // Back in `context` as new (the store no longer has it): an undo brought it back.
    void reattach(QKManagedObjectContext *context, size_t logIndex)
    {
        m_context = context;
        m_lifecycle = Lifecycle::Inserted;
        m_insertLogIndex = logIndex;
        m_deletedWhileInserted = false;
        clearDirty();
        m_storedPositions.clear();
    }
    void noteDirty(bool relationship, int slot)
    {
        QList<int> &dirty = relationship ? m_dirtyRelationships : m_dirtyAttributes;
        if (slot >= 0 && !dirty.contains(slot))
            dirty.append(slot);
    }
    void clearDirty()
    {
        m_dirtyAttributes.clear();
        m_dirtyRelationships.clear();
    }
    std::vector<std::pair<int, qint64>> &mutableStoredPositions() { return m_storedPositions; }

    // The members the fetch and search loops read come first.
    QKManagedObjectContext *m_context;
    const QKEntityDescription *m_entity = nullptr;
    qint64 m_objectID = 0;
    Lifecycle m_lifecycle = Lifecycle::Detached;
    bool m_deletedWhileInserted = false;
    size_t m_insertLogIndex = 0;
    QList<int> m_dirtyAttributes;
    QList<int> m_dirtyRelationships;
    std::vector<std::pair<int, qint64>> m_storedPositions;
};
