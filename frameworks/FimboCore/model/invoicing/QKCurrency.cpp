/*
 * Stores the currency code and rate of a document and converts amounts through the conversion
 * built from the rate and its unit amount. A change of any stored value ends in currencyChanged,
 * so an observer of the whole needs just that signal.
 */
#include "FimboCore/model/invoicing/QKCurrency.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"

QKCurrency::QKCurrency(QKManagedObjectContext *context)
    : QKObject(context)
    , m_abbreviation(QStringLiteral(""))
{ }

QKCurrency::QKCurrency(QKAccount *account)
    : QKCurrency(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKCurrency::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("abbreviation", &QKCurrency::m_abbreviation);
    entity.attribute("exchangeRate", &QKCurrency::m_exchangeRate);
    entity.attribute("amount", &QKCurrency::m_amount).setDefaultValue(QVariant::fromValue(QKDecimal(1)));
}

void QKCurrency::setAbbreviation(const QString &v)
{
    // The attribute is not optional, so a null string is stored as an empty one. Input such as "
    // eur " becomes "EUR".
    setAttribute(m_abbreviation, v.isNull() ? QStringLiteral("") : v.trimmed().toUpper(), "abbreviation");
}

QKDecimal QKCurrency::convertToHomeCurrency(const QKDecimal &value) const
{
    return conversion().toHomeCurrency(value);
}

void QKCurrency::valueDidChange(const QByteArray &key)
{
    if (key == "abbreviation")
        emit titleChanged();
    emit currencyChanged();
}
