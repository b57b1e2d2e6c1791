#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Where a text occurs in a property-list dictionary (an entity's dictionary representation).
struct QKDictionarySearchResult
{
    // The path of the value that holds the text: keys joined by ".", list positions in
    // brackets ("items[2].text").
    QString keyPath;
    // That value as the dictionary holds it.
    QVariant value;
};

// Searches the values of a dictionary, nested dictionaries and lists included, for a text,
// ignoring case and diacritics ("sroub" finds "Šroub"). Strings and numbers are searched as
// they read, dates as "yyyy-MM-dd"; keys, flags and binary data are not searched, so a search
// never matches the name of a field or the bytes of an attachment.
class QKDictionarySearch
{
public:
    // Nesting deeper than this is not searched (a dictionary read from a file may be deep).
    static constexpr int MaximumDepth = 64;

    // The first value, in key order and then list order, that contains `text` as one phrase
    // (trimmed); none for a text that is empty after trimming.
    static std::optional<QKDictionarySearchResult> search(const QVariantMap &dictionary, const QString &text);

    // `text` as the search compares it: decomposed, combining marks removed, case-folded.
    static QString folded(const QString &text);
};
