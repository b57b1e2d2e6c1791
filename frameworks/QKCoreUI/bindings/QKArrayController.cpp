/*
 * Keeps three lists in step: the content, the arranged objects made from it by filtering and
 * sorting, and the selected positions in the arranged list. Changes to the content by callers go
 * through replaceContent(), which renews the destruction watches and sort key observers and then
 * calls arrange(). arrange() is the only place that rebuilds the arranged list, and it carries the
 * selection over. Selected positions are sorted, unique and within the arranged list whenever
 * signals are emitted. Pending edits are settled before the content or selection is changed by a
 * caller, but not when an object is destroyed.
 */
#include "QKCoreUI/bindings/QKArrayController.h"

#include "QKCore/keyvalue/QKKeyPathObserver.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <algorithm>

namespace {

// Gives valid positions in ascending order without repeats: {3, 1, 3, -1, 7} with a count of 5
// becomes {1, 3}. The sort must come before std::unique, which removes only neighbouring
// duplicates.
QList<int> normalised(QList<int> indexes, qsizetype count)
{
    indexes.removeIf([count](int index) { return index < 0 || index >= count; });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace

QKArrayController::QKArrayController(QObject *parent)
    : QKController(parent)
{ }

QKArrayController::~QKArrayController()
{
    // These observers are created without a parent, so nothing else deletes them.
    qDeleteAll(m_sortKeyObservers);
}

void QKArrayController::bindContent(QObject *observable, const QString &keyPath)
{
    // A controller follows one binding at a time; deleting the old observer ends the earlier one.
    delete m_contentObserver;
    m_contentObserver = new QKKeyPathObserver(observable, keyPath, this);
    auto follow = [this] {
        QList<QObject *> objects;
        for (const QVariant &value : QKKeyValueCoding::listFromValue(m_contentObserver->value())) {
            // Values in the list that are not objects are skipped.
            if (QObject *object = QKKeyValueCoding::objectFromValue(value))
                objects.append(object);
        }
        setContent(objects);
    };
    connect(m_contentObserver, &QKKeyPathObserver::changed, this, follow);
    // Fills the content at once instead of waiting for the first change.
    follow();
}

void QKArrayController::setContent(const QList<QObject *> &content)
{
    commitOrDiscardEditing();
    replaceContent(content, {});
}

void QKArrayController::setSortDescriptors(const QList<QKSortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    observeSortKeys();
    rearrangeObjects();
}

void QKArrayController::setAutomaticallyRearrangesObjects(bool rearranges)
{
    if (rearranges == m_automaticallyRearranges)
        return;
    m_automaticallyRearranges = rearranges;
    observeSortKeys();
    if (rearranges)
        rearrangeObjects();
}

void QKArrayController::observeSortKeys()
{
    // Builds one observer per object and descriptor, so 100 objects with 2 descriptors need 200.
    // They must be rebuilt whenever the content, the descriptors or the automatic setting changes.
    // arrange() itself leaves them alone, so a rearrangement started by an observer does not
    // delete the one that is emitting.
    qDeleteAll(m_sortKeyObservers);
    m_sortKeyObservers.clear();
    if (!m_automaticallyRearranges)
        return;
    for (QObject *object : std::as_const(m_content)) {
        for (const QKSortDescriptor &descriptor : std::as_const(m_sortDescriptors)) {
            auto *observer = new QKKeyPathObserver(object, descriptor.keyPath());
            // The root is null while its object is being destroyed; contentObjectDestroyed arranges then.
            connect(observer, &QKKeyPathObserver::changed, this, [this, observer] {
                if (observer->root())
                    rearrangeObjects();
            });
            m_sortKeyObservers.append(observer);
        }
    }
}

void QKArrayController::setFilterPredicate(FilterPredicate predicate)
{
    m_filterPredicate = std::move(predicate);
    rearrangeObjects();
}

void QKArrayController::rearrangeObjects()
{
    arrange({}, false);
}

bool QKArrayController::setSelectionIndexes(const QList<int> &indexes)
{
    const QList<int> wanted = normalised(indexes, m_arranged.size());
    // Compared after normalising, so choosing the current selection again neither commits an edit
    // nor emits a signal.
    if (wanted == m_selectionIndexes)
        return true;
    if (!commitEditing())
        return false;
    m_selectionIndexes = wanted;
    emit selectionChanged();
    return true;
}

bool QKArrayController::setSelectionIndex(int index)
{
    // A position past the end is filtered out later and also leaves nothing selected.
    return setSelectionIndexes(index < 0 ? QList<int>() : QList<int> {index});
}

QList<QObject *> QKArrayController::selectedObjects() const
{
    QList<QObject *> objects;
    objects.reserve(m_selectionIndexes.size());
    // Relies on the positions fitting m_arranged; both places that store them run them through
    // normalised() first.
    for (int index : m_selectionIndexes)
        objects.append(m_arranged.at(index));
    return objects;
}

bool QKArrayController::setSelectedObjects(const QList<QObject *> &objects)
{
    QList<int> indexes;
    for (QObject *object : objects) {
        const qsizetype index = m_arranged.indexOf(object);
        if (index >= 0)
            indexes.append(int(index));
    }
    return setSelectionIndexes(indexes);
}

QObject *QKArrayController::selection() const
{
    return m_selectionIndexes.size() == 1 ? m_arranged.at(m_selectionIndexes.first()) : nullptr;
}

void QKArrayController::addObject(QObject *object)
{
    addObjects({object});
}

void QKArrayController::addObjects(const QList<QObject *> &objects)
{
    QList<QObject *> added = objects;
    added.removeAll(nullptr);
    if (added.isEmpty())
        return;
    commitOrDiscardEditing();
    replaceContent(m_content + added, m_selectsInsertedObjects ? added : QList<QObject *>());
}

void QKArrayController::insertObject(QObject *object, int contentIndex)
{
    if (!object)
        return;
    commitOrDiscardEditing();
    QList<QObject *> content = m_content;
    // Out of range positions are moved to the nearest end: with 3 objects, 10 appends and -2
    // inserts at the front.
    content.insert(std::clamp<qsizetype>(contentIndex, 0, content.size()), object);
    replaceContent(content, m_selectsInsertedObjects ? QList<QObject *> {object} : QList<QObject *>());
}

void QKArrayController::removeObject(QObject *object)
{
    removeObjects({object});
}

void QKArrayController::removeObjects(const QList<QObject *> &objects)
{
    QList<QObject *> content = m_content;
    for (QObject *object : objects)
        content.removeAll(object);
    // An equal size means none of the objects was in the content, so pending edits are left
    // untouched.
    if (content.size() == m_content.size())
        return;
    commitOrDiscardEditing();
    replaceContent(content, {});
}

void QKArrayController::removeSelectedObjects()
{
    removeObjects(selectedObjects());
}

void QKArrayController::contentObjectDestroyed(QObject *object)
{
    // No commit: the edit may belong to the object that is going.
    m_content.removeAll(object);
    // The object must already be out of m_content here, or new observers would be attached to it
    // while it is being destroyed.
    observeSortKeys();
    arrange({}, false);
    emit contentChanged();
}

void QKArrayController::watch(QObject *object)
{
    // Objects that stay in the content are watched again on each replacement; the unique
    // connection keeps that from calling the slot several times.
    connect(object, &QObject::destroyed, this, &QKArrayController::contentObjectDestroyed, Qt::UniqueConnection);
}

void QKArrayController::replaceContent(QList<QObject *> content, const QList<QObject *> &toSelect)
{
    content.removeAll(nullptr);
    for (QObject *object : std::as_const(m_content)) {
        // An object that leaves the content must no longer trigger contentObjectDestroyed(), while
        // one that stays keeps its connection.
        if (!content.contains(object))
            disconnect(object, &QObject::destroyed, this, &QKArrayController::contentObjectDestroyed);
    }
    for (QObject *object : std::as_const(content))
        watch(object);
    // Stored before the next two calls because both read m_content.
    m_content = std::move(content);
    observeSortKeys();
    arrange(toSelect, !toSelect.isEmpty());
    emit contentChanged();
}

void QKArrayController::arrange(const QList<QObject *> &toSelect, bool useToSelect)
{
    // Taken before m_arranged is replaced, since the old positions have meaning only in the old
    // list. After a destruction these copies can still hold the dying object's pointer, so they
    // are only compared, never dereferenced.
    const QList<QObject *> previousArranged = m_arranged;
    const QList<QObject *> previousSelected = selectedObjects();
    const QList<int> previousIndexes = m_selectionIndexes;

    QList<QObject *> filtered;
    filtered.reserve(m_content.size());
    for (QObject *object : std::as_const(m_content)) {
        if (!m_filterPredicate || m_filterPredicate(object))
            filtered.append(object);
    }
    m_arranged = QKSortDescriptor::sorted(filtered, m_sortDescriptors);

    QList<int> indexes;
    if (useToSelect || m_preservesSelection) {
        // Objects are looked up by identity in the new order; those filtered out are dropped.
        // Without preserved selection the old positions stay and may now mean other objects.
        for (QObject *object : useToSelect ? toSelect : previousSelected) {
            const qsizetype index = m_arranged.indexOf(object);
            if (index >= 0)
                indexes.append(int(index));
        }
    } else {
        indexes = previousIndexes;
    }
    indexes = normalised(indexes, m_arranged.size());
    if (indexes.isEmpty() && m_avoidsEmptySelection && !m_arranged.isEmpty()) {
        // Stays near the earlier selection: if position 4 was selected and 3 objects remain,
        // position 2 is chosen. With no earlier selection it is the first object.
        const int near = previousIndexes.isEmpty() ? 0 : previousIndexes.first();
        indexes = {int(std::min<qsizetype>(near, m_arranged.size() - 1))};
    }
    m_selectionIndexes = indexes;

    // Both lists are updated before either signal, so a slot reads matching state.
    if (m_arranged != previousArranged)
        emit arrangedObjectsChanged();
    // Positions alone are not enough: after a re-sort position 0 can hold a different object,
    // which is a changed selection too.
    if (m_selectionIndexes != previousIndexes || selectedObjects() != previousSelected)
        emit selectionChanged();
}
