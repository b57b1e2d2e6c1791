/*
 * Implements the page footer element: a text, a page-number switch, a band height and one owned
 * font. The values are registered with the store in describeEntity, and a new element gets its
 * font in awakeFromInsert.
 */
#include "FimboCore/printing/model/QKFooterElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

#include <cmath>

QKFooterElement::QKFooterElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_text(QStringLiteral(""))
{ }

QKFooterElement::QKFooterElement(QKAccount *account)
    : QKFooterElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKFooterElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKFooterElement::m_text).setDefaultValue(QStringLiteral(""));
    entity.attribute("showsPageNumbers", &QKFooterElement::m_showsPageNumbers).setDefaultValue(true);
    // Defaults to zero, which means the element's own frame decides the room.
    entity.attribute("bandHeight", &QKFooterElement::m_bandHeight).setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.toOne("font", &QKFooterElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKFooterElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("font", newDefaultFont(8));
}

const QKPrintElementClass &QKFooterElement::staticElementClass()
{
    // One shared description for the class, created on first use; its name is looked up through a
    // function.
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Footer"); },
        QStringLiteral("FooterElement"), QSizeF(515, 30), QStringLiteral("QKFooterElementSettings")};
    return elementClass;
}

QList<QKFont *> QKFooterElement::fonts() const
{
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}

void QKFooterElement::setBandHeight(qreal height)
{
    // NaN and infinity are ignored, while finite heights are limited and rounded to hundredths: -5
    // becomes 0, 30.456 becomes 30.46 and 20000 becomes 10000.
    if (std::isfinite(height))
        setAttribute(m_bandHeight, QKDecimal(std::llround(qBound<qreal>(0, height, 10000) * 100), 2), "bandHeight");
}
