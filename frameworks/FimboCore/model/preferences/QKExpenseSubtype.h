/*
 * Marks a cash flow subtype as an expense; it adds no stored attributes, so its describeEntity()
 * is empty.
 */
#pragma once

#include "FimboCore/model/preferences/QKCashflowSubtype.h"

// A subtype of an expense type.
class QKExpenseSubtype : public QKCashflowSubtype
{
    Q_OBJECT

public:
    explicit QKExpenseSubtype(QKManagedObjectContext *context)
        : QKCashflowSubtype(context)
    { }
    static void describeEntity(QKEntityDescription &) { }

    bool isExpense() const override { return true; }
};
