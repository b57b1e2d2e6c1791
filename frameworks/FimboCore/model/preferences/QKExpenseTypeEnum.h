#pragma once

#include <QList>
#include <QtGlobal>

// The expense types of an account's preferences; one QKExpenseType exists for each value.
class QKExpenseTypeEnum
{
public:
    enum Value : qint16 {
        Material = 0,
        Services = 1,
        Wages = 2,
        Other = 3,
    };

    QKExpenseTypeEnum() = delete;

    // In list order; the first is the type a new expense document starts with.
    static const QList<Value> &allValues()
    {
        static const QList<Value> values = {Material, Services, Wages, Other};
        return values;
    }
};
