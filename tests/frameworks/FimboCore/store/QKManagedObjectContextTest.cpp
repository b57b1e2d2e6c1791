/*
 * Exercises an object context on a small model of invoices, lines, sales, contacts, currencies and
 * groups. Tests edit objects in memory and then look at three things: the relationships, the
 * context's lists of changes with the signals it sends, and what reached the store. The last is
 * read through a second context opened on the same file. Most tests start from savedInvoice(),
 * which saves a connected set of objects and flushes pending notifications, so that later changes
 * can be counted from zero.
 */
#include "StoreTestEntities.h"

#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCore/keyvalue/QKSortDescriptor.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pointers travel in the notification as QObject pointers inside variants. A missing key gives an
// empty list, and an object that is no QKObject gives a null entry, which would then fail the
// comparison with the change set.
QList<QKObject *> objectsIn(const QVariantMap &userInfo, const QString &key)
{
    QList<QKObject *> objects;
    for (const QVariant &value : userInfo.value(key).toList())
        objects.append(qobject_cast<QKObject *>(value.value<QObject *>()));
    return objects;
}

// Keeps the order of the lines, so comparing the result checks their order as well as their
// content.
QStringList lineTexts(const TestInvoice *invoice)
{
    QStringList texts;
    for (const TestLine *line : invoice->lines())
        texts.append(line->text());
    return texts;
}

class QKManagedObjectContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&storeTestModel());
        // Stops the test before its body if the store can't be opened, since the error returned
        // tests true on failure.
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
    }

    // An invoice with a contact, a currency, a sale and lines "a", "b", "c", saved.
    TestSentInvoice *savedInvoice()
    {
        // The contact and the currency are kept in the fixture because tests delete them or
        // compare against them. The sale and the lines are reached through the invoice.
        contact = new TestContact(context.get());
        contact->setName(QStringLiteral("Antonín Dvořák"));
        currency = new TestCurrency(context.get());
        currency->setCode(QStringLiteral("CZK"));
        auto *invoice = new TestSentInvoice(context.get());
        invoice->setItemID(QStringLiteral("2024001"));
        invoice->setText(QStringLiteral("Symphony No. 9"));
        // 12150 with 2 decimal places is 121.50.
        invoice->setTotal(QKDecimal(12150, 2));
        invoice->setContact(contact);
        invoice->setCurrency(currency);
        auto *sale = new TestSale(context.get());
        sale->setPercentage(QKDecimal(5));
        // A sale without an invoice fails validation, so it has to be attached before the save
        // below.
        invoice->setSale(sale);
        for (const char *text : {"a", "b", "c"}) {
            auto *line = new TestLine(context.get());
            line->setText(QString::fromLatin1(text));
            line->setUnitPrice(QKDecimal(100));
            invoice->addLine(line);
        }
        // EXPECT rather than ASSERT: the fatal macros return without a value, which a function
        // with a return value doesn't allow.
        EXPECT_FALSE(context->save());
        // Sends the notification for the new objects now. Without it that notification would still
        // be pending and would mix with the changes a test makes next.
        context->processPendingChanges();
        return invoice;
    }

    // The new context has its own objects and sees only what was saved, while the first one stays
    // open. Tests that go on using fetched objects keep this context in a local variable; a
    // temporary one serves only to count them.
    std::unique_ptr<QKManagedObjectContext> reopened()
    {
        auto other = std::make_unique<QKManagedObjectContext>(&storeTestModel());
        EXPECT_FALSE(other->openStore(context->storePath()));
        return other;
    }

    // Destroyed after the context, as it is declared before it, so the folder outlives the open
    // store.
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    TestContact *contact = nullptr;
    TestCurrency *currency = nullptr;
};

TEST_F(QKManagedObjectContextTest, BothSidesOfARelationshipStayInStep)
{
    auto *first = new TestSentInvoice(context.get());
    auto *second = new TestReceivedInvoice(context.get());
    auto *line = new TestLine(context.get());
    // Only the line's side is set; the invoice's list has to follow by itself.
    line->setInvoice(first);
    EXPECT_EQ(first->lines(), (QList<TestLine *> {line}));

    second->addLine(line); // moves it
    EXPECT_TRUE(first->lines().isEmpty());
    EXPECT_EQ(line->invoice(), second);

    auto *buyer = new TestContact(context.get());
    buyer->setName(QStringLiteral("Buyer"));
    first->setContact(buyer);
    second->setContact(buyer);
    EXPECT_EQ(buyer->invoices(), (QList<TestInvoice *> {first, second}));
    // Clearing the to-one side also takes the invoice out of the buyer's list, and the other
    // invoice stays there.
    first->setContact(nullptr);
    EXPECT_EQ(buyer->invoices(), (QList<TestInvoice *> {second}));

    // An owned to-one has one owner at a time.
    auto *sale = new TestSale(context.get());
    first->setSale(sale);
    second->setSale(sale);
    // Giving the sale to the second invoice takes it from the first, which is left with none
    // instead of sharing it.
    EXPECT_EQ(first->sale(), nullptr);
    EXPECT_EQ(sale->invoice(), second);

    // Key paths reach through relationships, lists included.
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(line, QStringLiteral("invoice.contact.name")).toString(),
        QStringLiteral("Buyer"));
    // @count is computed from the list. The result is 1 because the line was moved to this invoice
    // above.
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(second, QStringLiteral("lines.@count")).toInt(), 1);

    // Sort descriptors follow the same key paths.
    auto *other = new TestContact(context.get());
    other->setName(QStringLiteral("Another"));
    // The first invoice now belongs to "Another" and the second to "Buyer". They are passed in the
    // opposite order, so the sort has to swap them.
    first->setContact(other);
    const QList<TestInvoice *> byContact = QKSortDescriptor::sorted(
        QList<TestInvoice *> {second, first}, {QKSortDescriptor(QStringLiteral("contact.name"))});
    EXPECT_EQ(byContact, (QList<TestInvoice *> {first, second}));

    // Wrong destination types are refused.
    QKKeyValueCoding::setValueForKey(line, QStringLiteral("invoice"), QVariant::fromValue<QObject *>(buyer));
    EXPECT_EQ(line->invoice(), second);
}

TEST_F(QKManagedObjectContextTest, TracksInsertedUpdatedAndDeletedObjects)
{
    TestSentInvoice *invoice = savedInvoice();
    // Confirms the starting point: a save leaves nothing pending, so what is listed below comes
    // from this test alone.
    EXPECT_FALSE(context->hasChanges());

    // Set twice on purpose: the invoice must still appear only once among the updated objects.
    invoice->setText(QStringLiteral("Changed"));
    invoice->setText(QStringLiteral("Changed"));
    auto *extra = new TestLine(context.get());
    invoice->addLine(extra);
    // This is line "a". The new line was appended, so it doesn't shift the index.
    TestLine *removed = invoice->lines().at(0);
    ASSERT_FALSE(context->deleteObject(removed));

    EXPECT_TRUE(context->hasChanges());
    // Being added to the invoice changes the new line as well, but an object not yet saved counts
    // as inserted only, not as updated too.
    EXPECT_EQ(context->insertedObjects(), (QList<QKObject *> {extra}));
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *> {invoice}));
    EXPECT_EQ(context->deletedObjects(), (QList<QKObject *> {removed}));
    EXPECT_TRUE(invoice->isUpdated());
    EXPECT_FALSE(contact->isUpdated());

    ASSERT_FALSE(context->save());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(context->insertedObjects().isEmpty());
    EXPECT_FALSE(extra->isInserted());

    auto other = reopened();
    auto *stored = other->fetchObjects<TestSentInvoice>().first();
    EXPECT_EQ(stored->text(), QStringLiteral("Changed"));
    // Line "a" is gone and the new line, which was given no text, comes last. That makes three
    // stored lines: 3 + 1 - 1.
    EXPECT_EQ(lineTexts(stored), (QStringList {"b", "c", ""}));
    EXPECT_EQ(other->fetchObjects<TestLine>().size(), 3);
}

TEST_F(QKManagedObjectContextTest, ObjectsDidChangeIsPostedOncePerTurn)
{
    TestSentInvoice *invoice = savedInvoice();
    // The signal and the named notification are recorded side by side, to be compared below.
    QSignalSpy spy(context.get(), &QKManagedObjectContext::objectsDidChange);
    QList<QVariantMap> posted;
    QObject receiver;
    QKNotificationCenter::defaultCenter().addObserver(
        &receiver, QKManagedObjectContext::ObjectsDidChangeNotification,
        [&posted](const QKNotification &n) { posted.append(n.userInfo); }, context.get());

    auto *line = new TestLine(context.get());
    line->setText(QStringLiteral("new"));
    invoice->addLine(line); // created, then added: seen once, as inserted
    invoice->setText(QStringLiteral("x"));
    invoice->setTotal(QKDecimal(1));
    TestLine *gone = invoice->lines().at(0);
    ASSERT_FALSE(context->deleteObject(gone));
    auto *transient = new TestLine(context.get());
    ASSERT_FALSE(context->deleteObject(transient)); // inserted and deleted in one turn: never seen
    // Nothing is sent while the changes are being made; they are collected until the event loop
    // runs.
    EXPECT_EQ(spy.count(), 0);

    // The first pass delivers the collected changes. The second shows that no further post was
    // left in the queue.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    ASSERT_EQ(posted.size(), 1);
    const auto changes = spy.at(0).at(0).value<QKChangeSet>();
    // The three lists are compared in full, so this also proves that the transient line appears in
    // none of them and that the new line isn't repeated as updated.
    EXPECT_EQ(changes.inserted, (QList<QKObject *> {line}));
    EXPECT_EQ(changes.updated, (QList<QKObject *> {invoice}));
    EXPECT_EQ(changes.deleted, (QList<QKObject *> {gone}));
    EXPECT_EQ(line->invoice(), invoice);
    // The named notification carries the same objects under its keys.
    EXPECT_EQ(objectsIn(posted.first(), QStringLiteral("inserted")), changes.inserted);
    EXPECT_EQ(objectsIn(posted.first(), QStringLiteral("updated")), changes.updated);
    EXPECT_EQ(objectsIn(posted.first(), QStringLiteral("deleted")), changes.deleted);

    // An explicit call posts at once; nothing pending posts nothing.
    invoice->setText(QStringLiteral("y"));
    context->processPendingChanges();
    // Two in all: one from the event loop and one from the explicit call.
    EXPECT_EQ(spy.count(), 2);
    // Neither a repeated call nor the event loop adds a post. The explicit call above has
    // therefore also used up the post that its change had scheduled.
    context->processPendingChanges();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 2);

    QSignalSpy saved(context.get(), &QKManagedObjectContext::didSave);
    ASSERT_FALSE(context->save());
    ASSERT_EQ(saved.count(), 1);
    // The deletion was already announced by objectsDidChange, yet the save reports it again:
    // didSave covers what has changed since the last save, not since the last notification.
    EXPECT_EQ(saved.at(0).at(0).value<QKChangeSet>().deleted, (QList<QKObject *> {gone}));
}

TEST_F(QKManagedObjectContextTest, NotifySignalsFollowStoredValues)
{
    TestSentInvoice *invoice = savedInvoice();
    QSignalSpy text(invoice, &TestInvoice::textChanged);
    QSignalSpy lines(invoice, &TestInvoice::linesChanged);
    // Three of the four edits below change a stored value, as the second setText() repeats the
    // first. The title is still expected to be announced only once, so it doesn't follow every one
    // of them.
    QSignalSpy title(invoice, &QKObject::titleChanged);
    invoice->setText(QStringLiteral("new"));
    invoice->setText(QStringLiteral("new"));
    invoice->addLine(new TestLine(context.get()));
    invoice->setItemID(QStringLiteral("2024002"));
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_EQ(title.count(), 1);
    // Rollback gives the text, the lines and the title their old values back, and each is
    // announced once more, so the counts go from 1 to 2.
    context->rollback();
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(title.count(), 2);
}

TEST_F(QKManagedObjectContextTest, CascadeDeletesWhatTheObjectOwns)
{
    TestSentInvoice *invoice = savedInvoice();
    TestSale *sale = invoice->sale();
    // Taken before the delete, because the invoice can't be relied on to list its lines
    // afterwards.
    const QList<TestLine *> lines = invoice->lines();
    ASSERT_FALSE(context->deleteObject(invoice));
    // The cascade takes effect at once, in memory. The save further down only carries it to the
    // store.
    EXPECT_TRUE(invoice->isDeleted());
    EXPECT_TRUE(sale->isDeleted());
    for (TestLine *line : lines)
        EXPECT_TRUE(line->isDeleted());
    // The contact is referenced, not owned: it loses the invoice from its list but isn't deleted
    // itself.
    EXPECT_TRUE(contact->invoices().isEmpty());
    // Fetching already leaves out deleted lines although their rows haven't been removed by a save
    // yet.
    EXPECT_TRUE(context->fetchObjects<TestLine>().isEmpty());
    ASSERT_FALSE(context->save());

    auto other = reopened();
    // Fetching by the base type would also find a sent invoice, so an empty result covers the
    // kinds derived from it.
    EXPECT_TRUE(other->fetchObjects<TestInvoice>().isEmpty());
    EXPECT_TRUE(other->fetchObjects<TestLine>().isEmpty());
    EXPECT_TRUE(other->fetchObjects<TestSale>().isEmpty());
    EXPECT_EQ(other->fetchObjects<TestContact>().size(), 1);
}

TEST_F(QKManagedObjectContextTest, NullifyClearsReferencesWithAndWithoutInverse)
{
    TestSentInvoice *invoice = savedInvoice();
    auto *group = new TestGroup(context.get());
    group->addMember(contact);
    // Saved first, so that deleting the group has to clear a reference which is already in the
    // store.
    ASSERT_FALSE(context->save());

    ASSERT_FALSE(context->deleteObject(group));
    EXPECT_EQ(contact->group(), nullptr);
    // There is no list on the currency that leads to its invoices, so the reference has to be
    // found and cleared in another way.
    ASSERT_FALSE(context->deleteObject(currency)); // invoice.currency has no inverse
    EXPECT_EQ(invoice->currency(), nullptr);
    TestLine *line = invoice->lines().at(1);
    ASSERT_FALSE(context->deleteObject(line));
    // Line "b" was in the middle. The others close up and keep their order, and the same must be
    // read back after the save.
    EXPECT_EQ(lineTexts(invoice), (QStringList {"a", "c"}));
    ASSERT_FALSE(context->save());

    auto other = reopened();
    auto *stored = other->fetchObjects<TestSentInvoice>().first();
    EXPECT_EQ(stored->currency(), nullptr);
    EXPECT_EQ(stored->contact()->group(), nullptr);
    EXPECT_EQ(lineTexts(stored), (QStringList {"a", "c"}));
}

TEST_F(QKManagedObjectContextTest, DenyRefusesTheWholeDelete)
{
    TestSentInvoice *invoice = savedInvoice();
    // An invoice still refers to the contact, so the delete is refused with an error.
    const QKError error = context->deleteObject(contact);
    EXPECT_EQ(error.code(), QKManagedObjectContext::DeleteDeniedError);
    EXPECT_FALSE(contact->isDeleted());
    EXPECT_EQ(invoice->contact(), contact);
    // A refused delete leaves nothing half done: the contact, the reference to it and the lists of
    // changes are as before.
    EXPECT_FALSE(context->hasChanges());

    // Once the invoice is deleted nothing holds the contact any more, and it can go without a save
    // in between.
    ASSERT_FALSE(context->deleteObject(invoice));
    EXPECT_FALSE(context->deleteObject(contact));
    EXPECT_TRUE(contact->isDeleted());
}

TEST_F(QKManagedObjectContextTest, RollbackRestoresTheLastSavedState)
{
    TestSentInvoice *invoice = savedInvoice();
    // The saved order and the very pointers, to compare with after the rollback.
    const QList<TestLine *> lines = invoice->lines();
    auto *other = new TestContact(context.get());
    other->setName(QStringLiteral("Other"));

    // One change of each kind follows: a value, a date, the order of lines, a reference, two
    // deletions and an insertion. Rollback has to undo them together, although they touch the same
    // invoice.
    invoice->setText(QStringLiteral("changed"));
    invoice->setSentDate(QDate(2019, 5, 1)); // also moves the year
    invoice->moveLine(0, 2);
    invoice->setContact(other);
    ASSERT_FALSE(context->deleteObject(lines.at(1)));
    ASSERT_FALSE(context->deleteObject(currency));
    auto *added = new TestLine(context.get());
    invoice->addLine(added);

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(invoice->text(), QStringLiteral("Symphony No. 9"));
    EXPECT_FALSE(invoice->sentDate().isValid());
    // The year was not set by savedInvoice(), so the expected value is the current year that a new
    // invoice starts with, not 2019.
    EXPECT_EQ(invoice->year(), QDate::currentDate().year());
    // Compares pointers: rollback revives the same line objects in their old order, so pointers
    // held from before the delete are valid again.
    EXPECT_EQ(invoice->lines(), lines);
    EXPECT_EQ(lines.at(1)->invoice(), invoice);
    EXPECT_FALSE(lines.at(1)->isDeleted());
    EXPECT_EQ(invoice->contact(), contact);
    EXPECT_EQ(contact->invoices(), (QList<TestInvoice *> {invoice}));
    EXPECT_EQ(invoice->currency(), currency);
    // The contact made after the save is gone, and so is the added line below.
    EXPECT_EQ(context->fetchObjects<TestContact>(), (QList<TestContact *> {contact}));
    EXPECT_EQ(context->fetchObjects<TestLine>(), lines);

    // What rollback brought back saves like any other object.
    invoice->setText(QStringLiteral("after rollback"));
    ASSERT_FALSE(context->save());
    auto stored = reopened();
    EXPECT_EQ(lineTexts(stored->fetchObjects<TestSentInvoice>().first()), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(stored->fetchObjects<TestCurrency>().size(), 1);
}

TEST_F(QKManagedObjectContextTest, ChangeGuardUndoesOnlyItsOwnChanges)
{
    TestSentInvoice *invoice = savedInvoice();
    // Changed but not saved. The guard must return to this text, not to the saved "Symphony No.
    // 9".
    invoice->setText(QStringLiteral("before the guard"));
    auto *kept = new TestLine(context.get());
    kept->setText(QStringLiteral("kept"));
    {
        // Leaving the block without commit() undoes what was changed since this point.
        QKChangeGuard guard(context.get());
        invoice->setText(QStringLiteral("inside"));
        kept->setText(QStringLiteral("edited inside"));
        invoice->addLine(kept);
        // Not kept in a variable: the context knows it, and the guard has to remove it again. The
        // fetch below then finds only the contact of savedInvoice().
        new TestContact(context.get());
        ASSERT_FALSE(context->deleteObject(invoice->lines().at(0)));
    }
    EXPECT_EQ(invoice->text(), QStringLiteral("before the guard"));
    EXPECT_EQ(kept->text(), QStringLiteral("kept"));
    EXPECT_EQ(kept->invoice(), nullptr);
    EXPECT_EQ(lineTexts(invoice), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(context->fetchObjects<TestContact>().size(), 1);
    // The line was inserted before the guard, so it stays inserted and unsaved. The invoice
    // likewise still counts as updated because of its earlier edit.
    EXPECT_EQ(context->insertedObjects(), (QList<QKObject *> {kept}));
    EXPECT_EQ(context->updatedObjects(), (QList<QKObject *> {invoice}));

    {
        QKChangeGuard guard(context.get());
        invoice->setText(QStringLiteral("committed"));
        // After commit() the end of the block undoes nothing.
        guard.commit();
    }
    EXPECT_EQ(invoice->text(), QStringLiteral("committed"));
}

TEST_F(QKManagedObjectContextTest, RequiredRelationshipIsCheckedOnSave)
{
    (void)savedInvoice();
    // Records that one sale is in the store before the failing save; the counts below build on it.
    const QByteArray stateBefore = reopened()->fetchObjects<TestSale>().isEmpty() ? "none" : "one";
    auto *sale = new TestSale(context.get()); // a sale must belong to an invoice
    const QKError error = context->save();
    EXPECT_EQ(error.code(), QKManagedObjectContext::ValidationError);
    // A failed save keeps the object pending, so the fault can be corrected and the save repeated.
    EXPECT_TRUE(sale->isInserted());
    // Still the one sale from savedInvoice(): the failed save wrote nothing of the new one.
    EXPECT_EQ(reopened()->fetchObjects<TestSale>().size(), 1);

    auto *invoice = new TestReceivedInvoice(context.get());
    // Supplies the missing invoice, after which the same sale passes validation and the store
    // holds two.
    invoice->setSale(sale);
    EXPECT_FALSE(context->save());
    EXPECT_EQ(reopened()->fetchObjects<TestSale>().size(), 2);
    EXPECT_EQ(stateBefore, "one");
}

TEST_F(QKManagedObjectContextTest, CopyDuplicatesOwnedChildrenAndKeepsReferences)
{
    TestSentInvoice *invoice = savedInvoice();
    // What the invoice owns, its sale and lines, is duplicated. What it only refers to, its
    // contact and currency, is shared with the copy.
    auto *copy = invoice->copyAs<TestSentInvoice>(true);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, invoice);
    EXPECT_TRUE(copy->isInserted());
    EXPECT_EQ(copy->text(), invoice->text());
    EXPECT_EQ(copy->total(), invoice->total());
    EXPECT_EQ(copy->contact(), contact);
    // The copy also joins the contact's own list, behind the original.
    EXPECT_EQ(contact->invoices(), (QList<TestInvoice *> {invoice, copy}));
    EXPECT_EQ(copy->currency(), currency);
    ASSERT_TRUE(copy->sale());
    // The sale can't be shared, because it has one owner at a time: handing it to the copy would
    // take it from the original. The same goes for the lines.
    EXPECT_NE(copy->sale(), invoice->sale());
    EXPECT_EQ(copy->sale()->percentage(), QKDecimal(5));
    ASSERT_EQ(copy->lines().size(), 3);
    EXPECT_EQ(lineTexts(copy), lineTexts(invoice));
    EXPECT_NE(copy->lines().first(), invoice->lines().first());
    EXPECT_EQ(invoice->lines().size(), 3);

    auto *lineCopy = invoice->lines().first()->copyAs<TestLine>();
    // A line copied on its own doesn't join the original's invoice, so that invoice still has
    // three lines.
    EXPECT_EQ(lineCopy->invoice(), nullptr);
    EXPECT_EQ(lineCopy->unitPrice(), QKDecimal(100));
    ASSERT_FALSE(context->save());
    // Three original lines, three from the copied invoice and the one copied alone make 7.
    EXPECT_EQ(reopened()->fetchObjects<TestLine>().size(), 7);
}

TEST_F(QKManagedObjectContextTest, SearchIgnoresCaseAndDiacritics)
{
    TestSentInvoice *invoice = savedInvoice();
    auto *other = new TestContact(context.get());
    other->setName(QStringLiteral("Bedřich Smetana"));
    other->setNote(QStringLiteral("Má vlast"));

    // The search is split into words and each has to be found, though not in the same field:
    // "smetana vlast" takes one word from the name and one from the note. A part of a word such as
    // "dvo" is enough. An empty search finds all contacts.
    const struct
    {
        const char *search;
        QList<QKObject *> contacts;
    } cases[] = {
        {"dvorak", {contact}},
        {"DVOŘÁK", {contact}},
        {"antonin dvo", {contact}},
        {"ma vlast", {other}},
        {"smetana vlast", {other}},
        {"", {contact, other}},
        {"janacek", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search);
        // The searches contain accented letters in UTF-8, so they must not be read as Latin-1.
        const QKPredicate predicate = TestContact::predicate(QString::fromUtf8(c.search), context.get());
        QList<QKObject *> found;
        for (TestContact *candidate : context->fetchObjects<TestContact>(predicate))
            found.append(candidate);
        EXPECT_EQ(found, c.contacts);
    }
    // Key paths reach related texts: the invoice is found by its contact's name and its lines.
    EXPECT_TRUE(QKObject::predicate(QStringLiteral("dvorak"))(invoice));
    // The two words come from different fields, the text and the item ID.
    EXPECT_TRUE(QKObject::predicate(QStringLiteral("symphony 2024001"))(invoice));
    // Not saved before the search, so the predicate has to look at the objects in memory rather
    // than at the store.
    invoice->lines().at(1)->setText(QStringLiteral("Largo"));
    EXPECT_TRUE(QKObject::predicate(QStringLiteral("largo"))(invoice));
    // Smetana is in the same context but isn't connected to this invoice, so the search must not
    // reach him.
    EXPECT_FALSE(QKObject::predicate(QStringLiteral("smetana"))(invoice));
}

TEST_F(QKManagedObjectContextTest, DictionaryRoundTrip)
{
    TestSentInvoice *invoice = savedInvoice();
    invoice->setSentDate(QDate(2024, 3, 31));
    invoice->setPaidDate(QDate(2024, 4, 2));
    const QVariantMap dictionary = invoice->dictionaryRepresentation();

    // Decimals are written as text to stay exact, and without the trailing zero: 121.50 becomes
    // "121.5".
    EXPECT_EQ(dictionary.value(QStringLiteral("total")), QVariant(QStringLiteral("121.5")));
    // A plain date goes into the dictionary as a date with time. It has to come back as the same
    // day, which is checked below.
    EXPECT_EQ(dictionary.value(QStringLiteral("sentDate")).metaType().id(), QMetaType::QDateTime);
    EXPECT_EQ(dictionary.value(QStringLiteral("lines")).toList().size(), 3);
    EXPECT_EQ(dictionary.value(QStringLiteral("contact")).toMap().value(QStringLiteral("name")).toString(),
        QStringLiteral("Antonín Dvořák"));
    EXPECT_FALSE(dictionary.contains(QStringLiteral("contact.invoices")));

    QKResult<TestSentInvoice *> made = QKObject::objectWithDictionary<TestSentInvoice>(context.get(), dictionary);
    ASSERT_TRUE(made) << made.error().debugDescription().toStdString();
    TestSentInvoice *copy = made.value();
    EXPECT_EQ(copy->itemID(), invoice->itemID());
    EXPECT_EQ(copy->total(), QKDecimal(12150, 2));
    EXPECT_EQ(copy->sentDate(), QDate(2024, 3, 31));
    EXPECT_EQ(copy->paidDate(), QDate(2024, 4, 2));
    EXPECT_EQ(copy->year(), 2024);
    EXPECT_EQ(lineTexts(copy), (QStringList {"a", "b", "c"}));
    // The made lines are linked to the new invoice from their side too, not just listed by it.
    EXPECT_EQ(copy->lines().first()->invoice(), copy);
    ASSERT_TRUE(copy->sale());
    EXPECT_EQ(copy->sale()->percentage(), QKDecimal(5));
    EXPECT_EQ(copy->contact(), nullptr); // references are the caller's to match
    // Same dictionary again: nothing depends on the source object.
    EXPECT_EQ(
        copy->dictionaryRepresentation().value(QStringLiteral("lines")), dictionary.value(QStringLiteral("lines")));
}

TEST_F(QKManagedObjectContextTest, DictionaryWithAFaultInsertsNothing)
{
    TestSentInvoice *invoice = savedInvoice();
    const QVariantMap good = invoice->dictionaryRepresentation();
    // Works on a copy of the good dictionary and changes one key in the last of the three lines.
    // Nested lists and maps are copied out of their variants, so each level has to be put back
    // after the change.
    auto withLine = [&good](const QString &key, const QVariant &value) {
        QVariantMap d = good;
        QVariantList lines = d.value(QStringLiteral("lines")).toList();
        QVariantMap line = lines.at(2).toMap();
        line.insert(key, value);
        lines[2] = line;
        d.insert(QStringLiteral("lines"), lines);
        return d;
    };
    // An invalid variant stands for "remove this key"; any other value replaces it.
    auto with = [&good](const QString &key, const QVariant &value) {
        QVariantMap d = good;
        if (value.isValid())
            d.insert(key, value);
        else
            d.remove(key);
        return d;
    };
    // Each dictionary has a single fault, and path is how the reason must start. Values aren't
    // converted to fit: the text "2024" is no year, 12.5 as floating point is no decimal, and 1 <<
    // 40 doesn't fit the year. TestContact is a known entity, but not one that may stand among the
    // lines.
    const struct
    {
        const char *fault;
        QVariantMap dictionary;
        const char *path;
    } cases[] = {
        {"missing required key", with(QStringLiteral("itemID"), QVariant()), "itemID"},
        {"text where a number belongs", with(QStringLiteral("year"), QStringLiteral("2024")), "year"},
        {"year out of range", with(QStringLiteral("year"), QVariant(qint64(1) << 40)), "year"},
        {"decimal that is not a number", with(QStringLiteral("total"), QStringLiteral("12,5x")), "total"},
        {"decimal as floating point", with(QStringLiteral("total"), 12.5), "total"},
        {"lines not a list", with(QStringLiteral("lines"), QStringLiteral("abc")), "lines"},
        {"bad value deep in a line", withLine(QStringLiteral("unitPrice"), QStringLiteral("ten")),
            "lines[2].unitPrice"},
        {"line not a dictionary", with(QStringLiteral("lines"), QVariantList {QStringLiteral("x")}), "lines[0]"},
        {"unknown child kind", withLine(QStringLiteral("entity"), QStringLiteral("TestContact")), "lines[2]"},
    };
    // One invoice, three lines and one sale: 5 objects.
    const int objectsBefore = int(context->fetchObjects<TestInvoice>().size() + context->fetchObjects<TestLine>().size()
        + context->fetchObjects<TestSale>().size());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        QKResult<QKObject *> result
            = QKObject::objectWithDictionary(context.get(), QStringLiteral("TestSentInvoice"), c.dictionary);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code(), QKManagedObjectContext::InvalidDictionaryError);
        EXPECT_TRUE(result.error().localizedFailureReason().startsWith(QString::fromLatin1(c.path)))
            << result.error().localizedFailureReason().toStdString();
        // Checked after every case: with a fault in lines[2], the invoice and the two good lines
        // before it must leave no trace either.
        EXPECT_FALSE(context->hasChanges());
    }
    EXPECT_EQ(int(context->fetchObjects<TestInvoice>().size() + context->fetchObjects<TestLine>().size()
                  + context->fetchObjects<TestSale>().size()),
        objectsBefore);
    // The dictionary is good here, so the entity name alone causes the refusal: the base
    // TestInvoice is refused just like a name that isn't in the model.
    EXPECT_FALSE(QKObject::objectWithDictionary(context.get(), QStringLiteral("TestInvoice"), good));
    EXPECT_FALSE(QKObject::objectWithDictionary(context.get(), QStringLiteral("Nothing"), good));
}

} // namespace
