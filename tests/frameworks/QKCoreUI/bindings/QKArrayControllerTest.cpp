/*
 * Tests how an array controller turns its content into a sorted and filtered arrangement, and how
 * its selection behaves while that arrangement changes. Content, sort descriptors and a filter go
 * in; the tests read back the arranged objects as a list of item IDs and compare the selected
 * objects and indexes. Selection belongs to objects and not to rows, so it must survive a new
 * order, while removed, destroyed or filtered objects drop out of it. Registered editors can block
 * a selection change, and one controller can take its content from another.
 */
#include "BindingTestObjects.h"

#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKEditor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so the list passed in must hold BTInvoice objects only.
QStringList ids(const QList<QObject *> &objects)
{
    QStringList result;
    for (const QObject *object : objects)
        result.append(static_cast<const BTInvoice *>(object)->itemID());
    return result;
}

// An editor whose pending edit cannot be committed, as a field holding invalid text.
class RefusingEditor : public QKEditor
{
public:
    bool commitEditing() override { return !pending; }
    void discardEditing() override { pending = false; }
    bool hasPendingEdit() const override { return pending; }
    // Starts out pending, so the editor refuses a commit as soon as it is registered.
    bool pending = true;
};

} // namespace

TEST(QKArrayController, ArrangesStablyByKeyPathAndFilter)
{
    // Two pairs share an index, a and c with 2, b and d with 1, so the sorts below show whether
    // ties keep their content order.
    BTInvoice a(QStringLiteral("a"), 2), b(QStringLiteral("b"), 1), c(QStringLiteral("c"), 2),
        d(QStringLiteral("d"), 1);
    QKArrayController controller;
    QSignalSpy arranged(&controller, &QKArrayController::arrangedObjectsChanged);
    controller.setContent(QList<BTInvoice *> {&a, &b, &c, &d});
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"a", "b", "c", "d"}));

    controller.setSortDescriptors({QKSortDescriptor(QStringLiteral("index"))});
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"b", "d", "a", "c"}));
    controller.setSortDescriptors({QKSortDescriptor(QStringLiteral("index"), false)});
    // Descending order swaps the groups but not the ties: a still comes before c. Simply reversing
    // the ascending list would give c, a, d, b.
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"a", "c", "b", "d"}));
    EXPECT_EQ(controller.arrangedObjects_fix(), controller.arrangedObjects());

    controller.setFilterPredicate(
        [](const QObject *object) { return static_cast<const BTInvoice *>(object)->itemID() != "c"; });
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"a", "b", "d"}));
    EXPECT_EQ(controller.content().size(), 4);
    // One signal for each of the four changes so far: the content, two sorts and the filter.
    EXPECT_EQ(arranged.count(), 4);

    // A changed sort key shows after rearranging.
    d.setIndex(5);
    // Automatic rearranging has not been turned on, so the new index 5 leaves the order alone
    // until rearrangeObjects. Then d with 5 leads a with 2 and b with 1.
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"a", "b", "d"}));
    controller.rearrangeObjects();
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"d", "a", "b"}));
    EXPECT_EQ(controller.arrangedObjectsOf<BTInvoice>().first(), &d);
}

TEST(QKArrayController, KeepsSelectedObjectsAcrossSortingAndFiltering)
{
    BTInvoice a(QStringLiteral("a"), 3), b(QStringLiteral("b"), 2), c(QStringLiteral("c"), 1);
    QKArrayController controller;
    controller.setContent(QList<BTInvoice *> {&a, &b, &c});
    // Content without a selection selects the first object.
    EXPECT_EQ(controller.selection(), &a);

    ASSERT_TRUE(controller.setSelectedObjects({&b, &c}));
    EXPECT_EQ(controller.selectionIndexes(), QList<int>({1, 2}));
    EXPECT_EQ(controller.selection(), nullptr); // several selected

    QSignalSpy selectionChanged(&controller, &QKArrayController::selectionChanged);
    controller.setSortDescriptors({QKSortDescriptor(QStringLiteral("index"))});
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"c", "b", "a"}));
    // c has moved from row 2 to row 0 and b has stayed in row 1, so the indexes change while the
    // selected objects do not. That counts as one selection change.
    EXPECT_EQ(controller.selectionIndexes(), QList<int>({0, 1}));
    EXPECT_EQ(ids(controller.selectedObjects()), QStringList({"c", "b"}));
    EXPECT_EQ(selectionChanged.count(), 1);

    // Filtered out objects leave the selection; those that remain stay selected.
    controller.setFilterPredicate(
        [](const QObject *object) { return static_cast<const BTInvoice *>(object)->itemID() != "c"; });
    EXPECT_EQ(ids(controller.selectedObjects()), QStringList({"b"}));
    // An empty predicate takes the filter off. It brings c back to the list, but not back into the
    // selection.
    controller.setFilterPredicate({});
    EXPECT_EQ(ids(controller.selectedObjects()), QStringList({"b"}));
}

TEST(QKArrayController, AddingRemovingAndDestroyingObjects)
{
    BTInvoice a(QStringLiteral("a"), 1), b(QStringLiteral("b"), 2);
    QKArrayController controller;
    controller.setSortDescriptors({QKSortDescriptor(QStringLiteral("index"))});
    controller.setContent(QList<BTInvoice *> {&b, &a});

    auto *c = new BTInvoice(QStringLiteral("c"), 0);
    // Index 0 sorts c to the front, and adding an object also selects it.
    controller.addObject(c);
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"c", "a", "b"}));
    EXPECT_EQ(controller.selection(), c);

    // Removing the selection selects the object now in its place.
    controller.setSelectionIndex(1);
    controller.removeSelectedObjects();
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"c", "b"}));
    EXPECT_EQ(controller.selection(), &b);

    controller.setSelectedObjects({c});
    // c is deleted while it is still in the content and selected. The controller must notice this
    // by itself, drop the pointer and select what is left.
    delete c;
    EXPECT_EQ(ids(controller.content()), QStringList({"b"}));
    EXPECT_EQ(controller.selection(), &b);

    // Allows an empty selection. Removing the last object then leaves index -1, and canRemove
    // turns false.
    controller.setAvoidsEmptySelection(false);
    controller.removeObject(&b);
    EXPECT_TRUE(controller.arrangedObjects().isEmpty());
    EXPECT_EQ(controller.selectionIndex(), -1);
    EXPECT_FALSE(controller.canRemove());
}

TEST(QKArrayController, ASelectionChangeWaitsForPendingEditsToCommit)
{
    BTInvoice a(QStringLiteral("a")), b(QStringLiteral("b"));
    QKArrayController controller;
    controller.setContent(QList<BTInvoice *> {&a, &b});
    RefusingEditor editor;
    controller.registerEditor(&editor);

    // The refused call must leave the selection on a; once the editor has nothing pending, the
    // same call succeeds.
    EXPECT_FALSE(controller.setSelectionIndex(1));
    EXPECT_EQ(controller.selection(), &a);
    editor.pending = false;
    EXPECT_TRUE(controller.setSelectionIndex(1));
    EXPECT_EQ(controller.selection(), &b);

    // New content cannot wait: the invalid edit is dropped.
    editor.pending = true;
    controller.setContent(QList<BTInvoice *> {&a});
    EXPECT_FALSE(editor.pending);
    // The editor is destroyed before the controller, so it leaves the controller's list first.
    controller.unregisterEditor(&editor);
}

TEST(QKArrayController, RearrangesByItselfWhenAskedTo)
{
    BTInvoice a(QStringLiteral("a"), 1), b(QStringLiteral("b"), 2), c(QStringLiteral("c"), 3);
    QKArrayController controller;
    controller.setSortDescriptors({QKSortDescriptor(QStringLiteral("index"))});
    controller.setContent(QList<BTInvoice *> {&c, &b, &a});
    controller.setSelectedObjects({&a});
    controller.setAutomaticallyRearrangesObjects(true);

    // With index 9, a moves behind b with 2 and c with 3 without a call to rearrangeObjects, and
    // its selection goes with it from row 0 to row 2.
    a.setIndex(9);
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"b", "c", "a"}));
    EXPECT_EQ(controller.selection(), &a);
    EXPECT_EQ(controller.selectionIndex(), 2);

    {
        // d joins after the option was turned on and must be followed as well: index 4 puts it
        // between c with 3 and a with 9. Its destruction at the closing brace must take it out
        // again.
        BTInvoice d(QStringLiteral("d"), 0);
        controller.addObject(&d);
        d.setIndex(4);
        EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"b", "c", "d", "a"}));
    }
    EXPECT_EQ(ids(controller.arrangedObjects()), QStringList({"b", "c", "a"}));
}

TEST(QKArrayController, BoundContentFollowsTheListAtItsKeyPath)
{
    BTInvoice a(QStringLiteral("a"), 1), b(QStringLiteral("b"), 2), c(QStringLiteral("c"), 3);
    QKArrayController documents;
    documents.setContent(QList<BTInvoice *> {&a, &b, &c});
    ASSERT_TRUE(documents.setSelectionIndexes({0, 2}));

    QKArrayController lines;
    // The documents' selected objects become the content of lines: rows 0 and 2 are a and c. A new
    // selection must replace the list, and an empty one must empty it.
    lines.bindContent(&documents, QStringLiteral("selectedObjects"));
    EXPECT_EQ(ids(lines.content()), QStringList({"a", "c"}));
    ASSERT_TRUE(documents.setSelectionIndexes({1}));
    EXPECT_EQ(ids(lines.content()), QStringList({"b"}));
    ASSERT_TRUE(documents.setSelectionIndexes({}));
    EXPECT_TRUE(lines.content().isEmpty());
}
