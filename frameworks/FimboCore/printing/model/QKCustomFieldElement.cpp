/*
 * Implements the element that prints a custom field's value, found by the field's name. The
 * context constructor makes a bare object, while the account constructor goes on to
 * awakeFromInsert, which attaches a font under the relationship name registered in describeEntity.
 */
#include "FimboCore/printing/model/QKCustomFieldElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKCustomFieldElement::QKCustomFieldElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_customFieldName(QStringLiteral(""))
{ }

QKCustomFieldElement::QKCustomFieldElement(QKAccount *account)
    : QKCustomFieldElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKCustomFieldElement::describeEntity(QKEntityDescription &entity)
{
    // The empty default matches the constructor and stands for no field chosen yet.
    entity.attribute("customFieldName", &QKCustomFieldElement::m_customFieldName).setDefaultValue(QStringLiteral(""));
    entity.attribute("showsTitle", &QKCustomFieldElement::m_showsTitle).setDefaultValue(true);
    entity.toOne("font", &QKCustomFieldElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKCustomFieldElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    // No size or weight is passed, so the font takes the defaults of newDefaultFont.
    setToOne("font", newDefaultFont());
}

const QKPrintElementClass &QKCustomFieldElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Custom Field"); },
        QStringLiteral("CustomFieldElement"), QSizeF(120, 30), QStringLiteral("QKCustomFieldElementSettings")};
    return elementClass;
}

QList<QKFont *> QKCustomFieldElement::fonts() const
{
    // Empty rather than a list with a null entry while no font is set.
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}
