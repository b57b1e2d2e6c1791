/*
 * Owns the bank accounts and points to one of them as the default. The default is a separate
 * reference beside the list, so removal has to look after both. A change of default is passed on
 * to the bank accounts, because each derives its own default flag from this object.
 */
#include "FimboCore/model/bank/QKBank.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKSoftAssert.h"

const QString QKBankAccountsDidChange = QStringLiteral("QKBankAccountsDidChange");

QKBank::QKBank(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKBank::QKBank(QKAccount *account)
    : QKBank(account->managedObjectContext())
{
    // Runs only in this constructor; creating the object from a context alone skips it.
    awakeFromInsert();
}

void QKBank::describeEntity(QKEntityDescription &entity)
{
    entity.toMany("bankAccounts", &QKBank::m_bankAccounts).setInverse("bank").setDeleteRule(QKDeleteRule::Cascade);
    // No inverse is declared here, so a bank account learns that it is the default by asking its
    // bank.
    entity.toOne("defaultBankAccount", &QKBank::m_defaultBankAccount);
}

void QKBank::setDefaultBankAccount(QKBankAccount *bankAccount)
{
    setToOne("defaultBankAccount", bankAccount);
}

void QKBank::addBankAccount(QKBankAccount *bankAccount, const QString &notificationName)
{
    if (!bankAccount || m_bankAccounts.contains(bankAccount))
        return;
    insertIntoToMany("bankAccounts", bankAccount);
    QKNotificationCenter::defaultCenter().post(notificationName, this);
}

void QKBank::removeBankAccount(QKBankAccount *bankAccount, const QString &notificationName)
{
    if (!bankAccount || !m_bankAccounts.contains(bankAccount))
        return;
    removeFromToMany("bankAccounts", bankAccount);
    // The account has already left the list, so first() is one that stays. With accounts A and B
    // and A the default, removing A makes B the default; removing B as well leaves none.
    if (m_defaultBankAccount == bankAccount)
        setDefaultBankAccount(m_bankAccounts.isEmpty() ? nullptr : m_bankAccounts.first());
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(bankAccount));
    QKNotificationCenter::defaultCenter().post(notificationName, this);
}

void QKBank::valueDidChange(const QByteArray &key)
{
    if (key == "defaultBankAccount") {
        // The previous default is not known here, so the whole list is told, which covers the
        // account that lost the flag and the one that gained it.
        for (QKBankAccount *bankAccount : m_bankAccounts)
            emit bankAccount->isDefaultChanged();
    }
}
