#pragma once

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

// What a search keeps of one object between searches: its searchable texts folded (case and
// diacritics removed, see QKTextMatcher::folded) and the change stamps of the objects they were
// read from (see QKObject::predicate), so that the next search can tell the texts still hold
// without reading or folding them again.
class QKSearchTextCache
{
public:
    // Takes the object's current texts; they are folded again only when they differ from the
    // ones taken last time.
    void setTexts(const QStringList &texts);
    const QStringList &texts() const { return m_texts; }
    // Whether every word occurs within one of the texts (each word may occur in a different one).
    bool containsEveryWord(const QStringList &foldedWords) const;

    // The stamps the texts were read under; empty when they cannot be trusted without reading
    // them again.
    using Stamps = QVarLengthArray<quint64, 3>;
    Stamps &stamps() { return m_stamps; }
    const Stamps &stamps() const { return m_stamps; }

    // The same text as QKTextMatcher::folded gives, through a table for the Latin letters
    // (where most texts of Czech books stay) instead of a Unicode normalisation of every text.
    static QString folded(const QString &text);

private:
    // What every search reads first.
    Stamps m_stamps;
    // The folded texts, each followed by a NUL, so one substring search covers them all.
    QString m_foldedText;
    QStringList m_texts;
};
