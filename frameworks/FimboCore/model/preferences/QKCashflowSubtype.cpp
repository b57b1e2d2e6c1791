/*
 * Describes a cashflow subtype to the store and keeps the default mark on one sibling at a time.
 * The siblings are reached through the "type" relation; without a type, setting the mark touches
 * this object alone.
 */
#include "FimboCore/model/preferences/QKCashflowSubtype.h"

#include "FimboCore/model/preferences/QKCashflowType.h"
#include "FimboCore/store/QKEntityDescription.h"

QKCashflowSubtype::QKCashflowSubtype(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
{ }

void QKCashflowSubtype::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKCashflowSubtype::m_name);
    entity.attribute("isDefault", &QKCashflowSubtype::m_isDefault).setDefaultValue(false);
    entity.attribute("isTaxDeductible", &QKCashflowSubtype::m_isTaxDeductible).setDefaultValue(true);
    entity.toOne("type", &QKCashflowSubtype::m_type).setInverse("subtypes");
    entity.setSearchableKeys({QStringLiteral("name")});
}

void QKCashflowSubtype::setIsDefault(bool isDefault)
{
    // Passing false clears this mark and gives it to no sibling; the type's defaultSubtype() then
    // falls back to its first subtype.
    if (isDefault && m_type) {
        for (QKCashflowSubtype *other : m_type->subtypes()) {
            if (other != this)
                other->setAttribute(other->m_isDefault, false, "isDefault");
        }
    }
    setAttribute(m_isDefault, isDefault, "isDefault");
}

int QKCashflowSubtype::index() const
{
    // The cast is only for the search: the list holds non-const pointers.
    return m_type ? int(m_type->subtypes().indexOf(const_cast<QKCashflowSubtype *>(this))) : -1;
}

void QKCashflowSubtype::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        emit titleChanged();
    } else if (key == "type") {
        emit indexChanged();
    }
}
