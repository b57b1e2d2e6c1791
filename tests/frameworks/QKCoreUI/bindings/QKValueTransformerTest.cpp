/*
 * Exercises transformers from two sources: a registry that builds them by name, and objects put
 * together from a forward and a reverse function. The registry is reached through static calls and
 * outlives a test, so the first test unregisters its name at the end. Its steps build on each
 * other: register, look up twice, replace, unregister.
 */
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <gtest/gtest.h>

namespace {

// A transformer as the application's are written: a subclass without configuration.
class NonNilStringTransformer : public QKValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override
    {
        // Anything but a string, an invalid variant included, becomes a valid variant holding a
        // null string, so 5 gives an empty string while "a" stays as it is.
        return value.metaType().id() == QMetaType::QString ? value : QVariant(QString());
    }
};

} // namespace

TEST(QKValueTransformer, RegistryMakesEachTransformerOnceOnFirstUse)
{
    int made = 0;
    // The factory refers to the local counter, so it must not stay registered once the test
    // returns; the later registration under the same name replaces it.
    QKValueTransformer::registerTransformer(QStringLiteral("TestNonNilString"), [&made] {
        ++made;
        return std::make_shared<NonNilStringTransformer>();
    });
    EXPECT_EQ(made, 0);
    const auto first = QKValueTransformer::transformer(QStringLiteral("TestNonNilString"));
    const auto second = QKValueTransformer::transformer(QStringLiteral("TestNonNilString"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(QKValueTransformer::registeredNames().contains(QStringLiteral("TestNonNilString")));

    EXPECT_EQ(first->transformedValue(5), QVariant(QString()));
    EXPECT_EQ(first->transformedValue(QStringLiteral("a")), QVariant(QStringLiteral("a")));
    // Without a reverse of its own it reverses with the forward mapping, as the platform does.
    EXPECT_TRUE(first->allowsReverseTransformation());
    EXPECT_EQ(first->reverseTransformedValue(QVariant()), QVariant(QString()));

    QKValueTransformer::registerTransformerClass<NonNilStringTransformer>(QStringLiteral("TestNonNilString"));
    const auto replaced = QKValueTransformer::transformer(QStringLiteral("TestNonNilString"));
    // The test still holds first, so the old object is alive and a new one cannot reuse its
    // address. Different pointers therefore prove that registering again dropped the stored
    // instance.
    EXPECT_NE(replaced, first);
    EXPECT_NE(dynamic_cast<NonNilStringTransformer *>(replaced.get()), nullptr);

    EXPECT_EQ(QKValueTransformer::transformer(QStringLiteral("NoSuchTransformer")), nullptr);
    QKValueTransformer::unregisterTransformer(QStringLiteral("TestNonNilString"));
    EXPECT_EQ(QKValueTransformer::transformer(QStringLiteral("TestNonNilString")), nullptr);
}

TEST(QKValueTransformer, FunctionsGiveBothDirectionsAndReportAFailedReverse)
{
    const QKValueTransformer objectToNull(
        [](const QVariant &value) { return value.isValid() ? value : QKValueTransformer::nullObject(); },
        [](const QVariant &value, QKError *) { return QKValueTransformer::isNullObject(value) ? QVariant() : value; });
    EXPECT_TRUE(QKValueTransformer::isNullObject(objectToNull.transformedValue(QVariant())));
    EXPECT_FALSE(objectToNull.reverseTransformedValue(QKValueTransformer::nullObject()).isValid());
    EXPECT_EQ(objectToNull.reverseTransformedValue(QStringLiteral("x")).toString(), "x");
    EXPECT_FALSE(QKValueTransformer::isNullObject(QVariant()));

    // The forward function is left empty, as only the reverse is used. The reverse writes an error
    // only when given a place for it; the invalid variant it returns marks the failure either way.
    const QKValueTransformer number({}, [](const QVariant &value, QKError *error) {
        bool ok = false;
        const int n = value.toString().toInt(&ok);
        if (!ok && error)
            *error = QKError(QKValueTransformer::errorDomain(), 1, QStringLiteral("Not a number"));
        return ok ? QVariant(n) : QVariant();
    });
    QKError error;
    EXPECT_EQ(number.reverseTransformedValue(QStringLiteral("42"), &error).toInt(), 42);
    // Both calls share one error object, so it must still be null after "42" for the message read
    // below to come from the failed "x".
    EXPECT_TRUE(error.isNull());
    EXPECT_FALSE(number.reverseTransformedValue(QStringLiteral("x"), &error).isValid());
    EXPECT_EQ(error.localizedDescription(), "Not a number");

    const QKValueTransformer oneWay([](const QVariant &value) { return !value.isValid(); }, {}, false);
    EXPECT_FALSE(oneWay.allowsReverseTransformation());
}
