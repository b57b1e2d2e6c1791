/*
 * Tries to make contacts and invoices out of damaged files, in two passes over one account. The
 * first mutates bytes through FuzzInputs::run, so many inputs end at the property list reader. The
 * second skips the reader and changes values in valid dictionaries with mutateValue, which takes
 * the damage straight to objectWithDictionary. Both passes wrap each attempt in a QKChangeGuard
 * and roll it back, so that the attempts do not build on one another.
 */
#include "FuzzInputs.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKPropertyList.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

namespace {

// Replaces one value somewhere in `value` (or drops or adds a key) with one of the values a
// hostile file can carry, so that the entity check sees well-formed lists of the wrong shape.
void mutateValue(QVariant &value, std::mt19937_64 &random, int depth = 0)
{
    // The values mix wrong types with extremes of the right ones, such as numbers at the edge of
    // their range, NaN, a very long text and empty containers.
    const QVariant hostile[]
        = {QString(), QStringLiteral("x"), QString(5000, u'9'), qint64(-1), std::numeric_limits<qint64>::max(),
            std::numeric_limits<quint64>::max(), std::numeric_limits<double>::quiet_NaN(), 1e308, true, QVariantMap(),
            QVariantList(), QVariantList {QVariantMap()}, QByteArray("\x00\xFF", 2),
            QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()), QStringLiteral("-1e9999")};
    const auto pick = [&](quint64 bound) { return bound == 0 ? 0 : random() % bound; };
    // A quarter of the time even a container is replaced whole, and from depth 6 on always, which
    // bounds the recursion. For a non-empty map the odds are 1/4 replaced, 1/8 a key dropped, 1/8
    // a key added and 1/2 one level further down (3/4 * 4/6).
    if (value.typeId() == QMetaType::QVariantMap && depth < 6 && pick(4) != 0) {
        QVariantMap map = value.toMap();
        if (!map.isEmpty()) {
            auto it = std::next(map.begin(), qsizetype(pick(quint64(map.size()))));
            switch (pick(6)) {
            case 0:
                map.erase(it);
                break;
            case 1:
                map.insert(QStringLiteral("unknownKey"), hostile[pick(std::size(hostile))]);
                break;
            // Cases 2 to 5 go down into the chosen value; the reference from the iterator lets the
            // recursion change it inside map.
            default:
                mutateValue(it.value(), random, depth + 1);
            }
            // toMap gave a copy, so the change is lost unless it is stored back.
            value = map;
            return;
        }
    }
    // Lists are only entered, never shortened or extended here. An empty list, like an empty map
    // above, falls through and is replaced.
    if (value.typeId() == QMetaType::QVariantList && depth < 6 && pick(4) != 0) {
        QVariantList list = value.toList();
        if (!list.isEmpty()) {
            mutateValue(list[qsizetype(pick(quint64(list.size())))], random, depth + 1);
            value = list;
            return;
        }
    }
    value = hostile[pick(std::size(hostile))];
}

} // namespace

// A single-item file is read as a property list and its dictionary made into an entity of the
// module's kind, checked whole (QKAccount::objectWithDictionary). Every mutant goes through
// both steps, as each entity kind below, and all it makes is taken back at once.
TEST(SingleItemFileFuzz, MutatedItemFilesAreRefusedOrMakeAnEntity)
{
    // Declared first, so the context outlives the account, the objects and every guard made on it
    // below.
    const auto context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));

    auto *contact = new QKContact(account);
    contact->setName(QStringLiteral("Dvořák a syn"));
    contact->setIco(QStringLiteral("12345678"));
    contact->setAddress(QStringLiteral("Dlouhá 1\nPraha"));
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(QStringLiteral("00007"));
    invoice->setText(QStringLiteral("Práce"));
    invoice->setSentDate(QDate(2024, 2, 29));
    auto *line = new QKInvoiceItem(account);
    line->setText(QStringLiteral("Hodina"));
    line->setUnitCount(QKDecimal::fromString(u"1.5"));
    line->setUnitPrice(QKDecimal::fromString(u"850.00"));
    invoice->addInvoiceItem(line);

    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("fbq"));
    // Two objects in two formats add four seeds, so the corpus is not empty even when its folder
    // is.
    for (const QKObject *object : {static_cast<const QKObject *>(contact), static_cast<const QKObject *>(invoice)})
        for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
            const QKResult<QByteArray> written = QKPropertyList::write(object->dictionaryRepresentation(), format);
            ASSERT_TRUE(written.ok()) << written.error().debugDescription().toStdString();
            corpus.append(*written);
        }
    // The order has to match the seeds array further down, since one index picks from both.
    const QStringList entityNames {QStringLiteral("QKContact"), QStringLiteral("QKSentInvoice")};

    FuzzInputs::Options options;
    options.target = QStringLiteral("fbq");
    options.iterations = 60000;
    options.tokens = {"<string>", "</string>", "<integer>-1</integer>", "<real>nan</real>", "<true/>", "<dict/>",
        "<array/>", "<date>0001-01-01T00:00:00Z</date>", "<data>AA==</data>", "<key>items</key>", "<key>contact</key>",
        "<key>customFieldValues</key>", "99999999999999999999999", "-0", "1e999", QByteArray("\x10\xFF", 2),
        QByteArray("\x13\x80\x00\x00\x00\x00\x00\x00\x00", 9)};
    options.maximumSize = 256 << 10;
    FuzzInputs::run(options, corpus, [&](const QByteArray &input) {
        const QKResult<QVariant> read = QKPropertyList::read(input);
        // Bytes that do not read, or read as something other than a dictionary, end here without a
        // complaint; only the entity step is judged in this test.
        if (!read || read->typeId() != QMetaType::QVariantMap)
            return;

        // The same dictionary is offered as both kinds, so a contact's data is also tried as an
        // invoice and the other way round.
        for (const QString &entityName : entityNames) {
            // A new guard for each kind: what the first attempt made is gone before the second
            // begins.
            QKChangeGuard guard(context.get());
            const QKResult<QKObject *> made = account->objectWithDictionary(entityName, read->toMap());
            if (made) {
                EXPECT_NE(made.value(), nullptr);
            } else {
                EXPECT_FALSE(made.error().localizedDescription().isEmpty());
            }
            // Runs after success and refusal alike, as a refused dictionary may have been partly
            // turned into objects before the error.
            guard.rollback();
        }
    });

    // Well-formed files of the wrong shape: values replaced, keys dropped or added.
    std::mt19937_64 random(20240315);
    const QVariantMap seeds[] = {contact->dictionaryRepresentation(), invoice->dictionaryRepresentation()};
    // The condition ends the loop after the first failing mutant, and skips it altogether if the
    // byte mutations above already failed.
    for (int i = 0; i < 40000 && !::testing::Test::HasFailure(); ++i) {
        const qsizetype which = qsizetype(random() % 2);
        QVariant mutant = seeds[which];
        // The count, 1 to 3, is drawn once; each step works on the result of the one before.
        for (quint64 step = 0, steps = 1 + random() % 3; step < steps; ++step)
            mutateValue(mutant, random);
        QKChangeGuard guard(context.get());
        // The top-level value may itself have been replaced, for example by a string; toMap then
        // gives an empty map, so a dictionary without any keys is tried too.
        const QKResult<QKObject *> made = account->objectWithDictionary(entityNames.at(which), mutant.toMap());
        if (!made) {
            EXPECT_FALSE(made.error().localizedDescription().isEmpty()) << "iteration " << i;
        }
        guard.rollback();
    }
}
