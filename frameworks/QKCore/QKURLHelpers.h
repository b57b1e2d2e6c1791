#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

// The query of `url` as names and values, percent-decoded ("%20" is a space, "+" stays "+").
// A name without "=" has the empty value; of repeated names the first one counts. A URL
// without a query gives an empty dictionary.
QMap<QString, QString> queryDictionary(const QUrl &url);

// The same for a query string as it appears in a URL, without the leading "?".
QMap<QString, QString> urlQueryDictionary(const QString &query);
