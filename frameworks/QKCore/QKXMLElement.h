#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVariantMap>

// A dictionary as an XML element: one child element per key (in key order), text for
// scalars, nested elements for dictionaries and repeated "item" children for lists.
// Keys that are not XML names are made into names ("2024 total" -> "_2024_total").
class QKXMLElement
{
public:
    static QDomElement xmlElement(const QVariantMap &dictionary, const QString &name, QDomDocument &document);

    // A valid XML element name for `key`, as close to it as XML allows.
    static QString sanitizedName(const QString &key);
    // The text a scalar value is written as: decimals exactly, dates in ISO 8601,
    // data in base64, numbers without grouping.
    static QString textForValue(const QVariant &value);
};
