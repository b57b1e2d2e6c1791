/*
 * Models a transfer between the cash register and a bank account as one object that both balances
 * count. The direction tells which side gains, so the amount carries no sign for it. Date, amount,
 * direction and account are set independently.
 */
#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKBankAccount;
class QKEntityDescription;

// Gives the moc output the full type behind the pointer property.
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankAccount.h")

// Money moved between the cash register and a bank account: `direction` 0 a withdrawal
// (bank → cash), 1 a deposit (cash → bank). Belongs to its bank account.
class QKCashMovement : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QKDecimal amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(int direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKBankAccount *bankAccount READ bankAccount WRITE setBankAccount NOTIFY bankAccountChanged)

public:
    // Also dates the movement today, but does not run awakeFromInsert.
    explicit QKCashMovement(QKManagedObjectContext *context);
    // A new movement dated today.
    explicit QKCashMovement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override;
    QString subtitle() const override { return m_text; }

    QDate date() const { return m_date; }
    // The date's year decides which year's balance counts the movement.
    void setDate(const QDate &v) { setAttribute(m_date, v, "date"); }
    QKDecimal amount() const { return m_amount; }
    void setAmount(const QKDecimal &v) { setAttribute(m_amount, v, "amount"); }
    int direction() const { return m_direction; }
    // Narrows to the field's type without checking the value; balances skip a direction they
    // cannot convert.
    void setDirection(int v) { setAttribute(m_direction, qint16(v), "direction"); }
    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }

    QKBankAccount *bankAccount() const { return m_bankAccount; }
    // Needed after construction, as neither constructor sets an account.
    void setBankAccount(QKBankAccount *bankAccount);

signals:
    void dateChanged();
    void amountChanged();
    void directionChanged();
    void textChanged();
    void bankAccountChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QDate m_date;
    QKDecimal m_amount;
    // 0 is a withdrawal, as in the entity's default.
    qint16 m_direction = 0;
    QString m_text;
    QKBankAccount *m_bankAccount = nullptr;
};
