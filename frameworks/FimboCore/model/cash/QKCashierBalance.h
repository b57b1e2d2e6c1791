#pragma once

#include "FimboCore/model/cash/QKBalance.h"

class QKAccount;

// The cash register in `year`: the opening balance is everything of the earlier years; income
// and expense are the totals of the year's documents; cash movements are those dated in the year.
class QKCashierBalance : public QKBalance
{
    Q_OBJECT

public:
    QKCashierBalance(QKAccount *account, int year, QObject *parent = nullptr);
};
