#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKAccount;
class QKBank;
class QKBankStatement;
class QKCashMovement;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/bank/QKBank.h")
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankStatement.h")

// One bank account of the account with its statements.
class QKBankAccount : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString accountNumber READ accountNumber WRITE setAccountNumber NOTIFY accountNumberChanged)
    Q_PROPERTY(QString bankID READ bankID WRITE setBankID NOTIFY bankIDChanged)
    Q_PROPERTY(QString iban READ iban WRITE setIban NOTIFY ibanChanged)
    Q_PROPERTY(QString bic READ bic WRITE setBic NOTIFY bicChanged)
    Q_PROPERTY(QList<QKBankStatement *> bankStatements READ bankStatements NOTIFY bankStatementsChanged)
    Q_PROPERTY(QKBank *bank READ bank NOTIFY bankChanged)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY isDefaultChanged STORED false)

public:
    explicit QKBankAccount(QKManagedObjectContext *context);
    explicit QKBankAccount(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }
    // The account number with its bank code ("2400123456/2010").
    QString subtitle() const override;

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QString accountNumber() const { return m_accountNumber; }
    void setAccountNumber(const QString &v) { setAttribute(m_accountNumber, v, "accountNumber"); }
    // The bank code from the "Banks" list.
    QString bankID() const { return m_bankID; }
    void setBankID(const QString &v) { setAttribute(m_bankID, v, "bankID"); }
    QString iban() const { return m_iban; }
    void setIban(const QString &v) { setAttribute(m_iban, v, "iban"); }
    QString bic() const { return m_bic; }
    void setBic(const QString &v) { setAttribute(m_bic, v, "bic"); }

    const QList<QKBankStatement *> &bankStatements() const { return m_bankStatements; }
    // Appends the statement; one the account holds already stays where it is.
    void addBankStatement(QKBankStatement *statement);
    // Removes and deletes the statement with its items.
    void removeBankStatement(QKBankStatement *statement);
    // The statement numbered `number` (compared trimmed) of `year`, or none.
    QKBankStatement *bankStatementWithNumber(const QString &number, int year) const;

    // The cash register's movements to and from this account, in creation order.
    QList<QKCashMovement *> cashMovements() const;

    QKBank *bank() const { return m_bank; }
    bool isDefault() const;

signals:
    void nameChanged();
    void accountNumberChanged();
    void bankIDChanged();
    void ibanChanged();
    void bicChanged();
    void bankStatementsChanged();
    void bankChanged();
    void isDefaultChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_name;
    QString m_accountNumber;
    QString m_bankID;
    QString m_iban;
    QString m_bic;
    QList<QKBankStatement *> m_bankStatements;
    QKBank *m_bank = nullptr;
};
