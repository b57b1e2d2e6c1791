#include "FimboCore/store/QKSearchTextCache.h"

#include "FimboCore/store/QKTextMatcher.h"

#include <algorithm>
#include <array>

namespace {

// Characters up to here fold one by one through the table; a text with any other character
// takes the full normalisation.
constexpr char16_t TableEnd = 0x0370;

// Each character's folded form, made by the full folding itself, so both agree. Folding a text
// character by character gives the same as folding it whole: the decompositions of these
// characters are context-free, the canonical reordering only moves combining marks (which
// folding removes) and case folding has no context rules.
const std::array<QString, TableEnd> &foldingTable()
{
    static const std::array<QString, TableEnd> table = [] {
        std::array<QString, TableEnd> folded;
        for (char16_t c = 0; c < TableEnd; ++c)
            folded[c] = QKTextMatcher::folded(QString(QChar(c)));
        return folded;
    }();
    return table;
}

bool sameText(const QString &a, const QString &b)
{
    // A value read again from an unchanged member shares its data.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// A scan for the word's first character (vectorised in Qt) and a comparison at each hit: on
// short texts faster than the general substring search.
bool containsText(QStringView text, QStringView word)
{
    if (word.isEmpty())
        return true;
    const QChar first = word.front();
    const QStringView rest = word.sliced(1);
    const qsizetype last = text.size() - word.size();
    for (qsizetype at = text.indexOf(first); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1, rest.size()) == rest)
            return true;
    }
    return false;
}

} // namespace

QString QKSearchTextCache::folded(const QString &text)
{
    const qsizetype size = text.size();
    const char16_t *characters = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype i = 0;
    while (i < size && characters[i] < 0x80 && !(characters[i] >= u'A' && characters[i] <= u'Z'))
        ++i;
    if (i == size)
        return text;
    const std::array<QString, TableEnd> &table = foldingTable();
    QString result;
    result.reserve(size);
    result.append(QStringView(characters, i));
    for (; i < size; ++i) {
        const char16_t c = characters[i];
        if (c < 0x80) {
            result.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c));
        } else if (c < TableEnd) {
            result.append(table[c]);
        } else {
            return QKTextMatcher::folded(text);
        }
    }
    return result;
}

void QKSearchTextCache::setTexts(const QStringList &texts)
{
    if (texts.size() == m_texts.size() && std::equal(texts.cbegin(), texts.cend(), m_texts.cbegin(), sameText))
        return;
    m_texts = texts;
    m_foldedText.clear();
    for (const QString &text : texts) {
        m_foldedText.append(folded(text));
        m_foldedText.append(QChar(u'\0'));
    }
}

bool QKSearchTextCache::containsEveryWord(const QStringList &foldedWords) const
{
    for (const QString &word : foldedWords) {
        // A word without a NUL cannot match across two texts.
        if (!word.contains(QChar(u'\0'))) {
            if (!containsText(m_foldedText, word))
                return false;
            continue;
        }
        // Rare enough to fold the texts again, which keeps NULs inside a text apart from the separators.
        if (std::none_of(
                m_texts.cbegin(), m_texts.cend(), [&word](const QString &text) { return folded(text).contains(word); }))
            return false;
    }
    return true;
}
