/*
 * Pairs a line with a tick and works out its price on demand, reaching the line through item() so
 * that a deleted one gives a default QKDecimal and is not read.
 */
#include "ui/controllers/_QKInvoiceItemMakerItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentValue.h"
#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"

_QKInvoiceItemMakerItem::_QKInvoiceItemMakerItem(QKPotentialInvestmentItem *item, QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_itemObject(dynamic_cast<QObject *>(item))
    , m_itemIsObject(m_itemObject)
{ }

void _QKInvoiceItemMakerItem::setIsEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    emit isEnabledChanged();
}

QKPotentialInvestmentItem *_QKInvoiceItemMakerItem::item() const
{
    // A line that is no QObject cannot be watched, so its pointer is returned as it is.
    return (!m_itemIsObject || m_itemObject) ? m_item : nullptr;
}

QKDecimal _QKInvoiceItemMakerItem::price() const
{
    const QKPotentialInvestmentItem *line = item();
    if (!line)
        return QKDecimal();
    const QKAccount *account = line->account();
    // A line without an account is priced as if VAT were paid.
    return QKInvestmentValue::priceOfItem(*line, account ? account->paysVAT() : true);
}
