/*
 * Sums the cash register's documents and movements by year and keeps the sums between calls. The
 * first balance counts everything; after that, change notices from the context mark years as
 * stale, and the next balance counts just those again. When a change cannot be traced to a year,
 * m_counted is reset and the next balance starts over. m_countedYear remembers where each object
 * was counted, so that the year it leaves is marked too.
 */
#include "FimboCore/model/cash/QKCashierBalanceCache.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKChangeSet.h"
#include "FimboCore/store/QKManagedObjectContext.h"

namespace {

void addDocument(QKBalanceFigures &figures, const QKCashierDocument *document)
{
    // Uses the rounded total, so the balance adds up what the documents show.
    figures.addEntry(document->total(), document->isExpense());
}

// A movement of an unknown direction moves nothing.
void addMovement(QKBalanceFigures &figures, const QKCashMovement *movement)
{
    if (const auto direction = QKBalanceFigures::cashMovementDirectionFromInt(movement->direction()))
        figures.addCashMovement(movement->amount(), *direction);
}

} // namespace

QKCashierBalanceCache::QKCashierBalanceCache(QKCashier *cashier)
    : QObject(cashier)
    , m_cashier(cashier)
    , m_years(QKBalanceFigures::Ledger::CashRegister)
{
    // Without a cashier or context there is nothing to listen to, and balanceOfYear returns
    // figures with nothing counted.
    if (QKManagedObjectContext *context = cashier ? cashier->managedObjectContext() : nullptr)
        connect(context, &QKManagedObjectContext::objectsDidChange, this, &QKCashierBalanceCache::contextDidChange);
}

QKBalanceFigures QKCashierBalanceCache::balanceOfYear(int year)
{
    QKManagedObjectContext *context = m_cashier ? m_cashier->managedObjectContext() : nullptr;
    if (!context)
        return QKBalanceFigures(QKBalanceFigures::Ledger::CashRegister);
    // Changes made in this turn of the event loop are announced now, so they are counted.
    context->processPendingChanges();
    if (!m_counted) {
        countAll();
    } else {
        // Empties the set before counting, so the loop walks its own copy and a mark made
        // meanwhile is kept for the next balance.
        const QSet<int> stale = std::exchange(m_staleYears, {});
        for (int staleYear : stale)
            countYear(staleYear);
    }
    return m_years.balanceOfYear(year);
}

void QKCashierBalanceCache::contextDidChange(const QKChangeSet &changes)
{
    // Before the first count no year can be stale, since everything will be counted anyway.
    if (!m_counted)
        return;
    for (const QList<QKObject *> *objects : {&changes.inserted, &changes.updated, &changes.deleted}) {
        for (QKObject *object : *objects) {
            objectDidChange(object);
            // A full count is now due, so marking more years would be wasted.
            if (!m_counted)
                return;
        }
    }
}

void QKCashierBalanceCache::objectDidChange(QKObject *object)
{
    // Deleted objects stay readable until the save, but their relationships are cut.
    const bool deleted = object->isDeleted();
    if (auto *document = qobject_cast<QKCashierDocument *>(object)) {
        // Marks the old year, then the new one: a document moved from 2023 to 2024 makes both
        // stale.
        markCountedYear(document, deleted);
        if (!deleted)
            m_staleYears.insert(document->year());
    } else if (auto *movement = qobject_cast<QKCashMovement *>(object)) {
        markCountedYear(movement, deleted);
        if (!deleted)
            m_staleYears.insert(movement->date().year());
    } else if (auto *item = qobject_cast<QKCashierDocumentItem *>(object)) {
        // A changed line alters its document's total, so the document's years are marked. The
        // document itself still exists, hence no forgetting.
        if (QKCashierDocument *document = item->document()) {
            markCountedYear(document, false);
            m_staleYears.insert(document->year());
        } else {
            // A line taken out of its document no longer says which year it was in.
            m_counted = false;
        }
    } else if (qobject_cast<FimboCore::QKPreferences *>(object)) {
        // The VAT and rounding settings change every total.
        m_counted = false;
    }
}

void QKCashierBalanceCache::markCountedYear(const QObject *object, bool forget)
{
    // An object not counted yet, such as a new one, has no old year to mark.
    const auto found = m_countedYear.constFind(object);
    if (found == m_countedYear.cend())
        return;
    // The year is read before the entry goes. A deleted object's entry must go, as a later object
    // could get the same address.
    m_staleYears.insert(found.value());
    if (forget)
        m_countedYear.erase(found);
}

void QKCashierBalanceCache::countAll()
{
    // Figures are added to what is there, so old sums must go first.
    m_years.clear();
    m_countedYear.clear();
    m_staleYears.clear();
    const QList<QKCashierDocument *> documents = m_cashier->allDocuments();
    // Takes movements of all bank accounts in the context, as the register is the other side of
    // each.
    const QList<QKCashMovement *> movements = m_cashier->managedObjectContext()->fetchObjects<QKCashMovement>();
    m_countedYear.reserve(documents.size() + movements.size());
    for (const QKCashierDocument *document : documents) {
        addDocument(m_years.figuresOfYear(document->year()), document);
        m_countedYear.insert(document, document->year());
    }
    for (const QKCashMovement *movement : movements) {
        const int year = movement->date().year();
        addMovement(m_years.figuresOfYear(year), movement);
        m_countedYear.insert(movement, year);
    }
    m_counted = true;
}

void QKCashierBalanceCache::countYear(int year)
{
    // Cleared first, or the records would be added to their old sums.
    m_years.clearYear(year);
    // Looked up at the first match and then reused; a year with no records left stays as clearYear
    // left it.
    QKBalanceFigures *figures = nullptr;
    auto figuresOfYear = [&]() -> QKBalanceFigures & {
        if (!figures)
            figures = &m_years.figuresOfYear(year);
        return *figures;
    };
    for (const QKCashierDocument *document : m_cashier->allDocuments()) {
        if (document->year() != year)
            continue;
        addDocument(figuresOfYear(), document);
        // Overwrites the entry of a document that came from another year.
        m_countedYear.insert(document, year);
    }
    for (const QKCashMovement *movement : m_cashier->managedObjectContext()->fetchObjects<QKCashMovement>()) {
        if (movement->date().year() != year)
            continue;
        addMovement(figuresOfYear(), movement);
        m_countedYear.insert(movement, year);
    }
}
