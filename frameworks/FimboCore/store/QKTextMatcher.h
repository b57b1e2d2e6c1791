#pragma once

#include <QString>
#include <QStringList>

// Case- and diacritics-insensitive matching of search text: "dvorak" finds "Dvořák".
class QKTextMatcher
{
public:
    // The text folded for comparison: decomposed, combining marks removed, case-folded.
    static QString folded(const QString &text);

    // Matches when every word of `searchText` occurs in the text.
    explicit QKTextMatcher(const QString &searchText);

    bool isEmpty() const { return m_words.isEmpty(); }
    // Whether every word occurs in one of `texts` (each word may occur in a different one).
    bool matches(const QStringList &texts) const;
    bool matches(const QString &text) const { return matches(QStringList {text}); }

private:
    QStringList m_words;
};
