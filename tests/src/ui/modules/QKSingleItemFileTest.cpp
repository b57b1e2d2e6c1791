/*
 * Checks how one item is read from a property list file, in two forms: read() turns bytes into a
 * checked dictionary, and readEntity() makes the object in an account. The fixture exports one
 * invoice, and the tests write that dictionary back to bytes, either whole or with a single key
 * damaged, and read it into the same account. A refusal has to name the offending key and leave
 * the number of stored invoices and lines as it was.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKPropertyList.h"
#include "ui/modules/abstract/QKSingleItemFile.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString SentInvoice = QStringLiteral("QKSentInvoice");

// An exported sent invoice with a contact and one line: every kind of key a file holds.
class SingleItemFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *contact = new QKContact(fixture.account());
        contact->setName(QStringLiteral("Jan Novák"));
        fixture.account()->addressBook()->addContact(contact);
        QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00007"), 2024, QStringLiteral("Oprava střechy"));
        invoice->setContact(contact);
        auto *line = new QKInvoiceItem(fixture.account());
        line->setText(QStringLiteral("Krytina"));
        invoice->addInvoiceItem(line);
        exported = invoice->dictionaryRepresentation();
        // Guards the tests below: many cases damage the contact, and inFirstLine takes the line at
        // position 0 without checking that there is one.
        ASSERT_TRUE(exported.contains(QStringLiteral("contact")));
        ASSERT_EQ(exported.value(QStringLiteral("items")).toList().size(), 1);
    }

    // Takes the result's value unchecked, so it is meant for dictionaries that can be written as a
    // property list.
    static QByteArray bytesOf(const QVariantMap &dictionary) { return QKPropertyList::write(dictionary).value(); }

    // Needs just the model and the entity name, while readEntity is given the account in which it
    // makes the object.
    QKResult<QVariantMap> read(const QByteArray &bytes) const
    {
        return QKSingleItemFile::read(bytes, fixture.context()->model(), SentInvoice);
    }

    ModuleTestAccount fixture;
    // The undamaged export; a test that changes it works on a copy.
    QVariantMap exported;
};

// Sets `key` of the file's first line.
std::function<void(QVariantMap &)> inFirstLine(const QString &key, const QVariant &value)
{
    // Captures by value, since the returned function runs after the arguments given here have
    // gone.
    return [key, value](QVariantMap &dictionary) {
        // QVariant hands out copies of the list and the map, so the changed line has to be put
        // back into the list and the list back into the dictionary; otherwise the change would be
        // lost.
        QVariantList lines = dictionary.value(QStringLiteral("items")).toList();
        QVariantMap line = lines.at(0).toMap();
        line.insert(key, value);
        lines[0] = line;
        dictionary.insert(QStringLiteral("items"), lines);
    };
}

// Sets a top-level key, replacing the value if the key is already there.
std::function<void(QVariantMap &)> set(const QString &key, const QVariant &value)
{
    return [key, value](QVariantMap &dictionary) { dictionary.insert(key, value); };
}

} // namespace

TEST_F(SingleItemFile, AnExportedItemReadsBackWithItsReferencesMatched)
{
    const QKResult<QVariantMap> dictionary = read(bytesOf(exported));
    // Reading the dictionary first gives a failure that prints its reason before the object is
    // made.
    ASSERT_TRUE(dictionary) << dictionary.error().localizedFailureReason().toStdString();

    const QKResult<QKObject *> entity = QKSingleItemFile::readEntity(bytesOf(exported), fixture.account(), SentInvoice);
    ASSERT_TRUE(entity);
    auto *copy = qobject_cast<QKSentInvoice *>(entity.value());
    ASSERT_NE(copy, nullptr);
    // The invoice that was exported is still in the account, so this also shows that an item with
    // the same number and year is read without being refused.
    EXPECT_EQ(copy->itemID(), QStringLiteral("00007"));
    EXPECT_EQ(copy->year(), 2024);
    ASSERT_NE(copy->contact(), nullptr);
    EXPECT_EQ(copy->contact()->name(), QStringLiteral("Jan Novák"));
    ASSERT_EQ(copy->items().size(), 1);
    EXPECT_EQ(copy->items().first()->text(), QStringLiteral("Krytina"));
}

TEST_F(SingleItemFile, AWrongTypeOrBadValueNamesTheKeyAndMakesNothing)
{
    // One way of damaging the export: the name for the trace, the change itself, and the path of
    // the key that the refusal must name. Paths go into dictionaries with a dot and into lists
    // with an index, as in items[0].unitPriceType.
    struct Case
    {
        const char *name;
        std::function<void(QVariantMap &)> damage;
        const char *key;
    };
    const QDateTime aDate(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const QList<Case> cases {
        // A reference in any shape but a dictionary.
        {"contact as text", set("contact", QStringLiteral("Jan Novák")), "contact"},
        {"contact as a number", set("contact", 7), "contact"},
        {"contact as a list", set("contact", QVariantList {QStringLiteral("Jan")}), "contact"},
        {"contact as a date", set("contact", aDate), "contact"},
        {"contact as a bool", set("contact", true), "contact"},
        {"contact's name as a number", set("contact", QVariantMap {{QStringLiteral("name"), 5}}), "contact.name"},
        // Integers outside what they mean.
        {"negative payment type", set("paymentType", -1), "paymentType"},
        {"unknown payment type", set("paymentType", 2), "paymentType"},
        {"year 70000", set("year", 70000), "year"},
        {"year 0", set("year", 0), "year"},
        {"payment type as text", set("paymentType", QStringLiteral("1")), "paymentType"},
        // The identifier a list shows.
        {"empty item ID", set("itemID", QString()), "itemID"},
        {"blank item ID", set("itemID", QStringLiteral("  ")), "itemID"},
        {"item ID as a number", set("itemID", 7), "itemID"},
        {"no item ID", [](QVariantMap &d) { d.remove(QStringLiteral("itemID")); }, "itemID"},
        // Owned lines are checked like the item itself.
        {"line as text", set("items", QVariantList {QStringLiteral("Krytina")}), "items[0]"},
        {"lines as a dictionary", set("items", QVariantMap()), "items"},
        {"unknown unit price type", inFirstLine("unitPriceType", 7), "items[0].unitPriceType"},
        {"line's owner as text", inFirstLine("invoice", QStringLiteral("00007")), "items[0].invoice"},
    };
    // Counted beforehand because the fixture's own invoice and line are already in the context, so
    // the numbers to compare with are not zero.
    const qsizetype invoices = fixture.context()->fetchObjects<QKSentInvoice>().size();
    const qsizetype lines = fixture.context()->fetchObjects<QKInvoiceItem>().size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one damage from hiding behind an earlier one.
        QVariantMap damaged = exported;
        c.damage(damaged);
        const QByteArray bytes = bytesOf(damaged);
        const QKResult<QVariantMap> dictionary = read(bytes);
        ASSERT_FALSE(dictionary);
        EXPECT_EQ(dictionary.error().localizedDescription(), QStringLiteral("Fimbo cannot open this file."));
        const QString reason = dictionary.error().localizedFailureReason();
        // The colon is part of the comparison: a reason starting with "contact.name: " would not
        // pass for the key "contact".
        EXPECT_TRUE(reason.startsWith(QString::fromLatin1(c.key) + QStringLiteral(": "))) << reason.toStdString();

        // The object form must refuse the same bytes, and without leftovers: when only a line is
        // bad, the invoice that would own it must not stay behind either.
        EXPECT_FALSE(QKSingleItemFile::readEntity(bytes, fixture.account(), SentInvoice));
        EXPECT_EQ(fixture.context()->fetchObjects<QKSentInvoice>().size(), invoices) << "nothing inserted";
        EXPECT_EQ(fixture.context()->fetchObjects<QKInvoiceItem>().size(), lines) << "nothing inserted";
    }
}

TEST_F(SingleItemFile, BytesThatAreNoItemFileAreRefused)
{
    // Empty bytes, plain text, a list as the root in both formats, and one byte more than the size
    // limit. Both lists hold a good item, so what is wrong with them is the root being a list.
    const QList<QByteArray> cases {
        QByteArray(),
        QByteArrayLiteral("not a property list"),
        QKPropertyList::write(QVariantList {exported}).value(),
        QKPropertyList::write(QVariantList {exported}, QKPropertyList::Format::Binary).value(),
        QByteArray(QKSingleItemFile::MaximumSize + 1, ' '),
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QKResult<QVariantMap> dictionary = read(cases.at(i));
        ASSERT_FALSE(dictionary);
        // No key is to blame in these cases, so the error code is checked instead of a key in the
        // reason.
        EXPECT_EQ(dictionary.error().code(), QKSingleItemFile::NotAnItemFile);
    }
    // The binary form of a good file reads as well.
    EXPECT_TRUE(read(QKPropertyList::write(exported, QKPropertyList::Format::Binary).value()));
}
