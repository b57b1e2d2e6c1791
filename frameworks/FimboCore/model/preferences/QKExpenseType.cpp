/*
 * Makes new subtypes for an expense type in that type's own context; null when it has none.
 */
#include "FimboCore/model/preferences/QKExpenseType.h"

#include "FimboCore/model/preferences/QKExpenseSubtype.h"
#include "FimboCore/store/QKManagedObjectContext.h"

QKCashflowSubtype *QKExpenseType::newSubtype() const
{
    QKManagedObjectContext *context = managedObjectContext();
    return context ? context->insertNewObject<QKExpenseSubtype>() : nullptr;
}
