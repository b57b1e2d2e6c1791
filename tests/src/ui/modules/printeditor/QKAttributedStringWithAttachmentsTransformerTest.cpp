/*
 * Checks the conversion between stored text, in which a print field is a token such as __$$7$$__,
 * and displayed text, in which the field is one placeholder character with an attachment at that
 * position. The parameterised cases go from stored to displayed text and back, so both directions
 * are tested against the same table row. Further tests put the same displayed text through a
 * QVariant-based transformer interface and through a QTextDocument. The last test leaves text
 * aside and measures and paints the capsule that represents a field.
 */
#include "ui/modules/printeditor/fields/QKAttributedStringWithAttachmentsTransformer.h"
#include "ui/modules/printeditor/fields/QKFieldTextAttachmentCell.h"
#include "ui/modules/printeditor/fields/QKFieldTextObject.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using Transformer = QKAttributedStringWithAttachmentsTransformer;
// A whole token shrinks to this one character, so positions in displayed text differ from
// positions in stored text.
constexpr QChar FFFC = QKAttributedText::ObjectReplacementCharacter;

// One row of the conversion table. The attachments carry just kind and number; titles are not
// compared by these cases.
struct RoundTrip
{
    // Used as the suffix of the generated test's name, so it has to be unique in the suite and
    // made of letters, digits or underscores.
    const char *name;
    QString stored;
    QString displayed; // with U+FFFC written as '*'
    QList<QKFieldTextAttachment> attachments; // left to right
    // Kept apart from the input because the way back writes numbers in their plain form:
    // __$$007$$__ returns as __$$7$$__.
    QString storedAgain; // what comes back
};

class TokenRoundTrip : public testing::TestWithParam<RoundTrip>
{ };

TEST_P(TokenRoundTrip, ConvertsTokensToPlaceholdersAndBack)
{
    const RoundTrip &c = GetParam();
    const QKAttributedText displayed = Transformer::attributedText(c.stored);
    EXPECT_EQ(QString(displayed.text).replace(FFFC, QLatin1Char('*')), c.displayed);
    QList<QKFieldTextAttachment> found;
    // The key is a position in the displayed text. Collecting in iteration order also checks that
    // the attachments come out from left to right, as the table lists them.
    for (auto it = displayed.attachments.cbegin(); it != displayed.attachments.cend(); ++it) {
        EXPECT_EQ(displayed.text[it.key()], FFFC) << "placeholder " << it.key() << " not on its character";
        found << QKFieldTextAttachment(it->fieldType, it->fieldEnumValue);
    }
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(found.size(), c.attachments.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].fieldType, c.attachments[i].fieldType) << i;
        EXPECT_EQ(found[i].fieldEnumValue, c.attachments[i].fieldEnumValue) << i;
    }
    EXPECT_EQ(Transformer::storedText(displayed), c.storedAgain);
}

using T = QKFieldType;
// The marks around the number choose the kind: ## for preferences, $$ for document and @@ for
// general. A token takes just the two underscores next to its marks, so of three leading ones the
// first stays as text. The emoji case covers a character that takes two QChars in front of a
// placeholder, which would reveal positions counted in whole characters.
INSTANTIATE_TEST_SUITE_P(Texts, TokenRoundTrip,
    testing::Values(
        RoundTrip {"plain", "Děkujeme za objednávku", "Děkujeme za objednávku", {}, "Děkujeme za objednávku"},
        RoundTrip {"oneOfEachKindInTextOrder", "P:__##3##__ D:__$$7$$__ G:__@@2@@__", "P:* D:* G:*",
            {{T::preferences, 3}, {T::document, 7}, {T::general, 2}}, "P:__##3##__ D:__$$7$$__ G:__@@2@@__"},
        RoundTrip {"leadingZerosDropped", "__$$007$$__", "*", {{T::document, 7}}, "__$$7$$__"},
        RoundTrip {"noDigitsOrSignIsText", "__$$$$__ __$$-1$$__ __$$+1$$__", "__$$$$__ __$$-1$$__ __$$+1$$__", {},
            "__$$$$__ __$$-1$$__ __$$+1$$__"},
        RoundTrip {"threeUnderscores", "___$$1$$__", "_*", {{T::document, 1}}, "___$$1$$__"},
        RoundTrip {"adjacent", "__$$1$$____@@0@@__", "**", {{T::document, 1}, {T::general, 0}}, "__$$1$$____@@0@@__"},
        RoundTrip {"emojiBefore", QString::fromUtf8("😀 __$$7$$__!"), QString::fromUtf8("😀 *!"), {{T::document, 7}},
            QString::fromUtf8("😀 __$$7$$__!")},
        // Numbers that name no field stay as written and do not stop the ones behind them.
        RoundTrip {"unknownNumbersStayText", "__$$35$$__ __@@5@@__ __##4##__ __$$99999$$__ __$$34$$__",
            "__$$35$$__ __@@5@@__ __##4##__ __$$99999$$__ *", {{T::document, 34}},
            "__$$35$$__ __@@5@@__ __##4##__ __$$99999$$__ __$$34$$__"}),
    [](const testing::TestParamInfo<RoundTrip> &info) { return std::string(info.param.name); });

TEST(QKAttributedStringWithAttachmentsTransformer, NoValueAndPassThroughValues)
{
    const Transformer transformer;
    // A missing value becomes an empty string in both directions. The expected value is a valid
    // QVariant holding a QString, not an invalid one.
    EXPECT_EQ(transformer.transformedValue(QVariant()), QVariant(QString()));
    EXPECT_EQ(transformer.reverseTransformedValue(QVariant()), QVariant(QString()));
    EXPECT_EQ(transformer.reverseTransformedValue(QStringLiteral("__$$1$$__")), QVariant(QStringLiteral("__$$1$$__")));

    // Position 1 is the end of "a", so the placeholder is appended. A value that is already
    // displayed text passes through the forward direction unchanged, just as a plain string passes
    // through the reverse one above.
    QKAttributedText displayed(QStringLiteral("a"));
    displayed.insertAttachment(1, QKFieldTextAttachment(QKFieldType::general, 4, QStringLiteral("x")));
    const QVariant back = transformer.transformedValue(QVariant::fromValue(displayed));
    ASSERT_EQ(back.metaType(), QMetaType::fromType<QKAttributedText>());
    EXPECT_EQ(back.value<QKAttributedText>(), displayed);
    EXPECT_EQ(
        transformer.reverseTransformedValue(QVariant::fromValue(displayed)), QVariant(QStringLiteral("a__@@4@@__")));
}

TEST(QKAttributedStringWithAttachmentsTransformer, IsRegisteredUnderItsClassName)
{
    const auto transformer
        = QKValueTransformer::transformer(QStringLiteral("QKAttributedStringWithAttachmentsTransformer"));
    ASSERT_TRUE(transformer);
    const QKAttributedText displayed
        = transformer->transformedValue(QStringLiteral("__$$7$$__")).value<QKAttributedText>();
    ASSERT_EQ(displayed.attachments.size(), 1);
    // The token holds no title, so a title found here was supplied during the conversion.
    EXPECT_FALSE(displayed.attachments.first().cellTitle.isEmpty());
}

TEST(QKAttributedStringWithAttachmentsTransformer, DropsCharactersThatAreNoField)
{
    // A bare U+FFFC (a pasted image) has no stored form.
    QKAttributedText displayed(QString(QStringLiteral("a")) + FFFC + QStringLiteral("b"));
    // A placeholder character without an attachment is left out. After the insertion at 0 the text
    // is placeholder, a, bare character, b: the first becomes its token and the bare one still
    // vanishes.
    EXPECT_EQ(Transformer::storedText(displayed), QStringLiteral("ab"));
    displayed.insertAttachment(0, QKFieldTextAttachment(QKFieldType::preferences, 2));
    EXPECT_EQ(Transformer::storedText(displayed), QStringLiteral("__##2##__ab"));
}

TEST(QKFieldTextObject, TextDocumentKeepsPlaceholdersAsSingleCharacters)
{
    QTextDocument document;
    const QKAttributedText displayed = Transformer::attributedText(QStringLiteral("Pro __$$7$$__\nIČ __##3##__"));
    QKFieldTextObject::setAttributedText(&document, displayed);
    // QTextDocument counts the closing paragraph separator that even an empty document has, hence
    // the minus one.
    EXPECT_EQ(document.characterCount() - 1, displayed.length());
    EXPECT_EQ(QKFieldTextObject::attributedText(&document), displayed);

    // Inserted at a selection, as the text panel's menu does.
    QTextCursor cursor(&document);
    // Positions 0 to 3 select "Pro". The capsule replaces these three characters and the space
    // behind them stays.
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    QKFieldTextObject::insert(cursor, QKFieldTextAttachment(QKFieldType::general, 0, QStringLiteral("Datum")));
    EXPECT_EQ(Transformer::storedText(QKFieldTextObject::attributedText(&document)),
        QStringLiteral("__@@0@@__ __$$7$$__\nIČ __##3##__"));
}

TEST(QKFieldTextAttachmentCell, CapsuleSizeAndColours)
{
    const QKFieldTextAttachmentCell cell(QKFieldType::document, QStringLiteral("Odběratel"));
    const QFontMetricsF metrics(QKFieldTextAttachmentCell::textFont());
    // The capsule is as wide as its title plus 20 in total, and exactly one text line high.
    EXPECT_DOUBLE_EQ(cell.cellSize().width(), metrics.horizontalAdvance(QStringLiteral("Odběratel")) + 20.0);
    EXPECT_DOUBLE_EQ(cell.cellSize().height(), metrics.height());

    // Both pictures use the same size and a transparent ground, so a difference between them comes
    // from the highlight flag.
    auto paint = [&](bool highlighted) {
        QImage image(200, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cell.draw(painter, QRectF(0, 0, 200, 40), highlighted);
        return image;
    };
    const QImage plain = paint(false);
    const QImage highlighted = paint(true);
    // Inside the rim, away from the centred title: the kind's colour, 20 % darker when highlighted.
    const QColor body = plain.pixelColor(30, 8);
    // 0.418 * 255 is 106.59, which rounds to 107. Highlighted, 80 % of that is 85.6; the tolerance
    // of 2 further down absorbs rounding to whole colour steps.
    EXPECT_EQ(body.green(), qRound(0.418 * 255));
    EXPECT_EQ(body.red(), 0);
    EXPECT_LT(highlighted.pixelColor(30, 8).green(), body.green());
    EXPECT_NEAR(highlighted.pixelColor(30, 8).green(), body.green() * 0.8, 2);
}

} // namespace
