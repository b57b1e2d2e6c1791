/*
 * Tests of an observer that watches a key path from a root object and reports through one changed
 * signal. Each test changes some object on the path, then compares the running count of a
 * QSignalSpy and the value the observer now reads. The counts accumulate within a test, so a step
 * inserted in the middle shifts the numbers expected after it.
 */
#include "KeyValueTestObjects.h"

#include "QKCore/keyvalue/QKKeyPathObserver.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(QKKeyPathObserver, FollowsAReplacedIntermediateObject)
{
    KVContact first(QStringLiteral("First"));
    KVContact second(QStringLiteral("Second"));
    KVInvoice invoice;
    invoice.setContact(&first);

    QKKeyPathObserver observer(&invoice, QStringLiteral("contact.name"));
    QSignalSpy changed(&observer, &QKKeyPathObserver::changed);
    EXPECT_EQ(observer.value().toString(), "First");

    first.setName(QStringLiteral("First renamed"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(observer.value().toString(), "First renamed");

    // The middle of the path is replaced, not its end. The observer has to report the change once
    // and move its connection from the first contact's name to the second's.
    invoice.setContact(&second);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(observer.value().toString(), "Second");

    // The old contact is no longer on the path; the new one is.
    first.setName(QStringLiteral("ignored"));
    EXPECT_EQ(changed.count(), 2);
    second.setName(QStringLiteral("Second renamed"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(observer.value().toString(), "Second renamed");
    EXPECT_EQ(observer.leafObject(), &second);

    // With no contact the path ends early: the value becomes invalid and there is no leaf object,
    // but the loss itself still counts as a change, the fourth.
    invoice.setContact(nullptr);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(observer.value().isValid());
    EXPECT_EQ(observer.leafObject(), nullptr);
}

TEST(QKKeyPathObserver, SurvivesTheDestructionOfObjectsOnThePath)
{
    KVInvoice invoice;
    auto *contact = new KVContact(QStringLiteral("Gone soon"));
    invoice.setContact(contact);
    QKKeyPathObserver observer(&invoice, QStringLiteral("contact.name"));
    QSignalSpy changed(&observer, &QKKeyPathObserver::changed);

    // The invoice emits nothing here, its weak pointer just turns null, so the observer has to
    // notice the deletion itself. The test asks for at least one signal and leaves the exact
    // number open.
    delete contact;
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(observer.value().isValid());

    KVContact next(QStringLiteral("Next"));
    // A broken path has to mend: the observer still listens to the invoice and picks up the next
    // contact.
    invoice.setContact(&next);
    EXPECT_EQ(observer.value().toString(), "Next");

    auto *root = new KVInvoice;
    QKKeyPathObserver rootObserver(root, QStringLiteral("itemID"));
    QSignalSpy rootChanged(&rootObserver, &QKKeyPathObserver::changed);
    // The root itself dies. The observer outlives it, reports that once, and from then on has a
    // null root and an invalid value.
    delete root;
    EXPECT_EQ(rootChanged.count(), 1);
    EXPECT_EQ(rootObserver.root(), nullptr);
    EXPECT_FALSE(rootObserver.value().isValid());
}

TEST(QKKeyPathObserver, ObservesAListAsAWholeAndMovesToANewRoot)
{
    KVInvoice invoice;
    KVLine line(QStringLiteral("Work"));
    QKKeyPathObserver observer(&invoice, QStringLiteral("items.@count"));
    QSignalSpy changed(&observer, &QKKeyPathObserver::changed);
    // The line is no observed object here; the change arrives through the invoice's itemsChanged
    // signal, and @count is then read from the whole list.
    invoice.addItem(&line);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(observer.value().toInt(), 1);

    KVInvoice other;
    // Moving to another root counts as a change of its own, and the value drops from 1 to 0
    // because the new invoice has no lines.
    observer.setRoot(&other);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(observer.value().toInt(), 0);
    // The old invoice now has two entries, but the count stays at 2 since the observer must have
    // let go of it.
    invoice.addItem(&line);
    EXPECT_EQ(changed.count(), 2);
}
