/*
 * Tests of reading and writing values by key path, where each key is looked up on the result of
 * the key before it. The reads cover object properties, objects inside variants, lists and nested
 * maps; a path that cannot be followed gives an invalid QVariant. The writes return whether
 * anything was written, and a refused write has to leave the target as it was. The entities come
 * from the shared test header, so a value written through a path can be checked with the plain
 * getter.
 */
#include "KeyValueTestObjects.h"

#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <gtest/gtest.h>

TEST(QKKeyValueCoding, FollowsObjectPropertiesAndVariantsAlongAPath)
{
    KVContact contact(QStringLiteral("Alfa s.r.o."));
    KVInvoice invoice(QStringLiteral("2024-001"));
    invoice.setContact(&contact);

    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("itemID")).toString(), "2024-001");
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("contact.name")).toString(), "Alfa s.r.o.");
    // The same contact is reached through a QVariant typed as QObject *, so name has to be found
    // by the object's real class and not by the declared type.
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("anyContact.name")).toString(), "Alfa s.r.o.");

    invoice.setContact(nullptr);
    EXPECT_FALSE(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("contact.name")).isValid());
    // Here anyContact gives a valid variant with a null pointer inside. The path must treat that
    // as the end of the road, just like the null contact above.
    EXPECT_FALSE(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("anyContact.name")).isValid());
    EXPECT_FALSE(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("noSuchKey")).isValid());
    // The cast gives the null argument an object pointer type. The function is also called with a
    // QVariant as its root further down, so a bare nullptr would not say which form is meant.
    EXPECT_FALSE(
        QKKeyValueCoding::valueForKeyPath(static_cast<QObject *>(nullptr), QStringLiteral("itemID")).isValid());
}

TEST(QKKeyValueCoding, SetsThroughAPathAndRefusesWhatItCannotWrite)
{
    KVContact contact(QStringLiteral("Alfa"));
    KVInvoice invoice;
    invoice.setContact(&contact);

    EXPECT_TRUE(QKKeyValueCoding::setValueForKeyPath(&invoice, QStringLiteral("contact.name"), QStringLiteral("Beta")));
    EXPECT_EQ(contact.name(), "Beta");
    // The text "7" is converted to the property's int type before the write. The text "x" below
    // has no such conversion and must fail, leaving the rank at 7 and not at 0.
    EXPECT_TRUE(QKKeyValueCoding::setValueForKeyPath(&invoice, QStringLiteral("contact.rank"), QStringLiteral("7")));
    EXPECT_EQ(contact.rank(), 7);

    // Not a number, read-only, unknown, or a null object on the way: nothing is written.
    EXPECT_FALSE(QKKeyValueCoding::setValueForKeyPath(&invoice, QStringLiteral("contact.rank"), QStringLiteral("x")));
    EXPECT_EQ(contact.rank(), 7);
    EXPECT_FALSE(QKKeyValueCoding::setValueForKey(&invoice, QStringLiteral("computed"), QStringLiteral("y")));
    EXPECT_FALSE(QKKeyValueCoding::setValueForKey(&invoice, QStringLiteral("noSuchKey"), 1));
    // QObject::setProperty with an unknown name would return false and still attach a dynamic
    // property to the object. The empty list proves that the refused noSuchKey left no such trace.
    EXPECT_TRUE(invoice.dynamicPropertyNames().isEmpty());

    // An object of the wrong class is refused rather than written as null.
    KVLine line(QStringLiteral("x"));
    EXPECT_FALSE(QKKeyValueCoding::setValueForKey(&invoice, QStringLiteral("contact"), QVariant::fromValue(&line)));
    EXPECT_EQ(invoice.contact(), &contact);
    // An invalid variant is the accepted way to clear a to-one relationship, in contrast to the
    // object of the wrong class just above.
    EXPECT_TRUE(QKKeyValueCoding::setValueForKey(&invoice, QStringLiteral("contact"), QVariant()));
    EXPECT_EQ(invoice.contact(), nullptr);
    // The contact was cleared two lines earlier, so there is no object left to receive the name
    // and the write reports failure.
    EXPECT_FALSE(QKKeyValueCoding::setValueForKeyPath(&invoice, QStringLiteral("contact.name"), QStringLiteral("Z")));
}

TEST(QKKeyValueCoding, ListsAnswerCountAndMapKeysOverTheirElements)
{
    KVInvoice invoice;
    KVLine first(QStringLiteral("Work"));
    KVLine second(QStringLiteral("Travel"));
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("items.@count")).toInt(), 0);
    invoice.addItem(&first);
    invoice.addItem(&second);

    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("items.@count")).toInt(), 2);
    // A key after a list is asked of each element and the answers come back as a list in the same
    // order, so two lines give two texts. Keys that begin with @, such as @count, are answered by
    // the list as a whole.
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("items.text")).toStringList(),
        QStringList({"Work", "Travel"}));

    // Text is not a list of characters.
    EXPECT_FALSE(QKKeyValueCoding::isList(QStringLiteral("abc")));
    // The ID is a string, and since text does not pass for a list it has no count: the answer is
    // invalid, not the number of its characters.
    EXPECT_FALSE(QKKeyValueCoding::valueForKeyPath(&invoice, QStringLiteral("itemID.@count")).isValid());
    // The root may be a plain value instead of an object. The list itself answers @count, so three
    // elements give 3.
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(QVariant(QVariantList {1, 2, 3}), QStringLiteral("@count")).toInt(), 3);
    // A map answers a key with the value stored under it, so account gives the inner map and
    // number then gives the text inside.
    const QVariantMap bank {
        {QStringLiteral("account"), QVariantMap {{QStringLiteral("number"), QStringLiteral("19-2000145399")}}}};
    EXPECT_EQ(QKKeyValueCoding::valueForKeyPath(QVariant(bank), QStringLiteral("account.number")).toString(),
        "19-2000145399");
}
