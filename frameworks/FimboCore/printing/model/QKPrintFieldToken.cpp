/*
 * Finds field placeholders in stored text and writes them in the same form. One table of prefixes
 * and suffixes serves both directions, so what tokenText writes, tokensIn finds again. The search
 * runs once for each kind, drops matches that overlap an accepted one, and sorts what is left by
 * position.
 */
#include "FimboCore/printing/model/QKPrintFieldToken.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// The marks around one kind's digits, kept as plain text and escaped when the expressions are
// built.
struct TokenSyntax
{
    QKPrintableFieldKind kind;
    const char *prefix;
    const char *suffix;
};

// The order matters: a kind listed earlier wins when two matches overlap.
const TokenSyntax syntaxes[] = {
    {QKPrintableFieldKind::Document, "__$$", "$$__"},
    {QKPrintableFieldKind::General, "__@@", "@@__"},
    {QKPrintableFieldKind::Preferences, "__##", "##__"},
};

// The result is compiled once and shared. `syntax` must be an element of the table itself, not a
// copy, because its address gives the index. A new table row needs its own expression here.
const QRegularExpression &expressionFor(const TokenSyntax &syntax)
{
    static const QRegularExpression expressions[] = {
        QRegularExpression(QRegularExpression::escape(QLatin1String(syntaxes[0].prefix)) + QStringLiteral("([0-9]+)")
            + QRegularExpression::escape(QLatin1String(syntaxes[0].suffix))),
        QRegularExpression(QRegularExpression::escape(QLatin1String(syntaxes[1].prefix)) + QStringLiteral("([0-9]+)")
            + QRegularExpression::escape(QLatin1String(syntaxes[1].suffix))),
        QRegularExpression(QRegularExpression::escape(QLatin1String(syntaxes[2].prefix)) + QStringLiteral("([0-9]+)")
            + QRegularExpression::escape(QLatin1String(syntaxes[2].suffix))),
    };
    return expressions[&syntax - syntaxes];
}

} // namespace

QList<QKPrintFieldToken> QKPrintFieldToken::tokensIn(const QString &text)
{
    QList<QKPrintFieldToken> tokens;
    for (const TokenSyntax &syntax : syntaxes) {
        QRegularExpressionMatchIterator it = expressionFor(syntax).globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            QKPrintFieldToken token;
            token.kind = syntax.kind;
            // Digits beyond any field's range are kept as the largest number rather than wrapped.
            bool ok = false;
            // Leading zeros do not count: "007" gives 7.
            const qint64 number = match.captured(1).toLongLong(&ok);
            token.number = ok ? number : std::numeric_limits<qint64>::max();
            token.position = match.capturedStart(0);
            token.length = match.capturedLength(0);
            // Neighbouring marks can share underscores. In "__$$1$$__@@2@@__" the document token
            // covers positions 0 to 8 and the general one would start at 7, so the general one is
            // dropped.
            const bool overlaps = std::any_of(tokens.cbegin(), tokens.cend(), [&](const QKPrintFieldToken &other) {
                return token.position < other.position + other.length && other.position < token.position + token.length;
            });
            if (!overlaps)
                tokens.append(token);
        }
    }
    // Tokens were gathered kind by kind; replacingTokens copies the text between them from left to
    // right and needs them in text order.
    std::sort(tokens.begin(), tokens.end(),
        [](const QKPrintFieldToken &a, const QKPrintFieldToken &b) { return a.position < b.position; });
    return tokens;
}

QString QKPrintFieldToken::tokenText(QKPrintableFieldKind kind, int number)
{
    for (const TokenSyntax &syntax : syntaxes) {
        // The sign is dropped because tokensIn accepts digits only: -12 as a document field is
        // written "__$$12$$__".
        if (syntax.kind == kind)
            return QLatin1String(syntax.prefix) + QString::number(qAbs(number)) + QLatin1String(syntax.suffix);
    }
    return QString();
}
