/*
 * Declares a stored template element whose look is four values, each exposed as a Qt property with
 * its own change signal. Colours are kept as strings and lengths as decimals, while callers work
 * with QColor and qreal, so accessors convert between the two forms.
 */
#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

#include <QColor>

class QKAccount;

// A rectangle, outlined and optionally filled, with rounded corners when asked.
class QKBoxElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit QKBoxElement(QKManagedObjectContext *context);
    explicit QKBoxElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    static const QKPrintElementClass &staticElementClass();
    // Forwards to the static description, so code holding only a base pointer gets the same object
    // as code that names the class.
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }

    // Stored as "#aarrggbb"; an invalid colour (the default fill) draws nothing.
    QColor strokeColor() const;
    void setStrokeColor(const QColor &color);
    QColor fillColor() const;
    void setFillColor(const QColor &color);
    // Points; 0 draws no outline.
    qreal lineWidth() const { return m_lineWidth.toDouble(); }
    void setLineWidth(qreal width);
    qreal cornerRadius() const { return m_cornerRadius.toDouble(); }
    void setCornerRadius(qreal radius);

signals:
    void strokeColorChanged();
    void fillColorChanged();
    void lineWidthChanged();
    void cornerRadiusChanged();

private:
    QString m_strokeColor;
    QString m_fillColor;
    // Starts at 1 because a width of 0 would leave a new box without an outline.
    QKDecimal m_lineWidth = QKDecimal(1);
    QKDecimal m_cornerRadius;
};
