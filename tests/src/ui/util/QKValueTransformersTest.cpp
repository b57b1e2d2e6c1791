#include "../controls/support/ControlsTestAccount.h"

#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/QKDecimal.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *transformer;
    const char *what;
    QVariant input;
    QVariant expected; // invalid: nil expected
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
    if (!transformer)
        return QStringLiteral("<not registered>");
    return c.reverse ? transformer->reverseTransformedValue(c.input) : transformer->transformedValue(c.input);
}

} // namespace

TEST(QKValueTransformers, MapValuesAsTheirBindingsExpect)
{
    const QVariant nil;
    const QVariant null = QKValueTransformer::nullObject();
    const QVariant zero = QVariant::fromValue(QKDecimal::zero());
    const QList<Case> cases = {
        {"QKNonNilStringTransformer", "string", QStringLiteral("abc"), QStringLiteral("abc")},
        {"QKNonNilStringTransformer", "number", 5, QString()},
        {"QKNonNilStringTransformer", "nil", nil, QString()},
        {"QKNonNilStringTransformer", "reverse nil", nil, QString(), true},
        {"QKNonNilStringTransformer", "reverse string", QStringLiteral("x"), QStringLiteral("x"), true},

        {"QKNonNilDateTransformer", "date", QDateTime::currentDateTime(), true},
        {"QKNonNilDateTransformer", "null object", null, true},
        {"QKNonNilDateTransformer", "nil", nil, false},
        {"QKNonNilDateTransformer", "reverse false", false, nil, true},
        {"QKNonNilDateTransformer", "reverse string", QStringLiteral("1"), nil, true},
        {"QKNonNilDateTransformer", "reverse nil", nil, nil, true},

        {"QKEmptyArrayValueTransformer", "empty list", QVariantList {}, true},
        {"QKEmptyArrayValueTransformer", "list", QVariantList {1}, false},
        {"QKEmptyArrayValueTransformer", "empty set", QVariant::fromValue(QSet<int> {}), true},
        {"QKEmptyArrayValueTransformer", "string", QStringLiteral(""), false},
        {"QKEmptyArrayValueTransformer", "nil", nil, false},
        {"QKNonEmptyArrayValueTransformer", "list", QVariantList {1, 2}, true},
        {"QKNonEmptyArrayValueTransformer", "empty list", QVariantList {}, false},
        {"QKNonEmptyArrayValueTransformer", "set", QVariant::fromValue(QSet<int> {3}), true},
        {"QKNonEmptyArrayValueTransformer", "objects", QVariant::fromValue(QList<QObject *> {nullptr}), true},
        {"QKNonEmptyArrayValueTransformer", "nil", nil, false},

        {"QKNonZeroDecimalValueTransformer", "stored zero", zero, true},
        {"QKNonZeroDecimalValueTransformer", "amount", QVariant::fromValue(QKDecimal(1250, 2)), true},
        {"QKNonZeroDecimalValueTransformer", "null object", null, true},
        {"QKNonZeroDecimalValueTransformer", "nil", nil, false},
        {"QKNonZeroDecimalValueTransformer", "reverse true", true, zero, true},
        {"QKNonZeroDecimalValueTransformer", "reverse 2", 2, zero, true},
        {"QKNonZeroDecimalValueTransformer", "reverse false", false, nil, true},
        {"QKNonZeroDecimalValueTransformer", "reverse string", QStringLiteral("1"), nil, true},

        {"QKObjectNSNullTransformer", "nil", nil, null},
        {"QKObjectNSNullTransformer", "string", QStringLiteral("a"), QStringLiteral("a")},
        {"QKObjectNSNullTransformer", "reverse null", null, nil, true},
        {"QKObjectNSNullTransformer", "reverse string", QStringLiteral("a"), QStringLiteral("a"), true},
        {"QKObjectNSNullTransformer", "reverse nil", nil, nil, true},

        {"QKIncomeExpenseFromIntegerTransformer", "0", 0, QStringLiteral("Income")},
        {"QKIncomeExpenseFromIntegerTransformer", "1", 1, QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "-7", -7, QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "0.5", 0.5, QStringLiteral("Income")},
        {"QKIncomeExpenseFromIntegerTransformer", "decimal 1", QVariant::fromValue(QKDecimal(1)),
            QStringLiteral("Expense")},
        {"QKIncomeExpenseFromIntegerTransformer", "string 0", QStringLiteral("0"), QString()},
        {"QKIncomeExpenseFromIntegerTransformer", "nil", nil, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.transformer) + " " + c.what);
        const QVariant result = run(c);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(result.isValid()) << result.toString().toStdString();
        } else if (QKValueTransformer::isNullObject(c.expected)) {
            EXPECT_TRUE(QKValueTransformer::isNullObject(result));
        } else if (c.expected.metaType() == QMetaType::fromType<QKDecimal>()) {
            ASSERT_EQ(result.metaType(), QMetaType::fromType<QKDecimal>());
            EXPECT_EQ(result.value<QKDecimal>(), c.expected.value<QKDecimal>());
        } else {
            EXPECT_EQ(result.metaType(), c.expected.metaType());
            EXPECT_EQ(result, c.expected) << result.toString().toStdString();
        }
    }
}

TEST(QKValueTransformers, PresenceTransformersReverseToAPresentValue)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QVariant date = named("QKNonNilDateTransformer")->reverseTransformedValue(true);
    ASSERT_EQ(date.typeId(), QMetaType::QDateTime);
    EXPECT_GE(date.toDateTime(), before);
    EXPECT_EQ(named("QKNonNilDateTransformer")->transformedValue(date), QVariant(true));

    std::shared_ptr<QKValueTransformer> decimal = named("QKNonZeroDecimalValueTransformer");
    EXPECT_EQ(decimal->transformedValue(decimal->reverseTransformedValue(true)), QVariant(true));
    EXPECT_EQ(decimal->transformedValue(decimal->reverseTransformedValue(false)), QVariant(false));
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
        EXPECT_EQ(transformer->transformedValue(QVariant::fromValue<QObject *>(contact)).toString(),
            QString::fromUtf8(row.expected));
    }
    EXPECT_EQ(transformer->transformedValue(QStringLiteral("no contact")), QVariant(QString()));
    EXPECT_EQ(transformer->transformedValue(QVariant()), QVariant(QString()));
}
