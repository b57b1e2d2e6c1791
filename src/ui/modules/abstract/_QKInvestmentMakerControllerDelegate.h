#pragma once

#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKInvestmentMakerViewControllerDelegate.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QKListBasedModule;
class QKPotentialInvestmentItem;
class QWidget;

// Turns a list module's lines into an investment: lines worth the minimum open the investment
// maker in a popover next to the command's button; fewer are refused with a sheet. A maker
// left with a click outside asks before its changes are dropped.
class _QKInvestmentMakerControllerDelegate : public QObject,
                                             public QKPopoverDelegate,
                                             public QKInvestmentMakerViewControllerDelegate
{
    Q_OBJECT

public:
    explicit _QKInvestmentMakerControllerDelegate(QKListBasedModule *module);
    ~_QKInvestmentMakerControllerDelegate() override;

    QKListBasedModule *module() const { return m_module; }
    void setModule(QKListBasedModule *module) { m_module = module; }
    QKPopover *investmentMakerPopover() const { return _investmentMakerPopover; }

    void investWithItems(const QList<QKPotentialInvestmentItem *> &items, const QDate &date,
        const QString &suggestedText, QWidget *sender);

    void investmentMakerViewController(QKInvestmentMakerViewController *maker, QKInvestmentItem *investmentItem,
        const QList<QKPotentialInvestmentItem *> &items) override;
    bool popoverShouldClose(QKPopover *popover) override;
    void popoverDidClose(QKPopover *popover) override;

private:
    // Drops the maker once its popover is closed; later, as it may be on the stack still.
    void releaseMaker();

    QPointer<QKListBasedModule> m_module;
    QKPopover *_investmentMakerPopover;
};
