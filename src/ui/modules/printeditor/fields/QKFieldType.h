#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

// The field enumeration a placeholder of template text names; the raw values are stored.
enum class QKFieldType : int {
    document = 0, // QKPrintableDocumentField
    general = 1, // QKPrintableGeneralField
    preferences = 2, // QKPrintablePreferencesField
};

std::optional<QKFieldType> QKFieldTypeFromRawValue(int rawValue);
// The token's framing in stored text: "__$$", "__@@", "__##" and their mirror images.
QString QKFieldTypeTokenPrefix(QKFieldType type);
QString QKFieldTypeTokenSuffix(QKFieldType type);
// The stored form of one field: prefix, the number in decimal without leading zeros, suffix.
QString QKFieldTypeToken(QKFieldType type, qint16 fieldEnumValue);
// The field's title, or a null string when the number names no field of the kind.
QString QKFieldTypeFieldTitle(QKFieldType type, int fieldEnumValue);
// The capsule's colour.
QColor QKFieldTypeColor(QKFieldType type);
