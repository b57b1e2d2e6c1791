/*
 * Checks how field tokens in print texts are found, written and replaced. A token is a number
 * between doubled markers, which tell its kind, and double underscores; what tokenText() writes is
 * what tokensIn() and replacingTokens() look for.
 */
#include "FimboCore/printing/model/QKPrintFieldToken.h"

#include <gtest/gtest.h>

namespace {

// Writes each token as kind:number@position+length, so 0:12@0+10 is a Document token with number
// 12, ten characters long, at the start.
QString describe(const QString &text)
{
    QStringList parts;
    for (const QKPrintFieldToken &token : QKPrintFieldToken::tokensIn(text))
        parts.append(
            QStringLiteral("%1:%2@%3+%4").arg(int(token.kind)).arg(token.number).arg(token.position).arg(token.length));
    return parts.join(u' ');
}

TEST(QKPrintFieldTokenTest, FindsTokensOfEveryKindWhereTheyStand)
{
    // Positions count UTF-16 units: the emoji has four bytes in UTF-8 but takes two units, so its
    // token starts at 2. A number too large for 64 bits is held at the largest one. Missing
    // digits, signs, unequal markers or a missing underscore make no token.
    const struct
    {
        const char *text;
        const char *tokens;
    } cases[] = {
        {"no tokens", ""},
        {"__$$12$$__", "0:12@0+10"},
        {"a __@@3@@__ b __##2##__ c __$$0$$__", "1:3@2+9 2:2@14+9 0:0@26+9"},
        {"__$$007$$__", "0:7@0+11"},
        {"__$$$$__ __$$-1$$__ __$$+1$$__ __$$1$$_", ""},
        {"___$$4$$__", "0:4@1+9"},
        {"__$$1$$____@@2@@__", "0:1@0+9 1:2@9+9"},
        {"__$$1@@__", ""},
        {"\xF0\x9F\x98\x80__##3##__", "2:3@2+9"},
        {"__$$99999999999999999999999$$__", "0:9223372036854775807@0+31"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(QString::fromUtf8(c.text)), QString::fromUtf8(c.tokens)) << c.text;
}

TEST(QKPrintFieldTokenTest, WritesNumbersPlainAndReplacesOnlyWhatItIsGiven)
{
    EXPECT_EQ(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Document, 12), QStringLiteral("__$$12$$__"));
    EXPECT_EQ(QKPrintFieldToken::tokenText(QKPrintableFieldKind::General, 0), QStringLiteral("__@@0@@__"));
    EXPECT_EQ(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Preferences, 3), QStringLiteral("__##3##__"));

    const QString text = QStringLiteral("Faktura __$$1$$__ pro __$$7$$__ (__@@2@@__)");
    const QString filled = QKPrintFieldToken::replacingTokens(text, [](const QKPrintFieldToken &token) {
        if (token.kind == QKPrintableFieldKind::Document && token.number == 1)
            return QStringLiteral("2024017");
        if (token.kind == QKPrintableFieldKind::Document && token.number == 7)
            return QStringLiteral("Alfa s.r.o.");
        // A null string leaves the token as it stands.
        return QString();
    });
    EXPECT_EQ(filled, QStringLiteral("Faktura 2024017 pro Alfa s.r.o. (__@@2@@__)"));
}

} // namespace
