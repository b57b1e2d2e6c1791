/*
 * Implements the element for the table of document lines: its stored VAT switches and its header
 * and item fonts. describeEntity registers them with the store, and awakeFromInsert fills the font
 * relationships under the same names, so a renamed key must change in both places.
 */
#include "FimboCore/printing/model/QKContextItemsElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKContextItemsElement::QKContextItemsElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
{ }

QKContextItemsElement::QKContextItemsElement(QKAccount *account)
    : QKContextItemsElement(account->managedObjectContext())
{
    // Needed for a new element only; after the context constructor alone both fonts are null.
    awakeFromInsert();
}

void QKContextItemsElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("showsVATColumns", &QKContextItemsElement::m_showsVATColumns).setDefaultValue(true);
    entity.attribute("showsVATSummary", &QKContextItemsElement::m_showsVATSummary).setDefaultValue(true);
    entity.toOne("headerFont", &QKContextItemsElement::m_headerFont).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("itemFont", &QKContextItemsElement::m_itemFont).setDeleteRule(QKDeleteRule::Cascade);
}

void QKContextItemsElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    // Header and items share size 9, and only the weight of 700 sets the header apart.
    setToOne("headerFont", newDefaultFont(9, 700));
    setToOne("itemFont", newDefaultFont(9));
}

const QKPrintElementClass &QKContextItemsElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Document Items"); },
        QStringLiteral("ContextItemsElement"), QSizeF(400, 120), QStringLiteral("QKContextItemsElementSettings")};
    return elementClass;
}

QList<QKFont *> QKContextItemsElement::fonts() const
{
    QList<QKFont *> result;
    // Unset fonts are left out, so the list holds zero to two entries, header first.
    if (m_headerFont)
        result.append(m_headerFont);
    if (m_itemFont)
        result.append(m_itemFont);
    return result;
}
