/*
 * Keeps an account's list of investments in step with the store. Items enter and leave through the
 * to-many relation "items", and an item taken out is also deleted from the context. A missing
 * number is assigned on entry, from the numbers already in the list.
 */
#include "FimboCore/model/investments/QKInvestments.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

#include <algorithm>

QKInvestments::QKInvestments(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKInvestments::QKInvestments(QKAccount *account)
    : QKInvestments(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKInvestments::describeEntity(QKEntityDescription &entity)
{
    entity.toMany("items", &QKInvestments::m_items).setInverse("investments").setDeleteRule(QKDeleteRule::Cascade);
}

void QKInvestments::addItem(QKInvestmentItem *item)
{
    if (!item || m_items.contains(item))
        return;
    if (item->itemID().trimmed().isEmpty()) {
        long long greatest = 0;
        for (const QKInvestmentItem *other : m_items)
            greatest = std::max(greatest, QKVariableSymbol::integerValue(other->itemID()));
        // Padded with zeros to at least five digits: a greatest number of 7 gives 00008, an empty
        // list gives 00001, and 99999 is followed by 100000.
        item->setItemID(QStringLiteral("%1").arg(greatest + 1, 5, 10, QLatin1Char('0')));
    }
    insertIntoToMany("items", item);
}

void QKInvestments::removeItem(QKInvestmentItem *item)
{
    if (!item || !m_items.contains(item))
        return;
    // Its lines may go into another investment; the links themselves go with the item.
    item->releaseSourceItems();
    removeFromToMany("items", item);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(item));
}
