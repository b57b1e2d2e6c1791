#pragma once

#include "FimboCore/printing/model/QKPrintElementClass.h"
#include "FimboCore/printing/model/QKPrintableElement.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QList>
#include <QRectF>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKFont;
class QKPrintTemplate;

Q_MOC_INCLUDE("FimboCore/printing/model/QKPrintTemplate.h")
Q_MOC_INCLUDE("FimboCore/printing/model/QKFont.h")

// The type of the palette's drag payload: the element class's name as plain text.
extern const QString QKPrintElementPasteboardType;

// One element of a print template: a rectangle on the page in points (origin top left, y
// growing downwards) and what its subclass draws there. Elements later in the template's list
// are drawn above earlier ones. The eleven kinds are registered by class name (elementClasses()),
// which is how template dictionaries and the palette name them.
class QKPrintElement : public QKObject, public QKPrintableElement
{
    Q_OBJECT
    Q_PROPERTY(qreal x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(qreal y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(QKPrintTemplate *printTemplate READ printTemplate NOTIFY printTemplateChanged)

public:
    explicit QKPrintElement(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    // Points, to a hundredth (what is stored). Widths and heights are never negative.
    qreal x() const { return m_x.toDouble(); }
    void setX(qreal x);
    qreal y() const { return m_y.toDouble(); }
    void setY(qreal y);
    qreal width() const { return m_width.toDouble(); }
    void setWidth(qreal width);
    qreal height() const { return m_height.toDouble(); }
    void setHeight(qreal height);
    QRectF frame() const { return QRectF(x(), y(), width(), height()); }
    void setFrame(const QRectF &frame);

    QKPrintTemplate *printTemplate() const { return m_printTemplate; }
    // The position in the template's list: 0 is drawn first (at the back); -1 outside a template.
    int zOrder() const;

    virtual const QKPrintElementClass &elementClass() const = 0;
    QString settingsNibName() const override { return elementClass().settingsNibName; }
    QKAccount *account() const override { return QKObject::account(); }
    // The element's fonts, in the order the font substitution walks them (none for most kinds).
    virtual QList<QKFont *> fonts() const { return {}; }

    // The eleven kinds in palette order: address, box, context field, context items, custom
    // field, footer, header, image, line, QR code, text.
    static const QList<const QKPrintElementClass *> &elementClasses();
    static const QKPrintElementClass *elementClassNamed(const QString &className);
    // A new element of the named kind in `context`, in no template; null for an unknown name.
    static QKPrintElement *newElement(const QString &className, QKManagedObjectContext *context);

signals:
    void xChanged();
    void yChanged();
    void widthChanged();
    void heightChanged();
    void printTemplateChanged();

protected:
    // A new owned font (the element's default one) for a subclass's awakeFromInsert.
    QKFont *newDefaultFont(qreal pointSize = 10, int weight = 400);

private:
    QKDecimal m_x;
    QKDecimal m_y;
    QKDecimal m_width;
    QKDecimal m_height;
    QKPrintTemplate *m_printTemplate = nullptr;
};
