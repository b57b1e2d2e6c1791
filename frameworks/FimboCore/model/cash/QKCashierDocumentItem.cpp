/*
 * Splits a line's price into its VAT parts on demand and keeps the result in a cache looked up by
 * document date and payer status. Edits to the price, the rate or the document drop that cache,
 * then notify listeners and finally the owning document, whose totals are sums over its lines.
 */
#include "FimboCore/model/cash/QKCashierDocumentItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/store/QKEntityDescription.h"

QKCashierDocumentItem::QKCashierDocumentItem(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKCashierDocumentItem::QKCashierDocumentItem(QKAccount *account)
    : QKCashierDocumentItem(account->managedObjectContext())
{
    // Takes the VAT rate from the account; the constructor above leaves it at its default.
    awakeFromInsert();
}

void QKCashierDocumentItem::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKCashierDocumentItem::m_text).setOptional();
    entity.attribute("price", &QKCashierDocumentItem::m_price);
    entity.attribute("VATPercentage", &QKCashierDocumentItem::m_VATPercentage)
        .setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("index", &QKCashierDocumentItem::m_index).setDefaultValue(0);
    entity.attribute("isInvestment", &QKCashierDocumentItem::m_isInvestment).setDefaultValue(false);
    entity.toOne("document", &QKCashierDocumentItem::m_document).setInverse("items");
    entity.toOne("investment", &QKCashierDocumentItem::m_investment).setInverse("cashierDocumentItems");
    entity.setSearchableKeys({QStringLiteral("text")});
}

void QKCashierDocumentItem::awakeFromInsert()
{
    // With no account, or one that does not pay VAT, the rate is left untouched.
    QKAccount *owner = account();
    if (owner && owner->paysVAT())
        m_VATPercentage = owner->vatPercentage();
}

const QKLineAmounts &QKCashierDocumentItem::amounts() const
{
    // A line without a document is split with an invalid date, and one without an account is
    // treated as a payer's.
    const QDate date = m_document ? m_document->date() : QDate();
    QKAccount *owner = account();
    const bool payer = owner ? owner->paysVAT() : true;
    if (const QKLineAmounts *kept = m_amounts.find(date, payer))
        return *kept;
    return m_amounts.store(QKLineAmounts::fromVATInclusivePrice(m_price, m_VATPercentage, date, payer), date, payer);
}

void QKCashierDocumentItem::invalidateAmounts()
{
    // Cleared before the signals, so a listener that reads the amounts gets a fresh split.
    m_amounts.invalidate();
    emit amountsChanged();
    if (m_document)
        m_document->itemAmountsDidChange();
}

// Another document can bring another date, so it counts as a change of amounts like the price and
// the rate.
void QKCashierDocumentItem::valueDidChange(const QByteArray &key)
{
    if (key == "text") {
        emit titleChanged();
    } else if (key == "price" || key == "VATPercentage" || key == "document") {
        if (key == "price")
            emit subtitleChanged();
        invalidateAmounts();
    }
}
