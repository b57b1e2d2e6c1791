/*
 * Walks a nested dictionary depth first and returns the first leaf whose text contains the wanted
 * phrase. The phrase is folded once at the entry; searchMap and searchValue then call each other,
 * handing down the path so far and the depth. A hit is passed straight back up through the
 * recursion, so later entries are not visited.
 */
#include "QKCore/QKDictionarySearch.h"

#include "QKCore/QKStringHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QVariantList>

namespace {

// The text a leaf value is searched as; nothing for values that are not searched.
std::optional<QString> searchedText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(Qt::ISODate);
    // Flags and byte arrays convert to QString, so without these cases the default branch would
    // search them, a flag as "true" or "false".
    case QMetaType::Bool:
    case QMetaType::QByteArray:
    case QMetaType::UnknownType:
        return std::nullopt;
    default:
        // Numbers and registered value types (decimals) as their text.
        if (value.canConvert<QString>())
            return value.toString();
        return std::nullopt;
    }
}

// Declared ahead because searchMap and searchValue call each other.
std::optional<QKDictionarySearchResult> searchValue(
    const QVariant &value, const QString &needle, const QString &keyPath, int depth);

std::optional<QKDictionarySearchResult> searchMap(
    const QVariantMap &map, const QString &needle, const QString &keyPath, int depth)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString path = keyPath.isEmpty() ? it.key() : keyPath + u'.' + it.key();
        if (auto found = searchValue(it.value(), needle, path, depth + 1))
            return found;
    }
    return std::nullopt;
}

std::optional<QKDictionarySearchResult> searchValue(
    const QVariant &value, const QString &needle, const QString &keyPath, int depth)
{
    // Bounds the recursion. Top-level values arrive with depth 1, so a value at depth 64 is still
    // examined and one at 65 is skipped.
    if (depth > QKDictionarySearch::MaximumDepth)
        return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::QVariantMap)
        return searchMap(value.toMap(), needle, keyPath, depth);
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The third entry under "items" gets the path "items[2]"; a map there extends it to
            // "items[2].text".
            if (auto found = searchValue(list.at(i), needle, keyPath + u'[' + QString::number(i) + u']', depth + 1))
                return found;
        }
        return std::nullopt;
    }
    const std::optional<QString> text = searchedText(value);
    if (text && QKDictionarySearch::folded(*text).contains(needle))
        return QKDictionarySearchResult {keyPath, value};
    return std::nullopt;
}

} // namespace

QString QKDictionarySearch::folded(const QString &text)
{
    return foldedForSearch(text);
}

std::optional<QKDictionarySearchResult> QKDictionarySearch::search(const QVariantMap &dictionary, const QString &text)
{
    const QString needle = folded(text.trimmed());
    // contains() finds an empty string in any text, so an empty needle would report the first
    // searched value.
    if (needle.isEmpty())
        return std::nullopt;
    return searchMap(dictionary, needle, QString(), 0);
}
