#include "QKCore/QKXMLElement.h"

#include "QKCore/QKDecimal.h"

#include <QDateTime>
#include <QLocale>

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining;
}

// XML 1.0 cannot hold most control characters, even escaped.
QString xmlSafeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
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
    for (const QChar c : key)
        name += isNameCharacter(c) ? c : QLatin1Char('_');
    if (name.isEmpty() || !isNameStart(name.at(0)) || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString QKXMLElement::textForValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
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
