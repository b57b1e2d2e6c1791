/*
 * Stores a named percentage with optional start and end days and tells whether it covers a given
 * day. describeEntity() ties each member to a key; the setters pass the same key, and
 * valueDidChange() uses it to signal the values derived from that member.
 */
#include "FimboCore/model/preferences/QKTaxDefinition.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"

QKTaxDefinition::QKTaxDefinition(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
{ }

QKTaxDefinition::QKTaxDefinition(QKAccount *account)
    : QKTaxDefinition(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKTaxDefinition::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKTaxDefinition::m_name);
    entity.attribute("percentage", &QKTaxDefinition::m_percentage).setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("validFrom", &QKTaxDefinition::m_validFrom).setOptional();
    entity.attribute("validUntil", &QKTaxDefinition::m_validUntil).setOptional();
    entity.toOne("preferences", &QKTaxDefinition::m_preferences).setInverse("taxDefinitions");
    entity.setSearchableKeys({QStringLiteral("name")});
}

QString QKTaxDefinition::subtitle() const
{
    return m_percentage.toString() + QStringLiteral(" %");
}

bool QKTaxDefinition::isInForce(const QDate &date) const
{
    // Both ends count: a rate valid from 1 January to 31 December covers both days, and the next 1
    // January fails the second test.
    return (m_validFrom.isNull() || date >= m_validFrom) && (m_validUntil.isNull() || date <= m_validUntil);
}

int QKTaxDefinition::index() const
{
    // Looked up on each call, not stored; the const_cast is needed because the list holds
    // non-const pointers.
    return m_preferences ? int(m_preferences->taxDefinitions().indexOf(const_cast<QKTaxDefinition *>(this))) : -1;
}

void QKTaxDefinition::valueDidChange(const QByteArray &key)
{
    if (key == "name")
        emit titleChanged();
    else if (key == "percentage")
        emit subtitleChanged();
    else if (key == "preferences")
        emit indexChanged();
}
