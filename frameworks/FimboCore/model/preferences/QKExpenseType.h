/*
 * Gives a cash flow type its expense side: the kind of subtype it creates and its value read as an
 * expense enum.
 */
#pragma once

#include "FimboCore/model/preferences/QKCashflowType.h"
#include "FimboCore/model/preferences/QKExpenseTypeEnum.h"

// An expense type of the preferences; its subtypes are QKExpenseSubtypes.
class QKExpenseType : public QKCashflowType
{
    Q_OBJECT

public:
    explicit QKExpenseType(QKManagedObjectContext *context)
        : QKCashflowType(context)
    { }
    static void describeEntity(QKEntityDescription &) { }

    // The type value is the enum's number, so 2 reads as Wages.
    QKExpenseTypeEnum::Value typeEnum() const { return QKExpenseTypeEnum::Value(typeValue()); }
    bool isExpense() const override { return true; }

protected:
    QKCashflowSubtype *newSubtype() const override;
};
