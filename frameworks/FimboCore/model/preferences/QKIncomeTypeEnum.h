#pragma once

#include <QList>
#include <QtGlobal>

// The income types of an account's preferences; one QKIncomeType exists for each value.
class QKIncomeTypeEnum
{
public:
    enum Value : qint16 {
        SalesOfGoods = 0,
        Services = 1,
        Other = 2,
    };

    QKIncomeTypeEnum() = delete;

    // In list order; the first is the type a new income document starts with.
    static const QList<Value> &allValues()
    {
        static const QList<Value> values = {SalesOfGoods, Services, Other};
        return values;
    }
};
