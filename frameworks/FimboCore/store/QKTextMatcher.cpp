/*
 * Splits a folded search text into words and looks for each one as a substring of the equally
 * folded texts.
 */
#include "FimboCore/store/QKTextMatcher.h"

#include "QKCore/QKStringHelpers.h"

QString QKTextMatcher::folded(const QString &text)
{
    return foldedForSearch(text);
}

QKTextMatcher::QKTextMatcher(const QString &searchText)
    : m_words(folded(searchText).split(QChar(u' '), Qt::SkipEmptyParts))
{ }

bool QKTextMatcher::matches(const QStringList &texts) const
{
    // A search without words, such as an empty one, matches everything, even an empty list of
    // texts.
    if (m_words.isEmpty())
        return true;
    QStringList foldedTexts;
    foldedTexts.reserve(texts.size());
    for (const QString &text : texts) {
        // No word is empty, so an empty text could not match one.
        if (!text.isEmpty())
            foldedTexts.append(folded(text));
    }
    for (const QString &word : m_words) {
        bool found = false;
        for (const QString &text : std::as_const(foldedTexts)) {
            if (text.contains(word)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}
