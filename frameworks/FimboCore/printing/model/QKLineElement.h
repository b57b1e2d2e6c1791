/*
 * Declares a template element that draws one line, whose direction is not stored but follows from
 * the rectangle inherited from QKPrintElement. Colour and thickness are its only data of its own.
 */
#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

#include <QColor>

class QKAccount;

// A straight line through the middle of its rectangle, along its longer side.
class QKLineElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit QKLineElement(QKManagedObjectContext *context);
    // Takes the account's managed object context and runs awakeFromInsert, which the context
    // constructor leaves out.
    explicit QKLineElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }

    // Stored as "#aarrggbb".
    QColor color() const;
    void setColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth.toDouble(); }
    void setLineWidth(qreal width);
    // A 200 by 10 rectangle gives a horizontal line, 10 by 200 a vertical one; a square counts as
    // horizontal.
    bool isVertical() const { return height() > width(); }

signals:
    void colorChanged();
    void lineWidthChanged();

private:
    QString m_color;
    // Matches the default in describeEntity.
    QKDecimal m_lineWidth = QKDecimal(1);
};
