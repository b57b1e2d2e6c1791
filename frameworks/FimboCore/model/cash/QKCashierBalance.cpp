#include "FimboCore/model/cash/QKCashierBalance.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/store/QKManagedObjectContext.h"

QKCashierBalance::QKCashierBalance(QKAccount *account, int year, QObject *parent)
    : QKBalance(year, QKBalanceFigures::Ledger::CashRegister, parent)
{
    QKCashier *cashier = account ? account->cashier() : nullptr;
    if (!cashier)
        return;
    // Earlier years are summed in their own figures: their closing balance opens this year.
    QKBalanceFigures earlier(QKBalanceFigures::Ledger::CashRegister);
    for (const QKCashierDocument *document : cashier->allDocuments()) {
        if (document->year() < year)
            earlier.addEntry(document->total(), document->isExpense());
        else if (document->year() == year)
            m_figures.addEntry(document->total(), document->isExpense());
    }
    for (const QKCashMovement *movement : account->managedObjectContext()->fetchObjects<QKCashMovement>()) {
        const std::optional<QKCashMovementDirection> direction
            = QKBalanceFigures::cashMovementDirectionFromInt(movement->direction());
        if (!direction)
            continue;
        if (movement->date().year() < year)
            earlier.addCashMovement(movement->amount(), *direction);
        else if (movement->date().year() == year)
            m_figures.addCashMovement(movement->amount(), *direction);
    }
    m_figures.openingBalance = earlier.closingBalance();
}
