/*
 * Turns URL queries into dictionaries and compares the host written in a URL's text with the one
 * QUrl parsed. Both query functions end in dictionaryOf, which drops items with an empty name.
 */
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

bool hostIsAsWritten(const QString &urlText)
{
    const QUrl url(urlText);
    QString written;
    const qsizetype colon = urlText.indexOf(u':');
    // Text without "//" after its first colon leaves the written host empty, which matches only a
    // URL parsed without a host.
    if (colon > 0 && QStringView(urlText).mid(colon + 1).startsWith(u"//")) {
        const qsizetype start = colon + 3;
        qsizetype end = start;
        while (end < urlText.size() && urlText.at(end) != u'/' && urlText.at(end) != u'?' && urlText.at(end) != u'#')
            ++end;
        QString authority = urlText.mid(start, end - start);
        authority = authority.mid(authority.lastIndexOf(u'@') + 1);
        if (!authority.startsWith(u'[')) {
            const qsizetype port = authority.lastIndexOf(u':');
            if (port >= 0)
                authority.truncate(port);
        }
        written = QUrl::fromPercentEncoding(authority.toUtf8());
    }
    return written == url.host(QUrl::FullyDecoded);
}
