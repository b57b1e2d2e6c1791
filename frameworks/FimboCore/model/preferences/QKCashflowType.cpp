/*
 * Keeps the ordered subtypes of a cashflow type and sees to it that one of them can serve as the
 * default. Additions go through addSubtype(), which inserts first and settles the mark afterwards;
 * removal refuses whatever defaultSubtype() returns.
 */
#include "FimboCore/model/preferences/QKCashflowType.h"

#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

QKCashflowType::QKCashflowType(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
{ }

void QKCashflowType::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKCashflowType::m_name);
    entity.attribute("typeValue", &QKCashflowType::m_typeValue).setDefaultValue(0);
    // Cascade: deleting a type deletes its subtypes too.
    entity.toMany("subtypes", &QKCashflowType::m_subtypes).setInverse("type").setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("preferences", &QKCashflowType::m_preferences).setInverse("cashflowTypes");
    entity.setSearchableKeys({QStringLiteral("name")});
}

QKCashflowSubtype *QKCashflowType::defaultSubtype() const
{
    for (QKCashflowSubtype *subtype : m_subtypes) {
        if (subtype->isDefault())
            return subtype;
    }
    return m_subtypes.isEmpty() ? nullptr : m_subtypes.first();
}

QKCashflowSubtype *QKCashflowType::subtypeNamed(const QString &name) const
{
    for (QKCashflowSubtype *subtype : m_subtypes) {
        if (subtype->name() == name)
            return subtype;
    }
    return nullptr;
}

bool QKCashflowType::addSubtypeWithName(const QString &name)
{
    // The comparison is exact, so names that differ only in case count as different.
    if (subtypeNamed(name))
        return false;
    QKCashflowSubtype *subtype = newSubtype();
    if (!subtype)
        return false;
    subtype->setName(name);
    addSubtype(subtype);
    return true;
}

void QKCashflowType::addSubtype(QKCashflowSubtype *subtype)
{
    if (!subtype || subtype->isExpense() != isExpense() || m_subtypes.contains(subtype))
        return;
    // Read before the insertion, after which the list is no longer empty.
    const bool first = m_subtypes.isEmpty();
    insertIntoToMany("subtypes", subtype);
    // The mark is set after the insertion because setIsDefault() finds the siblings through the
    // subtype's type. With A as default, adding a marked B runs B's setter again, which clears A.
    if (first)
        subtype->setIsDefault(true);
    else if (subtype->isDefault())
        subtype->setIsDefault(true); // takes the mark from the previous default
}

bool QKCashflowType::removeSubtype(QKCashflowSubtype *subtype)
{
    // A lone subtype is the default even when unmarked, so the last one can't be removed here.
    if (!subtype || !m_subtypes.contains(subtype) || subtype == defaultSubtype())
        return false;
    removeFromToMany("subtypes", subtype);
    if (QKManagedObjectContext *context = managedObjectContext())
        QK_SOFT_CHECK(context->deleteObject(subtype));
    return true;
}

void QKCashflowType::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        emit titleChanged();
    } else if (key == "subtypes") {
        // An insertion or removal can shift the positions of the others.
        for (QKCashflowSubtype *subtype : m_subtypes)
            emit subtype->indexChanged();
    }
}
