/*
 * Stores two settings of an account as entity attributes, with false and 0 as their default
 * values.
 */
#include "FimboCore/model/preferences/QKLocalPreferences.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"

QKLocalPreferences::QKLocalPreferences(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKLocalPreferences::QKLocalPreferences(QKAccount *account)
    : QKLocalPreferences(account->managedObjectContext())
{
    // Belongs to the making of a new object; the context constructor, to which this one delegates,
    // leaves it out.
    awakeFromInsert();
}

void QKLocalPreferences::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("makeAveragePriceWhenAddingItemsToStorage", &QKLocalPreferences::m_makeAveragePrice)
        .setDefaultValue(false);
    entity.attribute("additionalDeductibleItems", &QKLocalPreferences::m_additionalDeductibleItems).setDefaultValue(0);
}
