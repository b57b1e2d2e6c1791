#pragma once

#include <QtGlobal>

// How an investment is written off over its years (the stored values of `type`).
enum class QKInvestmentItemType : qint16 {
    StraightLine = 0, // the same part of the price every year
    Accelerated = 1, // more in the first years: the Czech accelerated tax method
};
