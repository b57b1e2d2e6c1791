#include "ui/modules/abstract/_QKInvestmentMakerControllerDelegate.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/modules/abstract/QKListBasedModule.h"

#include <QWidget>

_QKInvestmentMakerControllerDelegate::_QKInvestmentMakerControllerDelegate(QKListBasedModule *module)
    : m_module(module)
{ }

void _QKInvestmentMakerControllerDelegate::investWithItems(
    const QList<QKPotentialInvestmentItem *> &, const QDate &, const QString &, QWidget *sender)
{
    QWidget *window = sender ? sender->window() : (m_module ? m_module->viewWindow() : nullptr);
    QKAlert alert;
    alert.setMessageText(Localized("Investments cannot be created in this version yet."));
    alert.addOKButton();
    alert.beginSheetModal(window);
}
