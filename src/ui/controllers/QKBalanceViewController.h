#pragma once

#include "FimboCore/model/cash/QKBalance.h"
#include "QKCoreUI/QKViewController.h"

#include <QPointer>

// Shows one year's balance as FimboCore computed it: what the year opened with, income and
// expense, the cash movements each way, and what it closes with. The cash register's "State"
// and the bank statements show it in a popover.
class QKBalanceViewController : public QKViewController
{
    Q_OBJECT
    Q_PROPERTY(QKBalance *balance READ balance CONSTANT)

public:
    // The balance is read, never changed; it must outlive the controller (make it a child).
    explicit QKBalanceViewController(QKBalance *balance, QObject *parent = nullptr);

    QKBalance *balance() const { return m_balance; }

protected:
    QWidget *loadView() override;

private:
    QPointer<QKBalance> m_balance;
};
