/*
 * Checks that the chosen items are worth enough for an investment, then opens a maker for them in
 * a popover. One popover serves all runs; its content is a fresh maker each time. A maker ends by
 * making the investment, by the popover closing, or by being replaced in a new run, and each way
 * leads to releaseMaker.
 */
#include "ui/modules/abstract/_QKInvestmentMakerControllerDelegate.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentValue.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/controllers/QKInvestmentMakerViewController.h"
#include "ui/modules/abstract/QKListBasedModule.h"

#include <QPushButton>
#include <QWidget>

_QKInvestmentMakerControllerDelegate::_QKInvestmentMakerControllerDelegate(QKListBasedModule *module)
    : m_module(module)
    , _investmentMakerPopover(new QKPopover(this))
{ }

_QKInvestmentMakerControllerDelegate::~_QKInvestmentMakerControllerDelegate()
{
    // The popover goes with this object; it must not ask the question on its way out.
    _investmentMakerPopover->setDelegate(nullptr);
    _investmentMakerPopover->close();
}

void _QKInvestmentMakerControllerDelegate::investWithItems(
    const QList<QKPotentialInvestmentItem *> &items, const QDate &date, const QString &suggestedText, QWidget *sender)
{
    QKAccount *account = m_module ? m_module->account() : nullptr;
    if (!account)
        return;
    // An account that pays VAT is measured by the value without VAT, and the refusal below words
    // its reason to match.
    const bool paysVAT = account->paysVAT();
    if (!QKInvestmentValue::reachesMinimum(QKInvestmentValue::valueOfItems(items, paysVAT))) {
        QKAlert alert;
        alert.setMessageText(Localized("You need to select more items in order to add them as an investment."));
        alert.setInformativeText(paysVAT ? Localized("The VAT exclusive value doesn't reach the minimum.")
                                         : Localized("The value doesn't reach the minimum."));
        alert.addOKButton();
        alert.beginSheetModal(m_module->viewWindow());
        return;
    }

    // A maker still open is given up only when the user agrees to discard what it holds.
    if (_investmentMakerPopover->isShown() && _investmentMakerPopover->contentViewController()
        && !popoverShouldClose(_investmentMakerPopover))
        return;
    // Without a delegate, close() neither repeats the question nor reports back here, so the old
    // maker is released explicitly below.
    _investmentMakerPopover->setDelegate(nullptr);
    _investmentMakerPopover->close();
    releaseMaker();

    auto *maker = new QKInvestmentMakerViewController(account, items, date, suggestedText);
    maker->setDelegate(this);
    _investmentMakerPopover->setBehavior(QKPopover::Behavior::Semitransient);
    _investmentMakerPopover->setDelegate(this);
    _investmentMakerPopover->setContentViewController(maker);
    // A command run without a button still needs something to point at; the module's view serves
    // then.
    QWidget *anchor = sender ? sender : m_module->view();
    _investmentMakerPopover->show(QRect(), anchor, QKRectEdge::MinY);
}

void _QKInvestmentMakerControllerDelegate::investmentMakerViewController(
    QKInvestmentMakerViewController *, QKInvestmentItem *, const QList<QKPotentialInvestmentItem *> &)
{
    // close() does not ask: the investment is made, nothing is discarded.
    _investmentMakerPopover->close();
    // If closing has already led to popoverDidClose, the maker is gone and this second call finds
    // nothing to release.
    releaseMaker();
}

bool _QKInvestmentMakerControllerDelegate::popoverShouldClose(QKPopover *)
{
    QKAlert alert;
    alert.setMessageText(Localized("You are about to discard all changes you've made to this investment."));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addCancelButton();
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Discard")));
    // Buttons count in the order they were added: Cancel is the first, Discard the second. Only
    // Discard lets the popover close.
    return alert.runModal() == QKAlert::SecondButtonReturn;
}

void _QKInvestmentMakerControllerDelegate::popoverDidClose(QKPopover *)
{
    releaseMaker();
}

void _QKInvestmentMakerControllerDelegate::releaseMaker()
{
    QKViewController *maker = _investmentMakerPopover->contentViewController();
    // Makes repeated calls harmless: whichever path closes the popover first releases the maker,
    // and later calls return here.
    if (!maker)
        return;
    // Detached from its parent and taken out of the popover first, so the deferred deletion is the
    // one thing left that ends the maker's life.
    maker->setParent(nullptr);
    _investmentMakerPopover->setContentViewController(nullptr);
    maker->deleteLater();
}
