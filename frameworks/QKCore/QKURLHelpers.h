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

// True when the host of the URL text, as written, is the host QUrl parsed from it. QUrl lowers
// the case of a host and maps full-width and other compatibility forms to plain letters, so
// "fimbo://TIMEENTRY" and "fimbo://ｔｉｍｅｅｎｔｒｙ" would otherwise pass for "timeentry".
bool hostIsAsWritten(const QString &urlText);
