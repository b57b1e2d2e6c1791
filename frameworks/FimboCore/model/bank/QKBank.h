#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKAccount;
class QKBankAccount;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/bank/QKBankAccount.h")

// Posted by the bank container (the object) when a bank account is added or removed under
// this name.
extern const QString QKBankAccountsDidChange;

// The account's bank accounts, in the user's order, and the one new documents start with.
class QKBank : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKBankAccount *> bankAccounts READ bankAccounts NOTIFY bankAccountsChanged)
    Q_PROPERTY(QKBankAccount *defaultBankAccount READ defaultBankAccount WRITE setDefaultBankAccount NOTIFY
            defaultBankAccountChanged)

public:
    explicit QKBank(QKManagedObjectContext *context);
    explicit QKBank(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    const QList<QKBankAccount *> &bankAccounts() const { return m_bankAccounts; }
    // None when no account is the default.
    QKBankAccount *defaultBankAccount() const { return m_defaultBankAccount; }
    void setDefaultBankAccount(QKBankAccount *bankAccount);

    // Appends the bank account and posts `notificationName` (the callers pass
    // QKBankAccountsDidChange).
    void addBankAccount(QKBankAccount *bankAccount, const QString &notificationName = QKBankAccountsDidChange);
    // Removes and deletes the bank account with its statements, then posts `notificationName`.
    // A removed default leaves the first remaining account the default. Documents that named
    // the account lose the reference.
    void removeBankAccount(QKBankAccount *bankAccount, const QString &notificationName = QKBankAccountsDidChange);

signals:
    void bankAccountsChanged();
    void defaultBankAccountChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QList<QKBankAccount *> m_bankAccounts;
    QKBankAccount *m_defaultBankAccount = nullptr;
};
