/*
 * Checks that the number of a print template type becomes that type's localized name, and that the
 * other inputs tried become an empty string.
 */
#include "ui/util/value_transformers/QKPrintTemplateTypeTransformer.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "QKCore/QKDecimal.h"

#include <gtest/gtest.h>

TEST(QKPrintTemplateTypeTransformer, NamesTheNumbersOfTypesOnly)
{
    const QKPrintTemplateTypeTransformer transformer;
    struct Case
    {
        QVariant value;
        QString title;
    };
    // 6, 99 and 107 lie just outside the accepted 5, 100 and 106, so a bound that is off by one
    // shows up. The type of the input counts too: the decimal 102 is accepted, the string "1" is
    // not.
    const QList<Case> cases {
        {0, QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::Invoice)},
        {5, QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::AdvanceBill)},
        {100, QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::StorageOverview)},
        {106, QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::YearlyOverview)},
        {QVariant::fromValue(QKDecimal(102)), QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::JourneyLog)},
        {6, QString()},
        {99, QString()},
        {107, QString()},
        {-1, QString()},
        {QStringLiteral("1"), QString()},
        {QVariant(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const QVariant title = transformer.transformedValue(c.value);
        // Checked apart from the text because an invalid QVariant also gives an empty toString()
        // and would pass the next line.
        EXPECT_EQ(title.typeId(), QMetaType::QString);
        EXPECT_EQ(title.toString(), c.title);
    }
    EXPECT_FALSE(transformer.allowsReverseTransformation());
}
