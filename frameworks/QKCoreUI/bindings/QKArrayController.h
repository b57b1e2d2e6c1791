#pragma once

#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/bindings/QKController.h"

#include <QList>
#include <QObject>

#include <functional>

// A list of objects (its content) arranged for display: filtered by a predicate, then sorted
// stably by sort descriptors. The selection is a set of positions in the arranged objects;
// the selected objects stay selected across re-sorting and filtering while they remain
// arranged. Fields bind to "selection.<key path>": the selection is the one selected object
// (null when none or several are selected).
//
// The controller does not own its objects; one that is destroyed leaves the content.
class QKKeyPathObserver;

class QKArrayController : public QKController
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QList<QObject *> arrangedObjects READ arrangedObjects NOTIFY arrangedObjectsChanged)
    Q_PROPERTY(QObject *selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(QList<QObject *> selectedObjects READ selectedObjects NOTIFY selectionChanged)
    Q_PROPERTY(QList<int> selectionIndexes READ selectionIndexes WRITE setSelectionIndexes NOTIFY selectionChanged)
    Q_PROPERTY(int selectionIndex READ selectionIndex WRITE setSelectionIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY selectionChanged)

public:
    using FilterPredicate = std::function<bool(const QObject *)>;

    explicit QKArrayController(QObject *parent = nullptr);
    ~QKArrayController() override;

    QList<QObject *> content() const { return m_content; }
    // Commits pending edits first (an edit that cannot be committed is dropped).
    void setContent(const QList<QObject *> &content);
    template <typename T> void setContent(const QList<T *> &content)
    {
        setContent(QList<QObject *>(content.cbegin(), content.cend()));
    }
    // The content follows the list at `keyPath` of `observable` (empty when there is none), as
    // a table of a selected document's lines follows "selection.items".
    void bindContent(QObject *observable, const QString &keyPath);

    QList<QKSortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<QKSortDescriptor> &descriptors);
    FilterPredicate filterPredicate() const { return m_filterPredicate; }
    // An empty function shows every object.
    void setFilterPredicate(FilterPredicate predicate);
    // Arranges again, for when a sort key or what the filter reads has changed.
    void rearrangeObjects();

    QList<QObject *> arrangedObjects() const { return m_arranged; }
    // The arranged objects as a list (the same as arrangedObjects()).
    QList<QObject *> arrangedObjects_fix() const { return m_arranged; }
    template <typename T> QList<T *> arrangedObjectsOf() const
    {
        QList<T *> objects;
        for (QObject *object : m_arranged) {
            if (T *typed = qobject_cast<T *>(object))
                objects.append(typed);
        }
        return objects;
    }

    // Ascending positions in arrangedObjects().
    QList<int> selectionIndexes() const { return m_selectionIndexes; }
    // False, with the selection unchanged, when pending edits cannot be committed.
    // Positions outside the arranged objects are ignored.
    bool setSelectionIndexes(const QList<int> &indexes);
    int selectionIndex() const { return m_selectionIndexes.isEmpty() ? -1 : m_selectionIndexes.first(); }
    // -1 clears the selection.
    bool setSelectionIndex(int index);
    QList<QObject *> selectedObjects() const;
    // Selects those of `objects` that are arranged.
    bool setSelectedObjects(const QList<QObject *> &objects);
    bool clearSelection() { return setSelectionIndexes({}); }
    QObject *selection() const;
    bool canRemove() const { return !m_selectionIndexes.isEmpty(); }

    // Adds at the end of the content, arranges, and selects the object (selectsInsertedObjects).
    void addObject(QObject *object);
    void addObjects(const QList<QObject *> &objects);
    void insertObject(QObject *object, int contentIndex);
    void removeObject(QObject *object);
    void removeObjects(const QList<QObject *> &objects);
    void removeSelectedObjects();

    // When the selection would become empty and objects are arranged, select one (the first,
    // or the one now at the position of the earlier selection). Default true.
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool avoids) { m_avoidsEmptySelection = avoids; }
    // Keep the selected objects (not positions) selected when arranging again. Default true.
    bool preservesSelection() const { return m_preservesSelection; }
    void setPreservesSelection(bool preserves) { m_preservesSelection = preserves; }
    // Select objects added through addObject(s)/insertObject. Default true.
    bool selectsInsertedObjects() const { return m_selectsInsertedObjects; }
    void setSelectsInsertedObjects(bool selects) { m_selectsInsertedObjects = selects; }
    // Arrange again whenever a sort key path of a content object changes. Default false: the
    // program calls rearrangeObjects().
    bool automaticallyRearrangesObjects() const { return m_automaticallyRearranges; }
    void setAutomaticallyRearrangesObjects(bool rearranges);

signals:
    void contentChanged();
    void arrangedObjectsChanged();
    void selectionChanged();

private:
    void contentObjectDestroyed(QObject *object);
    void watch(QObject *object);
    void replaceContent(QList<QObject *> content, const QList<QObject *> &toSelect);
    void arrange(const QList<QObject *> &toSelect, bool useToSelect);
    void observeSortKeys();

    QList<QObject *> m_content;
    QList<QObject *> m_arranged;
    QList<int> m_selectionIndexes;
    QList<QKSortDescriptor> m_sortDescriptors;
    FilterPredicate m_filterPredicate;
    bool m_avoidsEmptySelection = true;
    bool m_preservesSelection = true;
    bool m_selectsInsertedObjects = true;
    bool m_automaticallyRearranges = false;
    QList<QKKeyPathObserver *> m_sortKeyObservers;
    QKKeyPathObserver *m_contentObserver = nullptr;
};
