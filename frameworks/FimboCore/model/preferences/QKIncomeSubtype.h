/*
 * Marks a cash flow subtype as an income; it adds no stored attributes, so its describeEntity() is
 * empty.
 */
#pragma once

#include "FimboCore/model/preferences/QKCashflowSubtype.h"

// A subtype of an income type.
class QKIncomeSubtype : public QKCashflowSubtype
{
    Q_OBJECT

public:
    explicit QKIncomeSubtype(QKManagedObjectContext *context)
        : QKCashflowSubtype(context)
    { }
    static void describeEntity(QKEntityDescription &) { }

    bool isExpense() const override { return false; }
};
