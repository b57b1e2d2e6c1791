#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class QKListBasedModule;
class QKPotentialInvestmentItem;
class QWidget;

// Turns a list module's selected lines into an investment. Until the investment maker lands it
// tells the user that the command is not available, rather than doing nothing silently.
class _QKInvestmentMakerControllerDelegate
{
public:
    explicit _QKInvestmentMakerControllerDelegate(QKListBasedModule *module);

    QKListBasedModule *module() const { return m_module; }

    void investWithItems(const QList<QKPotentialInvestmentItem *> &items, const QDate &date,
        const QString &suggestedText, QWidget *sender);

private:
    QPointer<QKListBasedModule> m_module;
};
