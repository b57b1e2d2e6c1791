/*
 * Tests of the ordering used to sort entities: first the default comparison of two values, then
 * text under a locale, then whole lists sorted by key paths. A descriptor pairs a key path with a
 * direction and, if wanted, a comparator of its own; several descriptors are tried in turn until
 * one tells two objects apart. Comparisons answer with a negative number, zero or a positive
 * number.
 */
#include "KeyValueTestObjects.h"

#include "QKCore/keyvalue/QKSortDescriptor.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Turns a sorted list of pointers into item IDs, so that an expected order can be written as text
// and a failure prints readable letters.
QStringList ids(const QList<KVInvoice *> &invoices)
{
    QStringList result;
    for (const KVInvoice *invoice : invoices)
        result.append(invoice->itemID());
    return result;
}

} // namespace

TEST(QKSortDescriptor, DefaultOrderOfValues)
{
    struct Case
    {
        const char *what;
        QVariant smaller;
        QVariant larger;
    };
    // Each row lists the smaller value first. The rows cover mixed number types and several kinds
    // of missing value: invalid variants, invalid dates, NaN and null objects rank below real
    // values, and a null QString still ranks above an invalid variant.
    const QList<Case> cases = {
        {"integers", 2, 10},
        {"integer against double", 2, 2.5},
        {"decimals", QVariant::fromValue(QKDecimal(199, 2)), QVariant::fromValue(QKDecimal(2))},
        {"decimal against integer", QVariant::fromValue(QKDecimal(-1)), 0},
        {"dates", QDate(2023, 12, 31), QDate(2024, 1, 1)},
        {"date-times", QDateTime(QDate(2024, 1, 1), QTime(8, 0)), QDateTime(QDate(2024, 1, 1), QTime(9, 0))},
        {"invalid before any value", QVariant(), QString()},
        {"invalid date before a date", QDate(), QDate(1900, 1, 1)},
        {"NaN before a decimal", QVariant::fromValue(QKDecimal::notANumber()), QVariant::fromValue(QKDecimal(-5))},
        {"null object before text", QVariant::fromValue(static_cast<QObject *>(nullptr)), QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        // Each pair is compared in both directions, because sorting needs an order that flips its
        // sign when the arguments are swapped.
        EXPECT_LT(QKSortDescriptor::compareValuesByDefault(c.smaller, c.larger), 0) << c.what;
        EXPECT_GT(QKSortDescriptor::compareValuesByDefault(c.larger, c.smaller), 0) << c.what;
    }
    EXPECT_EQ(QKSortDescriptor::compareValuesByDefault(QVariant(), QVariant()), 0);
    // Equal numbers of different types compare as equal, so a decimal 5 and an integer 5 would
    // fall through to the next descriptor.
    EXPECT_EQ(QKSortDescriptor::compareValuesByDefault(QVariant::fromValue(QKDecimal(5)), 5), 0);
}

TEST(QKSortDescriptor, TextFollowsTheLocalesCollation)
{
    // A default-constructed QLocale is the current default. It is kept here and put back at the
    // end, because the default locale belongs to the whole process and would otherwise leak into
    // later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Czech collation puts "ch" after "h" and "č" between "c" and "d"; code points would not.
    EXPECT_LT(QKSortDescriptor::compareValuesByDefault(QStringLiteral("hrad"), QStringLiteral("chata")), 0);
    EXPECT_LT(QKSortDescriptor::compareValuesByDefault(QStringLiteral("cena"), QStringLiteral("čaj")), 0);
    EXPECT_LT(QKSortDescriptor::compareValuesByDefault(QStringLiteral("čaj"), QStringLiteral("dům")), 0);
    QLocale::setDefault(saved);
}

TEST(QKSortDescriptor, SortsStablyByKeyPathsInTurn)
{
    KVContact alfa(QStringLiteral("Alfa"));
    KVContact beta(QStringLiteral("Beta"));
    KVInvoice a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c")), d(QStringLiteral("d")),
        e(QStringLiteral("e"));
    a.setContact(&beta);
    b.setContact(&alfa);
    c.setContact(&beta);
    d.setContact(nullptr);
    e.setContact(&alfa);
    a.setTotal(QKDecimal(3));
    b.setTotal(QKDecimal(1));
    c.setTotal(QKDecimal(3));
    d.setTotal(QKDecimal(2));
    e.setTotal(QKDecimal(2));
    const QList<KVInvoice *> invoices = {&a, &b, &c, &d, &e};

    // Equal names keep their order; the invoice without contact comes first.
    EXPECT_EQ(ids(QKSortDescriptor::sorted(invoices, {QKSortDescriptor(QStringLiteral("contact.name"))})),
        QStringList({"d", "b", "e", "a", "c"}));
    // Descending order flips the comparison, not the finished list. The Beta invoices a and c lead
    // and keep their order, then b and e, and d without a contact goes last. Reversing the
    // ascending result would give c, a, e, b, d instead.
    EXPECT_EQ(ids(QKSortDescriptor::sorted(invoices, {QKSortDescriptor(QStringLiteral("contact.name"), false)})),
        QStringList({"a", "c", "b", "e", "d"}));
    // The total decides first, downwards: a and c have 3, d and e have 2, b has 1. Within 3 both
    // names are Beta, so a stays before c; within 2 the missing contact of d sorts before Alfa of
    // e.
    EXPECT_EQ(
        ids(QKSortDescriptor::sorted(invoices,
            {QKSortDescriptor(QStringLiteral("total"), false), QKSortDescriptor(QStringLiteral("contact.name"))})),
        QStringList({"a", "c", "d", "e", "b"}));

    // A comparator of its own: by the length of the item ID's text, longest first.
    const QKSortDescriptor byLength(QStringLiteral("contact.name"), true,
        [](const QVariant &x, const QVariant &y) { return int(y.toString().size() - x.toString().size()); });
    // The comparator receives the contact names: "Beta" has 4 characters and the missing contact
    // of d gives empty text, so it returns 0 - 4 = -4. The expected -1 shows that compareObjects
    // reduces a comparator's answer to its sign.
    EXPECT_EQ(byLength.compareObjects(&a, &d), -1);
}
