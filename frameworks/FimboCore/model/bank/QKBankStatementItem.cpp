/*
 * Stores one movement of a statement and converts its VAT-inclusive price to and from a price
 * object. The date for that conversion comes from the statement, so the item depends on its link
 * to it. Changes flow upwards from here: a new price or kind makes the item emit the statement's
 * signals, since the statement computes its sums from the items and keeps none.
 */
#include "FimboCore/model/bank/QKBankStatementItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/store/QKEntityDescription.h"

QKBankStatementItem::QKBankStatementItem(QKManagedObjectContext *context)
    : QKObject(context)
    , m_text(QStringLiteral(""))
{ }

QKBankStatementItem::QKBankStatementItem(QKAccount *account)
    : QKBankStatementItem(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKBankStatementItem::describeEntity(QKEntityDescription &entity)
{
    // Wrapped once, as both decimal defaults below need a QVariant.
    const QVariant zero = QVariant::fromValue(QKDecimal());
    entity.attribute("text", &QKBankStatementItem::m_text).setDefaultValue(QString());
    entity.toOne("subtype", &QKBankStatementItem::m_subtype);
    entity.attribute("price", &QKBankStatementItem::m_price);
    entity.attribute("itemType", &QKBankStatementItem::m_itemType).setDefaultValue(int(Income));
    entity.attribute("VATPercentage", &QKBankStatementItem::m_VATPercentage).setDefaultValue(zero);
    entity.attribute("secondDecimalValue", &QKBankStatementItem::m_secondDecimalValue).setDefaultValue(zero);
    entity.attribute("isInvestment", &QKBankStatementItem::m_isInvestment).setDefaultValue(false);
    entity.toOne("bankStatement", &QKBankStatementItem::m_bankStatement).setInverse("items");
    entity.toOne("investment", &QKBankStatementItem::m_investment).setInverse("bankStatementItems");
    entity.setSearchableKeys({QStringLiteral("text")});
}

QString QKBankStatementItem::subtitle() const
{
    // The sign comes from the kind, not from the price: an expense of 250 is stored as 250 and
    // shown with "-" in front.
    return (isExpense() ? QStringLiteral("-") : QString()) + m_price.toLocaleString(2);
}

void QKBankStatementItem::setSubtype(QKCashflowSubtype *subtype)
{
    setToOne("subtype", subtype);
}

QKPrice QKBankStatementItem::priceObject() const
{
    // Without a statement the price object gets an invalid base date.
    QKPrice price
        = QKPrice::fromVATInclusive(m_price, m_VATPercentage, m_bankStatement ? m_bankStatement->date() : QDate());
    price.setSecondDecimalValue(m_secondDecimalValue);
    return price;
}

void QKBankStatementItem::setPriceObject(const QKPrice &price)
{
    // The price object's date is not taken over, as it belongs to the statement.
    setPrice(price.VATInclusive());
    setSecondDecimalValue(price.secondDecimalValue());
    setVATPercentage(price.vatPercentage());
}

int QKBankStatementItem::index() const
{
    // Counts from 0, and is -1 without a statement. The cast just matches the list's element type;
    // indexOf compares pointers and changes nothing.
    return m_bankStatement ? int(m_bankStatement->items().indexOf(const_cast<QKBankStatementItem *>(this))) : -1;
}

void QKBankStatementItem::valueDidChange(const QByteArray &key)
{
    if (key == "text") {
        emit titleChanged();
    } else if (key == "price" || key == "itemType") {
        // The subtitle shows both the amount and its sign.
        emit subtitleChanged();
        if (m_bankStatement) {
            emit m_bankStatement->totalsChanged();
            emit m_bankStatement->subtitleChanged();
        }
    } else if (key == "VATPercentage") {
        // The price stays the same, but the VAT and VAT-exclusive properties announce their
        // changes through this signal.
        emit priceChanged();
    } else if (key == "bankStatement") {
        // Another statement means another position and another base date for the VAT split.
        emit indexChanged();
        emit priceChanged();
    }
}
