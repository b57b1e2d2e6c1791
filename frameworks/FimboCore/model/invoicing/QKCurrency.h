#pragma once

#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QString>

class QKAccount;
class QKEntityDescription;

// The foreign currency of one document: `exchangeRate` units of the account's currency for
// `amount` units of this one. Owned by its document; documents without one are in the
// account's currency.
class QKCurrency : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString abbreviation READ abbreviation WRITE setAbbreviation NOTIFY abbreviationChanged)
    Q_PROPERTY(QKDecimal exchangeRate READ exchangeRate WRITE setExchangeRate NOTIFY exchangeRateChanged)
    Q_PROPERTY(QKDecimal amount READ amount WRITE setAmount NOTIFY amountChanged)

public:
    explicit QKCurrency(QKManagedObjectContext *context);
    explicit QKCurrency(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_abbreviation; }

    QString abbreviation() const { return m_abbreviation; }
    void setAbbreviation(const QString &v);
    QKDecimal exchangeRate() const { return m_exchangeRate; }
    void setExchangeRate(const QKDecimal &v) { setAttribute(m_exchangeRate, v, "exchangeRate"); }
    QKDecimal amount() const { return m_amount; }
    void setAmount(const QKDecimal &v) { setAttribute(m_amount, v, "amount"); }

    QKCurrencyConversion conversion() const { return {m_exchangeRate, m_amount}; }
    // `value` of this currency in the account's currency, exact; NaN for an unusable rate.
    QKDecimal convertToHomeCurrency(const QKDecimal &value) const;

signals:
    void abbreviationChanged();
    void exchangeRateChanged();
    void amountChanged();
    // Any stored value changed.
    void currencyChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_abbreviation;
    QKDecimal m_exchangeRate = QKDecimal(1);
    QKDecimal m_amount = QKDecimal(1);
};
