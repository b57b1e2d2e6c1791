#include "QKCore/QKURLHelpers.h"

#include <QUrlQuery>

namespace {

QMap<QString, QString> dictionaryOf(const QUrlQuery &query)
{
    QMap<QString, QString> dictionary;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items)
        if (!name.isEmpty() && !dictionary.contains(name))
            dictionary.insert(name, value);
    return dictionary;
}

} // namespace

QMap<QString, QString> queryDictionary(const QUrl &url)
{
    if (!url.hasQuery())
        return {};
    return dictionaryOf(QUrlQuery(url));
}

QMap<QString, QString> urlQueryDictionary(const QString &query)
{
    return dictionaryOf(QUrlQuery(query));
}
