#pragma once

#include <QList>

class QKInvestmentItem;
class QKInvestmentMakerViewController;
class QKPotentialInvestmentItem;

// Told by the investment maker once it has made an investment.
class QKInvestmentMakerViewControllerDelegate
{
public:
    virtual ~QKInvestmentMakerViewControllerDelegate() = default;

    // `items` are the lines that went into the investment, already marked as invested.
    virtual void investmentMakerViewController(QKInvestmentMakerViewController *maker, QKInvestmentItem *investmentItem,
        const QList<QKPotentialInvestmentItem *> &items)
        = 0;
};
