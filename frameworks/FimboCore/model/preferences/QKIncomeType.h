/*
 * Gives a cash flow type its income side: the kind of subtype it creates and its value read as an
 * income enum.
 */
#pragma once

#include "FimboCore/model/preferences/QKCashflowType.h"
#include "FimboCore/model/preferences/QKIncomeTypeEnum.h"

// An income type of the preferences; its subtypes are QKIncomeSubtypes.
class QKIncomeType : public QKCashflowType
{
    Q_OBJECT

public:
    explicit QKIncomeType(QKManagedObjectContext *context)
        : QKCashflowType(context)
    { }
    static void describeEntity(QKEntityDescription &) { }

    // The type value is the enum's number, so 1 reads as Services.
    QKIncomeTypeEnum::Value typeEnum() const { return QKIncomeTypeEnum::Value(typeValue()); }
    bool isExpense() const override { return false; }

protected:
    QKCashflowSubtype *newSubtype() const override;
};
