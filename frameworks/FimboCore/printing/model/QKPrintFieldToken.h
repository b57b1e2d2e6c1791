#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Which field enumeration a token's number belongs to.
enum class QKPrintableFieldKind : int {
    Document = 0, // QKPrintableDocumentField, "__$$n$$__"
    General = 1, // QKPrintableGeneralField, "__@@n@@__"
    Preferences = 2, // QKPrintablePreferencesField, "__##n##__"
};

// One field placeholder in the stored text of a template element: prefix, the field number in
// decimal digits, suffix. Positions and lengths are in UTF-16 code units of the text.
struct QKPrintFieldToken
{
    QKPrintableFieldKind kind = QKPrintableFieldKind::Document;
    // The number as written; it may name no field of its kind (a template from elsewhere).
    qint64 number = 0;
    qsizetype position = 0;
    qsizetype length = 0;

    // Every token of `text`, left to right. Leading zeros are allowed; a sign or no digits is no
    // token. A token of one kind never overlaps one of another.
    static QList<QKPrintFieldToken> tokensIn(const QString &text);
    // The stored form: the number in decimal without leading zeros.
    static QString tokenText(QKPrintableFieldKind kind, int number);
    // `text` with every token replaced by what `value` gives for it; a token for which it gives
    // a null string stays as it is.
    template <typename Fn> static QString replacingTokens(const QString &text, Fn value)
    {
        QString result;
        qsizetype done = 0;
        for (const QKPrintFieldToken &token : tokensIn(text)) {
            const QString replacement = value(token);
            if (replacement.isNull())
                continue;
            result += QStringView(text).mid(done, token.position - done);
            result += replacement;
            done = token.position + token.length;
        }
        result += QStringView(text).mid(done);
        return result;
    }
};
