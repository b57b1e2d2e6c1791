/*
 * Stores a line's discount as a kind, a percentage and an amount, and turns them into the
 * QKLineDiscount used for calculation. Both values are kept side by side; the kind decides which
 * one counts.
 */
#include "FimboCore/model/invoicing/QKSale.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"

QKSale::QKSale(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKSale::QKSale(QKAccount *account)
    : QKSale(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKSale::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("kind", &QKSale::m_kind).setDefaultValue(0);
    entity.attribute("percentage", &QKSale::m_percentage).setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("amount", &QKSale::m_amount).setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("text", &QKSale::m_text).setOptional();
}

void QKSale::setKind(int kind)
{
    setAttribute(m_kind, qint16(kind), "kind");
}

QString QKSale::subtitle() const
{
    if (m_kind == int(QKLineDiscount::Kind::Amount))
        return m_amount.toString();
    // A percentage of 10 shows as "10 %"; an amount is shown without a unit.
    return m_percentage.toString() + QStringLiteral(" %");
}

QKLineDiscount QKSale::lineDiscount() const
{
    if (m_kind == int(QKLineDiscount::Kind::Amount))
        return QKLineDiscount::byAmount(m_amount);
    // Any kind other than Amount ends here, so a stored 7 is read as a percentage.
    return QKLineDiscount::byPercentage(m_percentage);
}

void QKSale::valueDidChange(const QByteArray &)
{
    // The key is ignored: a change of kind alone already alters both the subtitle and the
    // discount.
    emit subtitleChanged();
    emit saleChanged();
}
