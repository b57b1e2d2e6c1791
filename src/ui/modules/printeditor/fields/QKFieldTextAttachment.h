#pragma once

#include "ui/modules/printeditor/fields/QKFieldType.h"

#include <QString>
#include <QtGlobal>

// One field placeholder of displayed template text: the kind and number of the field and the
// title its capsule shows. It carries no file contents.
struct QKFieldTextAttachment
{
    qint16 fieldEnumValue = 0;
    QKFieldType fieldType = QKFieldType::document;
    // What the capsule shows (the field's title).
    QString cellTitle;

    QKFieldTextAttachment() = default;
    QKFieldTextAttachment(QKFieldType type, qint16 fieldEnumValue, QString title = QString())
        : fieldEnumValue(fieldEnumValue)
        , fieldType(type)
        , cellTitle(std::move(title))
    { }

    // The stored form of the placeholder.
    QString token() const { return QKFieldTypeToken(fieldType, fieldEnumValue); }

    bool operator==(const QKFieldTextAttachment &other) const = default;
};
