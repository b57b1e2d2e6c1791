/*
 * Looks up value transformers by their registered names and runs them on plain values and on
 * values read from real invoices, contacts and cash movements. The first test is a table of inputs
 * and expected results in both directions. The second writes reversed values into an invoice and
 * reads them back, under a fixed clock. The third builds address texts from contacts. Lookups go
 * through one helper that registers the transformers first, so no test relies on another having
 * run before it.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKToday.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKValueConversion.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *transformer;
    // Joins the transformer's name in the failure trace, since many rows share one transformer.
    const char *what;
    QVariant input;
    QVariant expected; // invalid: nil expected
    // When true, the input goes through reverseTransformedValue. It stands last with a default so
    // that forward rows can leave it out.
    bool reverse = false;
};

std::shared_ptr<QKValueTransformer> named(const char *name)
{
    QKApplicationValueTransformers::registerAll();
    return QKValueTransformer::transformer(QString::fromLatin1(name));
}

QVariant run(const Case &c)
{
    std::shared_ptr<QKValueTransformer> transformer = named(c.transformer);
    // A name that isn't registered yields a text that no row expects, so that row fails with a
    // readable result instead of a null pointer being followed.
    if (!transformer)
        return QStringLiteral("<not registered>");
    return c.reverse ? transformer->reverseTransformedValue(c.input) : transformer->transformedValue(c.input);
}

} // namespace

TEST(QKValueTransformers, MapEntityValuesUnsetAndSetAsTheirBindingsExpect)
{
    // Values as bindings read them: through the key path of real entities. Dates, decimals
    // and strings are value-type properties, so an unset one arrives as a valid QVariant
    // holding a null date, a NaN decimal or a null string, and must still read as absent.
    ControlsTestAccount fixture;
    auto *unsetInvoice = new QKSentInvoice(fixture.account());
    auto *setInvoice = new QKSentInvoice(fixture.account());
    setInvoice->setPaidDate(QDate(2024, 3, 1));
    auto *line = new QKInvoiceItem(fixture.account());
    // One unit at 100 gives setInvoice a rounded sum to read, and the line also makes its items
    // non-empty for the array rows.
    line->setUnitCount(QKDecimal(1));
    line->setUnitPrice(QKDecimal(100));
    setInvoice->addInvoiceItem(line);
    setInvoice->setContact(new QKContact(fixture.account()));
    // Left blank on purpose for the rows: its "ico" is the unset text in the table.
    auto *contact = new QKContact(fixture.account());
    auto *movement = new QKCashMovement(fixture.account());
    movement->setDirection(1);
    const auto read = [](const QObject *entity, const char *keyPath) {
        return QKKeyValueCoding::valueForKeyPath(entity, QString::fromLatin1(keyPath));
    };
    const QVariant unsetDate = read(unsetInvoice, "paidDate");
    const QVariant setDate = read(setInvoice, "paidDate");
    const QVariant unsetAmount = read(unsetInvoice, "roundedSum"); // no lines: no rounded sum
    const QVariant setAmount = read(setInvoice, "roundedSum");
    // Unlike the rounded sum, this amount is a real zero on a new invoice, which makes it the case
    // of a value that is zero yet present.
    const QVariant storedZero = read(unsetInvoice, "cancelAmount");
    const QVariant unsetContact = read(unsetInvoice, "contact");
    const QVariant setContact = read(setInvoice, "contact");
    const QVariant unsetText = read(contact, "ico");
    // Guards the rows below: an invalid QVariant here would merely repeat the "nil" rows and leave
    // the unset but valid values untested.
    ASSERT_TRUE(unsetDate.isValid() && unsetAmount.isValid() && unsetText.isValid() && unsetContact.isValid());
    ASSERT_TRUE(storedZero.value<QKDecimal>().isZero());

    // Two kinds of nothing are kept apart: nil is an invalid QVariant, while the null object is a
    // valid value that the presence transformers count as present.
    const QVariant nil;
    const QVariant null = QKValueTransformer::nullObject();
    const QVariant zero = QVariant::fromValue(QKDecimal::zero());
    const QString empty = QStringLiteral("");
    // QKNonZeroDecimalValueTransformer tests presence, not size, so a stored zero gives true and
    // NaN gives false. In reverse, true and 2 both give zero, while the string "1" is not taken as
    // true and gives nil. For income and expense the number is cut to an integer first: 0.5
    // becomes 0, "Income", where rounding up would give "Expense", and -7 is non-zero and so
    // "Expense". Reversing true for the date has no row here because its result depends on the
    // clock; the next test covers it.
    const QList<Case> cases = {
        {"QKNonNilDateTransformer", "unset date", unsetDate, false},
        {"QKNonNilDateTransformer", "set date", setDate, true},
        {"QKNonNilDateTransformer", "null object", null, true},
        {"QKNonNilDateTransformer", "nil", nil, false},
        {"QKNonNilDateTransformer", "reverse false", false, nil, true},
        {"QKNonNilDateTransformer", "reverse string", QStringLiteral("1"), nil, true},
        {"QKNonNilDateTransformer", "reverse nil", nil, nil, true},

        {"QKNonZeroDecimalValueTransformer", "unset amount", unsetAmount, false},
        {"QKNonZeroDecimalValueTransformer", "set amount", setAmount, true},
        {"QKNonZeroDecimalValueTransformer", "stored zero", storedZero, true},
        {"QKNonZeroDecimalValueTransformer", "null object", null, true},
        {"QKNonZeroDecimalValueTransformer", "nil", nil, false},
        {"QKNonZeroDecimalValueTransformer", "reverse true", true, zero, true},
        {"QKNonZeroDecimalValueTransformer", "reverse 2", 2, zero, true},
        {"QKNonZeroDecimalValueTransformer", "reverse false", false, nil, true},
        {"QKNonZeroDecimalValueTransformer", "reverse string", QStringLiteral("1"), nil, true},

        {"QKObjectNSNullTransformer", "unset date", unsetDate, null},
        {"QKObjectNSNullTransformer", "unset amount", unsetAmount, null},
        {"QKObjectNSNullTransformer", "unset contact", unsetContact, null},
        {"QKObjectNSNullTransformer", "unset text", unsetText, null},
        {"QKObjectNSNullTransformer", "set date", setDate, setDate},
        {"QKObjectNSNullTransformer", "nil", nil, null},
        {"QKObjectNSNullTransformer", "string", QStringLiteral("a"), QStringLiteral("a")},
        {"QKObjectNSNullTransformer", "reverse null", null, nil, true},
        {"QKObjectNSNullTransformer", "reverse string", QStringLiteral("a"), QStringLiteral("a"), true},
        {"QKObjectNSNullTransformer", "reverse nil", nil, nil, true},

        {"QKNonNilStringTransformer", "unset text", unsetText, empty},
        {"QKNonNilStringTransformer", "string", QStringLiteral("abc"), QStringLiteral("abc")},
        {"QKNonNilStringTransformer", "number", 5, empty},
        {"QKNonNilStringTransformer", "nil", nil, empty},
        {"QKNonNilStringTransformer", "reverse nil", nil, empty, true},
        {"QKNonNilStringTransformer", "reverse string", QStringLiteral("x"), QStringLiteral("x"), true},

        {"QKEmptyArrayValueTransformer", "invoice without lines", read(unsetInvoice, "items"), true},
        {"QKEmptyArrayValueTransformer", "invoice with a line", read(setInvoice, "items"), false},
        {"QKEmptyArrayValueTransformer", "empty set", QVariant::fromValue(QSet<int> {}), true},
        {"QKEmptyArrayValueTransformer", "string", empty, false},
        {"QKEmptyArrayValueTransformer", "nil", nil, false},
        {"QKNonEmptyArrayValueTransformer", "invoice with a line", read(setInvoice, "items"), true},
        {"QKNonEmptyArrayValueTransformer", "invoice without lines", read(unsetInvoice, "items"), false},
        {"QKNonEmptyArrayValueTransformer", "set", QVariant::fromValue(QSet<int> {3}), true},
        {"QKNonEmptyArrayValueTransformer", "nil", nil, false},

        {"QKIncomeExpenseFromIntegerTransformer", "direction 0",
            read(new QKCashMovement(fixture.account()), "direction"), QStringLiteral("Income")},
        {"QKIncomeExpenseFromIntegerTransformer", "direction 1", read(movement, "direction"),
            QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "-7", -7, QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "0.5", 0.5, QStringLiteral("Income")},
        {"QKIncomeExpenseFromIntegerTransformer", "decimal 1", QVariant::fromValue(QKDecimal(1)),
            QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "unset amount", unsetAmount, empty},
        {"QKIncomeExpenseFromIntegerTransformer", "string 0", QStringLiteral("0"), empty},
        {"QKIncomeExpenseFromIntegerTransformer", "nil", nil, empty},

        {"QKContactToAddressAndBankAccountTransformer", "unset contact", unsetContact, empty},
        {"QKContactToAddressAndBankAccountTransformer", "no contact", QStringLiteral("x"), empty},
        {"QKContactToAddressAndBankAccountTransformer", "new contact", setContact, empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.transformer) + " " + c.what);
        const QVariant result = run(c);
        // An invalid expected value means nil and has to be tested first, as the branches below
        // look at the type it holds.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(result.isValid()) << result.toString().toStdString();
        } else if (QKValueTransformer::isNullObject(c.expected)) {
            EXPECT_TRUE(QKValueTransformer::isNullObject(result)) << result.metaType().name();
        } else if (c.expected.metaType() == QMetaType::fromType<QKDecimal>()) {
            // value<QKDecimal>() on an unrelated type would give a default decimal, so the type
            // must be certain before the numbers are compared.
            ASSERT_EQ(result.metaType(), QMetaType::fromType<QKDecimal>());
            EXPECT_EQ(result.value<QKDecimal>(), c.expected.value<QKDecimal>());
        } else {
            // QVariant compares numbers across types, so a result of 1 would equal true; the type
            // is therefore checked separately.
            EXPECT_EQ(result.metaType(), c.expected.metaType());
            EXPECT_EQ(result, c.expected) << result.toString().toStdString();
            // The empty string, not the null one, which reads as nothing again.
            if (c.expected.typeId() == QMetaType::QString) {
                // QString's == treats null and empty as equal, so only isNull() can tell them
                // apart.
                EXPECT_FALSE(result.toString().isNull());
            }
        }
    }
}

TEST(QKValueTransformers, PresenceTransformersReverseToAPresentValue)
{
    // Written back through the entity as a binding writes (made fit for the property, then
    // set by key) and read again: ticked reads present, unticked absent.
    ControlsTestAccount fixture;
    // Holds the clock at 2024-05-06 09:30 while it is in scope, because reversing true for a date
    // gives the current time.
    const QKToday::Fixed day(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    auto *invoice = new QKSentInvoice(fixture.account());
    const auto roundTrip = [invoice](const char *transformerName, const char *key, bool ticked) {
        std::shared_ptr<QKValueTransformer> transformer = named(transformerName);
        const QString keyPath = QString::fromLatin1(key);
        QKError error;
        // The reversed value needn't have the property's type. Ticking paidDate gives the
        // QDateTime 2024-05-06 09:30, which has to become the QDate 2024-05-06 before it is set;
        // unticking gives nil, which has to become a null date, or NaN for a decimal.
        const QVariant value = QKValueConversion::valueForProperty(
            transformer->reverseTransformedValue(ticked), QKValueConversion::propertyType(invoice, keyPath), &error);
        // EXPECT and not ASSERT, because the lambda returns a bool and the bare return inside
        // ASSERT would not compile.
        EXPECT_TRUE(error.isNull());
        EXPECT_TRUE(QKKeyValueCoding::setValueForKeyPath(invoice, keyPath, value));
        return transformer->transformedValue(QKKeyValueCoding::valueForKeyPath(invoice, keyPath)).toBool();
    };
    EXPECT_TRUE(roundTrip("QKNonNilDateTransformer", "paidDate", true));
    EXPECT_EQ(invoice->paidDate(), QDate(2024, 5, 6)) << "today on the clock";
    // Runs after the ticked pass, so there is a date to remove and the null date can't be just the
    // initial state.
    EXPECT_FALSE(roundTrip("QKNonNilDateTransformer", "paidDate", false));
    EXPECT_TRUE(invoice->paidDate().isNull());
    // The transformer itself keeps the time of day; it is the conversion to the property's type
    // that drops it.
    EXPECT_EQ(named("QKNonNilDateTransformer")->reverseTransformedValue(true),
        QVariant(QDateTime(QDate(2024, 5, 6), QTime(9, 30))));

    EXPECT_TRUE(roundTrip("QKNonZeroDecimalValueTransformer", "cancelAmount", true));
    EXPECT_TRUE(invoice->cancelAmount().isZero());
    // This invoice has no lines, so the sum starts as NaN, and ticking must store a zero that then
    // reads as present.
    EXPECT_TRUE(roundTrip("QKNonZeroDecimalValueTransformer", "roundedSum", true));
    EXPECT_TRUE(invoice->roundedSum().isZero());
    EXPECT_FALSE(roundTrip("QKNonZeroDecimalValueTransformer", "roundedSum", false));
    EXPECT_TRUE(invoice->roundedSum().isNaN()) << "nothing, not a stored zero";
}

TEST(QKValueTransformers, ContactBecomesItsAddressWithItsBankAccount)
{
    ControlsTestAccount fixture;
    struct Row
    {
        const char *address;
        const char *account;
        const char *bank;
        const char *expected;
    };
    // The account is added after a blank line as number/bank, and only when both parts are there:
    // "123456789" without a bank, or "0800" without a number, leaves the bare address. An empty
    // address doesn't remove the separator, so the last row starts with two line breaks.
    const QList<Row> rows = {
        {"Dlouhá 1\nPraha", "123456789", "0800", "Dlouhá 1\nPraha\n\n123456789/0800"},
        {"Dlouhá 1", "123456789", "", "Dlouhá 1"},
        {"Dlouhá 1", "", "0800", "Dlouhá 1"},
        {"", "19-2000145399", "0800", "\n\n19-2000145399/0800"},
    };
    std::shared_ptr<QKValueTransformer> transformer = named("QKContactToAddressAndBankAccountTransformer");
    ASSERT_TRUE(transformer);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected);
        auto *contact = new QKContact(fixture.account());
        contact->setAddress(QString::fromUtf8(row.address));
        contact->setBankAccountNumber(QString::fromUtf8(row.account));
        contact->setBankID(QString::fromUtf8(row.bank));
        // The contact is passed as a plain QObject pointer, so the transformer has to find out for
        // itself that it is a contact.
        EXPECT_EQ(transformer->transformedValue(QVariant::fromValue<QObject *>(contact)).toString(),
            QString::fromUtf8(row.expected));
    }
    EXPECT_EQ(transformer->transformedValue(QStringLiteral("no contact")), QVariant(QString()));
    EXPECT_EQ(transformer->transformedValue(QVariant()), QVariant(QString()));
}
