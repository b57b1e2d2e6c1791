/*
 * Checks that nested maps and lists become XML elements and that arbitrary keys become valid
 * element names. The output is compared as text and also parsed again, so both the exact form and
 * its validity are covered.
 */
#include "QKCore/QKXMLElement.h"
#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QDomDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(QKXMLElement, BuildsNestedElementsInKeyOrder)
{
    QDomDocument document;
    // QVariantMap sorts by key, so the elements come out alphabetically, whatever order they are
    // written in here.
    const QVariantMap invoice {
        {QStringLiteral("itemID"), QStringLiteral("00012")},
        {QStringLiteral("year"), 2024},
        {QStringLiteral("total"), QVariant::fromValue(QKDecimal::fromString(u"1210.50"))},
        {QStringLiteral("paid"), false},
        {QStringLiteral("issued"), QDateTime(QDate(2024, 3, 15), QTime(9, 30), QTimeZone::utc())},
        {QStringLiteral("contact"), QVariantMap {{QStringLiteral("name"), QStringLiteral("Novák & syn <s.r.o.>")}}},
        {QStringLiteral("items"),
            QVariantList {QVariantMap {{QStringLiteral("text"), QStringLiteral("Konzultace")}},
                QStringLiteral("volný text"), QVariant()}},
    };
    document.appendChild(QKXMLElement::xmlElement(
        QVariantMap {{QStringLiteral("QKSentInvoice"), invoice}}, QStringLiteral("QKSentInvoices"), document));

    // List entries are each wrapped in an item element, and an invalid QVariant gives an empty
    // one. The decimal loses its trailing zero, while the text "00012" keeps its leading ones.
    const QString expected
        = QStringLiteral("<QKSentInvoices><QKSentInvoice>"
                         "<contact><name>Novák &amp; syn &lt;s.r.o.></name></contact>"
                         "<issued>2024-03-15T09:30:00Z</issued>"
                         "<itemID>00012</itemID>"
                         "<items><item><text>Konzultace</text></item><item>volný text</item><item/></items>"
                         "<paid>false</paid>"
                         "<total>1210.5</total>"
                         "<year>2024</year>"
                         "</QKSentInvoice></QKSentInvoices>");
    // An indent of -1 stops Qt from adding line breaks and spaces, which would spoil the
    // comparison.
    EXPECT_EQ(document.toString(-1).toStdString(), expected.toStdString());

    // What it writes reads back as XML.
    QDomDocument reread;
    EXPECT_TRUE(reread.setContent(document.toString()));
}

TEST(QKXMLElement, MakesKeysIntoValidNames)
{
    // Characters not allowed in a name become underscores. One that is allowed but not in first
    // place, such as a digit, a dash or the middle dot, is kept behind an added underscore, as are
    // names starting with the reserved "xml".
    const struct
    {
        const char *key;
        const char *name;
    } cases[] = {
        {"name", "name"},
        {"2024 total", "_2024_total"},
        {"a/b:c", "a_b_c"},
        {"", "_"},
        {"xmlData", "_xmlData"},
        {"-dash", "_-dash"},
        {"Účet č.", "Účet_č."},
        {"ª", "_"},
        {"µm", "_m"},
        {"m²", "m_"},
        {"½", "_"},
        {"·a", "_·a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QKXMLElement::sanitizedName(QString::fromUtf8(c.key)).toStdString(), std::string(c.name)) << c.key;

    // Parsing each name again checks the expected values themselves, not just that the function
    // matches them.
    for (const auto &c : cases) {
        QDomDocument single;
        single.appendChild(single.createElement(QKXMLElement::sanitizedName(QString::fromUtf8(c.key))));
        EXPECT_TRUE(QDomDocument().setContent(single.toString())) << c.key;
    }

    // XML 1.0 cannot hold the bell character even as an escape, so it becomes an underscore in the
    // name and is dropped from the text.
    QDomDocument document;
    const QDomElement element = QKXMLElement::xmlElement(
        QVariantMap {{QStringLiteral("bell\a"), QStringLiteral("ring\a")}}, QStringLiteral("root"), document);
    document.appendChild(element);
    QDomDocument reread;
    EXPECT_TRUE(reread.setContent(document.toString()));
    EXPECT_EQ(reread.documentElement().firstChildElement(QStringLiteral("bell_")).text(), QStringLiteral("ring"));
}
