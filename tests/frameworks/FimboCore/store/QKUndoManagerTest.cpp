/*
 * Checks undo and redo on a context backed by a real store file. A step collects what changed
 * during one event-loop turn, or during an explicit group, so the tests end turns by hand to
 * decide where steps begin and finish. Results are read twice: from the live objects, and through
 * a second context that opens the same file and so sees just what was saved. Saves are placed
 * between undo and redo because the history has to survive them and the next save has to write the
 * restored state.
 */
#include "StoreTestEntities.h"

#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKUndoManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives one string per line in the invoice's order, such as "a=100", so a single comparison covers
// order, text and price.
QStringList linesOf(const TestInvoice *invoice)
{
    QStringList lines;
    for (const TestLine *line : invoice->lines())
        lines.append(line->text() + u'=' + line->unitPrice().toString());
    return lines;
}

// A saved invoice with lines a, b and c at 100; the history starts after it.
class QKUndoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&storeTestModel());
        // The store and save calls return something that is true on failure, hence the
        // ASSERT_FALSE around them.
        ASSERT_FALSE(context->openStore(folder.filePath(QStringLiteral("Document.sqlite"))));
        contact = new TestContact(context.get());
        contact->setName(QStringLiteral("Leoš Janáček"));
        invoice = new TestSentInvoice(context.get());
        invoice->setItemID(QStringLiteral("2024001"));
        invoice->setContact(contact);
        for (const char *text : {"a", "b", "c"}) {
            auto *line = new TestLine(context.get());
            line->setText(QString::fromLatin1(text));
            line->setUnitPrice(QKDecimal(100));
            invoice->addLine(line);
        }
        ASSERT_FALSE(context->save());
        // Ending the turn here closes whatever building the invoice left pending. The assertion
        // after it makes sure the tests count their steps from zero.
        undo = context->undoManager();
        endTurn();
        ASSERT_FALSE(undo->canUndo());
    }

    // What one user action changed is one step: the step ends with the event-loop turn.
    static void endTurn() { QCoreApplication::processEvents(); }

    // The invoice as the store has it.
    QStringList storedLines() const
    {
        // A separate context holds none of the unsaved changes of the first, so a missing save
        // shows up as old lines here.
        QKManagedObjectContext other(&storeTestModel());
        EXPECT_FALSE(other.openStore(context->storePath()));
        const QList<TestSentInvoice *> invoices = other.fetchObjects<TestSentInvoice>();
        // The marker text keeps a missing or duplicated invoice apart from one that has no lines.
        return invoices.size() == 1 ? linesOf(invoices.first()) : QStringList {QStringLiteral("no invoice")};
    }

    // Declared before the context so that it is destroyed after it: the store is let go before its
    // directory is removed.
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKUndoManager *undo = nullptr;
    TestContact *contact = nullptr;
    TestSentInvoice *invoice = nullptr;
};

} // namespace

TEST_F(QKUndoManagerTest, ARemovedLineAndAChangedPriceComeBackAcrossSavesAndRedoDoesThemAgain)
{
    // Two turns make two steps, the price first and the deletion second, so the first undo below
    // returns line a and leaves b at 250.
    invoice->lines().at(1)->setUnitPrice(QKDecimal(250));
    endTurn();
    ASSERT_FALSE(context->deleteObject(invoice->lines().at(0)));
    endTurn();
    ASSERT_FALSE(context->save());
    ASSERT_EQ(storedLines(), (QStringList {"b=250", "c=100"}));

    // The line comes back in its place with its values, and a save stores it again.
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(linesOf(invoice), (QStringList {"a=100", "b=250", "c=100"}));
    // Both sides of the relation have to be restored, the line's invoice as well as the invoice's
    // list.
    EXPECT_EQ(invoice->lines().at(0)->invoice(), invoice);
    ASSERT_FALSE(context->save());
    EXPECT_EQ(storedLines(), (QStringList {"a=100", "b=250", "c=100"}));

    undo->undo();
    EXPECT_EQ(linesOf(invoice), (QStringList {"a=100", "b=100", "c=100"}));
    EXPECT_FALSE(undo->canUndo());
    // The file still has b at 250 from the last save while memory is back at 100, so going back to
    // the start of the history is itself an unsaved change.
    EXPECT_TRUE(context->hasChanges());

    // Redo runs in the order of the original actions: b goes to 250, then line a is deleted.
    undo->redo();
    undo->redo();
    EXPECT_EQ(linesOf(invoice), (QStringList {"b=250", "c=100"}));
    EXPECT_FALSE(undo->canRedo());
    ASSERT_FALSE(context->save());
    EXPECT_EQ(storedLines(), (QStringList {"b=250", "c=100"}));

    // Twice round, through the store each time.
    undo->undo();
    ASSERT_FALSE(context->save());
    EXPECT_EQ(storedLines(), (QStringList {"a=100", "b=250", "c=100"}));
}

TEST_F(QKUndoManagerTest, ADeleteWithWhatItCascadesToIsOneStepAndANewObjectUndoneIsGoneFromTheStore)
{
    // The delete takes the three lines with it and drops the invoice from the contact's list,
    // while the contact stays. One undo has to reverse the lot, as the empty history further down
    // confirms.
    ASSERT_FALSE(context->deleteObject(invoice));
    endTurn();
    EXPECT_TRUE(context->fetchObjects<TestLine>().isEmpty());
    EXPECT_TRUE(contact->invoices().isEmpty());
    ASSERT_FALSE(context->save());
    undo->undo();
    // The fixture's pointer is used again after a delete and a save, so undo must bring back the
    // same object and not an equal new one.
    EXPECT_EQ(linesOf(invoice), (QStringList {"a=100", "b=100", "c=100"}));
    EXPECT_EQ(invoice->contact(), contact);
    EXPECT_EQ(contact->invoices(), QList<TestInvoice *> {invoice});
    ASSERT_FALSE(context->save());
    EXPECT_EQ(storedLines(), (QStringList {"a=100", "b=100", "c=100"}));
    EXPECT_FALSE(undo->canUndo());

    // A contact made and named in one action, saved, undone and saved: gone from the file; redone:
    // back with its name.
    auto *added = new TestContact(context.get());
    added->setName(QStringLiteral("Bohuslav Martinů"));
    endTurn();
    ASSERT_FALSE(context->save());
    // The contact is already in the file, so undoing its creation has to make the next save delete
    // the row, not merely forget the object.
    undo->undo();
    ASSERT_FALSE(context->save());
    // Opens the file afresh at each call, so the list shows what the latest save left there.
    const auto names = [this] {
        QKManagedObjectContext other(&storeTestModel());
        EXPECT_FALSE(other.openStore(context->storePath()));
        QStringList list;
        for (const TestContact *c : other.fetchObjects<TestContact>())
            list.append(c->name());
        return list;
    };
    EXPECT_EQ(names(), QStringList {QStringLiteral("Leoš Janáček")});
    undo->redo();
    // Asserted before saving: the contact must be back in memory first, and the save then writes
    // it again.
    ASSERT_EQ(context->fetchObjects<TestContact>().size(), 2);
    ASSERT_FALSE(context->save());
    EXPECT_EQ(names(), (QStringList {QStringLiteral("Leoš Janáček"), QStringLiteral("Bohuslav Martinů")}));
}

TEST_F(QKUndoManagerTest, AGroupSpansTurnsARolledBackGuardLeavesNoStepAndANewChangeEndsRedo)
{
    // A drag: many turns, one step.
    undo->beginUndoGrouping();
    for (int price : {110, 120, 130}) {
        invoice->lines().at(0)->setUnitPrice(QKDecimal(price));
        endTurn();
    }
    invoice->setText(QStringLiteral("Moved"));
    endTurn();
    undo->endUndoGrouping();
    undo->undo();
    EXPECT_EQ(linesOf(invoice).at(0), QStringLiteral("a=100"));
    EXPECT_EQ(invoice->text(), QString());
    EXPECT_FALSE(undo->canUndo());

    // What a guard takes back is no step.
    {
        // Left without keeping the changes, the guard removes the new line and resets the text at
        // the closing brace, before the turn ends.
        QKChangeGuard guard(context.get());
        auto *line = new TestLine(context.get());
        line->setText(QStringLiteral("imported"));
        invoice->addLine(line);
        invoice->setText(QStringLiteral("Imported"));
    }
    endTurn();
    EXPECT_EQ(invoice->lines().size(), 3);
    EXPECT_FALSE(undo->canUndo());
    // The undone drag can still be redone: changes that were rolled back must not clear the redo
    // history, whereas the lasting edit below does.
    EXPECT_TRUE(undo->canRedo());

    // Edits made after an undo end the way forward.
    invoice->setText(QStringLiteral("Edited"));
    endTurn();
    EXPECT_FALSE(undo->canRedo());
    // The edit is a step of its own, so undoing it returns the text to empty, as it was after the
    // drag was undone.
    undo->undo();
    EXPECT_EQ(invoice->text(), QString());
}
