#include "QKCore/QKDictionarySearch.h"

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QVariantList>

#include <gtest/gtest.h>

namespace {

// A storage item as its dictionary representation holds it: decimals as text, a date,
// a flag, bytes and a nested list of changes.
QVariantMap storageItem()
{
    return {
        {QStringLiteral("itemID"), QStringLiteral("00042")},
        {QStringLiteral("text"), QStringLiteral("Šroub M8 pozinkovaný")},
        {QStringLiteral("sellPrice"), QStringLiteral("12.5")},
        {QStringLiteral("numberOfItems"), QVariant::fromValue(QKDecimal(7))},
        {QStringLiteral("isService"), true},
        {QStringLiteral("picture"), QByteArray("textured")},
        {QStringLiteral("changes"),
            QVariantList {
                QVariantMap {{QStringLiteral("text"), QStringLiteral("Naskladnění")},
                    {QStringLiteral("date"), QDate(2024, 3, 15)}},
                QVariantMap {{QStringLiteral("text"), QStringLiteral("Prodej z faktury 00012/2024")}},
            }},
    };
}

} // namespace

TEST(QKDictionarySearch, FindsTheFirstValueHoldingTheText)
{
    struct Case
    {
        const char *text;
        const char *keyPath; // nullptr: not found
    };
    const Case cases[] = {
        {"sroub m8", "text"}, // case and diacritics ignored, one phrase
        {"  POZINK ", "text"}, // trimmed
        {"00042", "itemID"},
        {"12.5", "sellPrice"},
        {"7", "numberOfItems"}, // a decimal value read as its text
        {"naskladneni", "changes[0].text"},
        {"2024-03", "changes[0].date"},
        {"00012", "changes[1].text"},
        {"true", nullptr}, // flags are not searched
        {"textured", nullptr}, // nor bytes
        {"sellprice", nullptr}, // nor keys
        {"m8 sroub", nullptr}, // words in another order are another phrase
        {"", nullptr},
        {"   ", nullptr},
    };
    const QVariantMap item = storageItem();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = QKDictionarySearch::search(item, QString::fromUtf8(c.text));
        if (!c.keyPath) {
            EXPECT_FALSE(found.has_value()) << found->keyPath.toStdString();
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->keyPath, QString::fromLatin1(c.keyPath));
    }
    EXPECT_EQ(QKDictionarySearch::search(item, QStringLiteral("pozink"))->value.toString(),
        QStringLiteral("Šroub M8 pozinkovaný"));
}

TEST(QKDictionarySearch, StopsAtTheDepthBound)
{
    QVariant value = QStringLiteral("hluboko");
    for (int i = 0; i < QKDictionarySearch::MaximumDepth + 10; ++i)
        value = QVariantMap {{QStringLiteral("child"), value}};
    EXPECT_FALSE(QKDictionarySearch::search(value.toMap(), QStringLiteral("hluboko")).has_value());

    QVariant shallow = QStringLiteral("mělko");
    for (int i = 0; i < 5; ++i)
        shallow = QVariantList {shallow};
    EXPECT_TRUE(QKDictionarySearch::search({{QStringLiteral("list"), shallow}}, QStringLiteral("melko")).has_value());
}
