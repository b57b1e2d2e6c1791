/*
 * Defines what sets the three field kinds apart: their token framing, their colour and the
 * enumeration that gives a number its title. Tokens are put together here, while the transformer
 * takes them apart using the same prefix and suffix, so a change to either affects templates
 * already stored.
 */
#include "ui/modules/printeditor/fields/QKFieldType.h"

#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintableGeneralField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

std::optional<QKFieldType> QKFieldTypeFromRawValue(int rawValue)
{
    // The check comes before the cast because the raw value may be read from a text format. The
    // bound 2 is the last enumerator and has to grow with the enumeration.
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return QKFieldType(rawValue);
}

QString QKFieldTypeTokenPrefix(QKFieldType type)
{
    switch (type) {
    case QKFieldType::document:
        return QStringLiteral("__$$");
    case QKFieldType::general:
        return QStringLiteral("__@@");
    case QKFieldType::preferences:
        break;
    }
    return QStringLiteral("__##");
}

QString QKFieldTypeTokenSuffix(QKFieldType type)
{
    switch (type) {
    case QKFieldType::document:
        return QStringLiteral("$$__");
    case QKFieldType::general:
        return QStringLiteral("@@__");
    case QKFieldType::preferences:
        break;
    }
    return QStringLiteral("##__");
}

QString QKFieldTypeToken(QKFieldType type, qint16 fieldEnumValue)
{
    // Kind general with 7 gives "__@@7@@__". Since the number is printed anew, a stored
    // "__$$012$$__" that was recognised as a field is written back as "__$$12$$__".
    return QKFieldTypeTokenPrefix(type) + QString::number(fieldEnumValue) + QKFieldTypeTokenSuffix(type);
}

// Each kind looks the number up in its own enumeration, so the same number can name different
// fields. The transformer tests the result with isNull() to decide whether a token becomes a
// placeholder.
QString QKFieldTypeFieldTitle(QKFieldType type, int fieldEnumValue)
{
    switch (type) {
    case QKFieldType::document:
        if (const auto field = QKPrintableDocumentFieldFromRawValue(fieldEnumValue))
            return QKPrintableDocumentFieldLocalizedName(*field);
        break;
    case QKFieldType::general:
        if (const auto field = QKPrintableGeneralFieldFromRawValue(fieldEnumValue))
            return QKPrintableGeneralFieldLocalizedName(*field);
        break;
    case QKFieldType::preferences:
        if (const auto field = QKPrintablePreferencesFieldFromRawValue(fieldEnumValue))
            return QKPrintablePreferencesFieldLocalizedName(*field);
        break;
    }
    return QString();
}

QColor QKFieldTypeColor(QKFieldType type)
{
    switch (type) {
    case QKFieldType::document:
        return QColor::fromRgbF(0.0f, 0.418f, 0.076f, 1.0f);
    case QKFieldType::general:
        return QColor::fromRgbF(0.62f, 0.698f, 0.796f, 1.0f);
    case QKFieldType::preferences:
        break;
    }
    // Preferences leaves the switch and ends up here, so the function returns a colour on every
    // path.
    return QColor::fromRgbF(1.0f, 0.007f, 0.313f, 1.0f);
}
