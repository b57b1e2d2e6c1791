#pragma once

#include "ui/modules/printeditor/fields/QKFieldType.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// Draws a field placeholder as a capsule in its kind's colour with the field's title in white.
class QKFieldTextAttachmentCell
{
public:
    static constexpr qreal AddedWidth = 20.0;
    static constexpr qreal TitlePointSize = 9.0;

    QKFieldTextAttachmentCell(QKFieldType fieldType, QString title);

    QKFieldType fieldType() const { return m_fieldType; }
    void setFieldType(QKFieldType fieldType) { m_fieldType = fieldType; }
    QString stringValue() const { return m_title; }

    // The title's font (the system font at 9 points) and colour (white).
    static QFont textFont();
    static QColor textColor() { return Qt::white; }

    // The title's size, 20 points wider.
    QSizeF cellSize() const;
    void draw(QPainter &painter, const QRectF &frame, bool highlighted = false) const;

private:
    QKFieldType m_fieldType;
    QString m_title;
};
