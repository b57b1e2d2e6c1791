/*
 * Implements the page header element: a text, a band height and one owned font, without a
 * page-number switch. A new element runs through the account constructor into awakeFromInsert,
 * which creates the font.
 */
#include "FimboCore/printing/model/QKHeaderElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

#include <cmath>

QKHeaderElement::QKHeaderElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_text(QStringLiteral(""))
{ }

QKHeaderElement::QKHeaderElement(QKAccount *account)
    : QKHeaderElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKHeaderElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKHeaderElement::m_text).setDefaultValue(QStringLiteral(""));
    entity.attribute("bandHeight", &QKHeaderElement::m_bandHeight).setDefaultValue(QVariant::fromValue(QKDecimal()));
    // Cascade removes the font with its header. The name must stay equal to the one used in
    // awakeFromInsert.
    entity.toOne("font", &QKHeaderElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKHeaderElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("font", newDefaultFont(8));
}

const QKPrintElementClass &QKHeaderElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Header"); },
        QStringLiteral("HeaderElement"), QSizeF(515, 40), QStringLiteral("QKHeaderElementSettings")};
    return elementClass;
}

QList<QKFont *> QKHeaderElement::fonts() const
{
    // Callers can use each entry without a null check, as an unset font gives an empty list.
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}

void QKHeaderElement::setBandHeight(qreal height)
{
    // The finite check comes first because llround has no defined result for NaN. The limit then
    // keeps the stored number of hundredths between 0 and 1000000.
    if (std::isfinite(height))
        setAttribute(m_bandHeight, QKDecimal(std::llround(qBound<qreal>(0, height, 10000) * 100), 2), "bandHeight");
}
