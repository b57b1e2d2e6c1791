#pragma once

#include "FimboCore/store/QKObjectStoreState.h"
#include "FimboCore/store/QKPredicate.h"
#include "FimboCore/store/QKSearchTextCache.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <type_traits>

class QKAccount;
class QKAttributeDescription;
class QKEntityDescription;
class QKManagedObjectContext;
class QKManagedObjectModel;
class QKRelationshipDescription;

namespace QKObjectDetail {
template <typename T> bool sameStoredValue(const T &a, const T &b)
{
    return a == b;
}
inline bool sameStoredValue(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}
inline bool sameStoredValue(const QByteArray &a, const QByteArray &b)
{
    return a.isNull() == b.isNull() && a == b;
}
} // namespace QKObjectDetail

// The base of every entity: a QObject owned by its context, whose stored values are members
// named in the entity's description (see QKEntityDescription) and exposed as Q_PROPERTYs with
// NOTIFY signals, so key paths ("contact.name"), bindings and sort descriptors reach them.
//
// A setter is one line: `void setName(const QString &v) { setAttribute(m_name, v, "name"); }`;
// to-one setters call setToOne, to-many changes insertIntoToMany / removeFromToMany (define
// those in the .cpp, where the destination class is complete; a header that names another
// entity in a Q_PROPERTY adds Q_MOC_INCLUDE of its header). These
// record the change in the context (for save, rollback and objects-did-change), keep the
// inverse side of a relationship in step and emit the NOTIFY signal.
//
// The constructor taking the context is the one the context uses when it loads objects: it
// sets plain defaults only. Owned children that a new object starts with are made in
// awakeFromInsert(), which the context's generic creation calls (and an entity's own
// public constructor should call too).
class QKObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged STORED false)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged STORED false)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged STORED false)
    Q_PROPERTY(int state READ state NOTIFY stateChanged STORED false)

public:
    // Inserts the new object into `context` (a null context makes a detached object that
    // nothing tracks).
    explicit QKObject(QKManagedObjectContext *context);
    // `init(account:)`: a new object in the account's context. A template so that this header
    // needs no QKAccount; it is instantiated where QKAccount is complete.
    template <typename Account, std::enable_if_t<std::is_same_v<Account, QKAccount>, int> = 0>
    explicit QKObject(Account *account)
        : QKObject(account ? account->managedObjectContext() : nullptr)
    { }
    ~QKObject() override;

    QKManagedObjectContext *managedObjectContext() const { return m_storeState.context(); }
    // The context's root object (the account).
    QKAccount *account() const;
    const QKEntityDescription *entity() const;
    // Unique in the store, stable across saves.
    qint64 objectID() const { return m_storeState.objectID(); }

    bool isInserted() const { return m_storeState.lifecycle() == QKObjectStoreState::Lifecycle::Inserted; }
    bool isDeleted() const { return m_storeState.lifecycle() == QKObjectStoreState::Lifecycle::Deleted; }
    bool isUpdated() const;
    bool hasChanges() const { return isInserted() || isDeleted() || isUpdated(); }

    // The item's number or identifier. The base has none; entities with one override both.
    virtual QString itemID() const;
    virtual void setItemID(const QString &itemID);
    // List row texts; the base shows the item ID and nothing.
    virtual QString title() const;
    virtual QString subtitle() const;
    // QKObjectState bits; the base has none.
    virtual int state() const;

    // A deep copy in the same context: attributes copied, owned children (cascading
    // relationships) copied with it, references kept. The copy belongs to no owner.
    // `forDuplication` is the list module's duplicate command; overrides clear what a
    // duplicate must not inherit.
    virtual QKObject *copy(bool forDuplication = false) const;
    template <typename T> T *copyAs(bool forDuplication = false) const
    {
        return qobject_cast<T *>(copy(forDuplication));
    }

    // A property-list dictionary keyed by attribute names: decimals as text, dates as dates,
    // owned children nested (to-many as arrays), references as dictionaries of their
    // attributes. Values that are "nothing" are left out.
    QVariantMap dictionaryRepresentation() const;
    // Whether a dictionary describes an object of `entityName`: every attribute key of its type
    // and domain, the required keys present, owned children likewise, references dictionaries
    // of their attributes. The error names the key ("items[2].unitCount") and the fault.
    static QKError validateDictionary(
        const QKManagedObjectModel *model, const QString &entityName, const QVariantMap &dictionary);
    // Builds a new object of `entityName` from a dictionary. Every key is checked first (as
    // validateDictionary); on any fault the answer is the error and nothing is inserted.
    // References are left unset: the caller matches them.
    static QKResult<QKObject *> objectWithDictionary(
        QKManagedObjectContext *context, const QString &entityName, const QVariantMap &dictionary);
    // The same, but the children the new object started with (the defaults its class makes)
    // are handed back for the caller to delete with those of other objects in one delete:
    // deleting each on its own looks through every object for references to it.
    static QKResult<QKObject *> objectWithDictionary(QKManagedObjectContext *context, const QString &entityName,
        const QVariantMap &dictionary, QList<QKObject *> &replacedChildren);
    template <typename T, typename Account, std::enable_if_t<std::is_same_v<Account, QKAccount>, int> = 0>
    static QKResult<T *> objectWithDictionary(Account *account, const QVariantMap &dictionary)
    {
        return objectWithDictionary<T>(account->managedObjectContext(), dictionary);
    }
    template <typename T>
    static QKResult<T *> objectWithDictionary(QKManagedObjectContext *context, const QVariantMap &dictionary)
    {
        QKResult<QKObject *> result
            = objectWithDictionary(context, QString::fromLatin1(T::staticMetaObject.className()), dictionary);
        if (!result)
            return result.error();
        return static_cast<T *>(result.value());
    }

    // The class's search rule (`predicate(forMatching:managedObjectContext:)`): matches an object
    // against its own entity's searchable texts, ignoring case and diacritics ("dvorak" finds
    // "Dvořák"); every word of the text must occur in one of them. Entity classes may hide it
    // with their own rule. Each object keeps its texts' folded forms between searches (see
    // QKSearchTextCache), so a keystroke costs reading the texts, not folding them again.
    static QKPredicate predicate(const QString &forMatching, QKManagedObjectContext *context = nullptr);

    // Called for new objects made by generic creation (insertNewObject, copy, dictionary).
    virtual void awakeFromInsert();

    // The stored value of an attribute or to-one relationship (QKObject*) by name.
    QVariant primitiveValue(const char *key) const;

    // The context's bookkeeping of this object (see QKObjectStoreState): readable by anyone,
    // changed by the context and the store only.
    const QKObjectStoreState &storeState() const { return m_storeState; }
    QKObjectStoreState &storeState() { return m_storeState; }

    // For the context, after it changed a stored value behind the setters (undo, the other
    // side of a relationship): the NOTIFY signal and valueDidChange, as a setter would.
    void storedAttributeDidChange(const QKAttributeDescription *attribute);
    void storedRelationshipDidChange(const QKRelationshipDescription *relationship);

signals:
    void itemIDChanged();
    void titleChanged();
    void subtitleChanged();
    void stateChanged();

protected:
    template <typename T> void setAttribute(T &member, const T &value, const char *key)
    {
        if (QKObjectDetail::sameStoredValue(member, value))
            return;
        if (recordsChanges()) {
            const QVariant oldValue = QVariant::fromValue(member);
            member = value;
            attributeDidChange(key, &oldValue);
        } else {
            member = value;
            attributeDidChange(key, nullptr);
        }
    }
    void setToOne(const char *key, QKObject *target);
    void insertIntoToMany(const char *key, QKObject *element, int index = -1);
    void removeFromToMany(const char *key, QKObject *element);
    void moveInToMany(const char *key, int from, int to);

    // Called after a stored value changed, whatever changed it (a setter, the inverse side of a
    // relationship, undo, rollback). Emit the change signals of derived properties here; the
    // base emits titleChanged for "itemID".
    virtual void valueDidChange(const QByteArray &key);

private:
    // A search of predicate() and what it learns of each entity's searchable paths.
    struct Search;
    struct SearchPlan;

    static QKObject *createFromDictionary(
        QKManagedObjectContext *context, const QKEntityDescription *entity, const QVariantMap &dictionary);
    // `replaced` gathers the children the new objects started with, for one delete at the end.
    static QKObject *createFromDictionary(QKManagedObjectContext *context, const QKEntityDescription *entity,
        const QVariantMap &dictionary, QList<QKObject *> &replaced);
    bool recordsChanges() const;
    void attributeDidChange(const char *key, const QVariant *oldValue);
    void emitNotify(const char *key, int signalIndex);

    // Taken afresh from one counter at construction and at every change of a stored value
    // (a setter or an undo), so equal stamps mean the same object with the same values.
    quint64 m_changeStamp;
    // Made by the first search that reads the object. Beside the stamp and the store state
    // (which holds the entity), so a search finds what it needs of an object in one block of
    // memory.
    mutable std::unique_ptr<QKSearchTextCache> m_searchTextCache;
    QKObjectStoreState m_storeState;
};
