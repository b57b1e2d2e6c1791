/*
 * Builds a tree of DOM elements from a variant map. appendChildren makes a child for each key and
 * appendValue fills it, calling back for nested maps, so the two recurse as deep as the data goes.
 * Keys pass through sanitizedName and scalars through textForValue. Nodes are created by the
 * caller's document, but placing the returned element in it is left to the caller.
 */
#include "QKCore/QKXMLElement.h"

#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The name characters of XML 1.0 (fifth edition). Letters outside these ranges, such as "ª" or
// "µ", and digits such as "²" would make a document no reader accepts.
bool isNameStart(char32_t c)
{
    // The colon is left out, so "a:b" becomes "a_b" and is not read as a name with a namespace
    // prefix.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCharacter(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
        || (c >= 0x203F && c <= 0x2040);
}

// XML 1.0 cannot hold most control characters, even escaped.
QString xmlSafeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // Goes by code points, because a character above U+FFFF is two UTF-16 units and each half
    // alone lies in the refused surrogate range. Refused characters are dropped, not replaced.
    for (const char32_t c : text.toUcs4()) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (allowed)
            result += QString::fromUcs4(&c, 1);
    }
    return result;
}

void appendValue(QDomElement &element, const QVariant &value, QDomDocument &document);

void appendChildren(QDomElement &element, const QVariantMap &dictionary, QDomDocument &document)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Different keys can give the same name: "a b" and "a_b" become two children called "a_b".
        QDomElement child = document.createElement(QKXMLElement::sanitizedName(it.key()));
        appendValue(child, it.value(), document);
        element.appendChild(child);
    }
}

void appendValue(QDomElement &element, const QVariant &value, QDomDocument &document)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        appendChildren(element, value.toMap(), document);
        return;
    case QMetaType::QVariantHash: {
        // A hash has no fixed order, so it is copied to a map first to give its children in key
        // order.
        QVariantMap sorted;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            sorted.insert(it.key(), it.value());
        appendChildren(element, sorted, document);
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        for (const QVariant &item : value.toList()) {
            QDomElement child = document.createElement(QStringLiteral("item"));
            appendValue(child, item, document);
            element.appendChild(child);
        }
        return;
    default: {
        const QString text = QKXMLElement::textForValue(value);
        // Empty text adds no node, so a null value and an empty string both leave an empty
        // element.
        if (!text.isEmpty())
            element.appendChild(document.createTextNode(text));
    }
    }
}

} // namespace

QDomElement QKXMLElement::xmlElement(const QVariantMap &dictionary, const QString &name, QDomDocument &document)
{
    QDomElement element = document.createElement(sanitizedName(name));
    appendChildren(element, dictionary, document);
    return element;
}

QString QKXMLElement::sanitizedName(const QString &key)
{
    QString name;
    name.reserve(key.size() + 1);
    for (const char32_t c : key.toUcs4()) {
        if (isNameCharacter(c))
            name += QString::fromUcs4(&c, 1);
        else
            name += QLatin1Char('_');
    }
    // Runs after the replacement, so only the start is left to mend: "2024 total" is "2024_total"
    // by now and becomes "_2024_total". Names that begin with "xml" in any case are reserved by
    // the standard, and an empty key becomes "_".
    if (name.isEmpty() || !isNameStart(name.toUcs4().constFirst())
        || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString QKXMLElement::textForValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Tested outside the switch, because the type id of a custom type is assigned at run time and
    // cannot be a case label.
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest digits that read back as the same double, so 0.1 gives "0.1". A float is
        // widened first, so 0.1f gives "0.10000000149011612".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // The conversion makes the text end in "Z"; a local time whose offset is zero would
        // otherwise carry no zone mark.
        return date.offsetFromUtc() == 0 ? date.toUTC().toString(Qt::ISODate) : date.toString(Qt::ISODate);
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return xmlSafeText(value.toString());
    }
}
