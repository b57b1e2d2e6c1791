#pragma once

#include "FimboCore/model/cash/QKBalance.h"

class QKBankAccount;

// A bank account in `year`: the opening balance is everything of the earlier years; income and
// expense are the items of the year's statements; cash movements are those of this account
// dated in the year (a withdrawal leaves the account, a deposit comes in).
class QKBankAccountBalance : public QKBalance
{
    Q_OBJECT

public:
    QKBankAccountBalance(QKBankAccount *bankAccount, int year, QObject *parent = nullptr);
};
