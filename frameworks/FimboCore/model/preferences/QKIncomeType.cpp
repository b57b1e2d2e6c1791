/*
 * Makes new subtypes for an income type in that type's own context; null when it has none.
 */
#include "FimboCore/model/preferences/QKIncomeType.h"

#include "FimboCore/model/preferences/QKIncomeSubtype.h"
#include "FimboCore/store/QKManagedObjectContext.h"

QKCashflowSubtype *QKIncomeType::newSubtype() const
{
    QKManagedObjectContext *context = managedObjectContext();
    return context ? context->insertNewObject<QKIncomeSubtype>() : nullptr;
}
