/*
 * Stores one bank account's details and owns its statements. Title, subtitle and the default flag
 * are derived from stored values, so valueDidChange translates a change of a stored key into the
 * signals of what depends on it. Cash movements are not kept here but looked up in the context on
 * request.
 */
#include "FimboCore/model/bank/QKBankAccount.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

QKBankAccount::QKBankAccount(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKBankAccount::QKBankAccount(QKAccount *account)
    : QKBankAccount(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKBankAccount::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKBankAccount::m_name).setOptional();
    entity.attribute("accountNumber", &QKBankAccount::m_accountNumber).setOptional();
    entity.attribute("bankID", &QKBankAccount::m_bankID).setOptional();
    entity.attribute("iban", &QKBankAccount::m_iban).setOptional();
    entity.attribute("bic", &QKBankAccount::m_bic).setOptional();
    entity.toMany("bankStatements", &QKBankAccount::m_bankStatements)
        .setInverse("bankAccount")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("bank", &QKBankAccount::m_bank).setInverse("bankAccounts");
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("accountNumber"), QStringLiteral("iban")});
}

QString QKBankAccount::subtitle() const
{
    // Without a bank code the number stands alone, so no trailing slash appears.
    if (m_bankID.isEmpty())
        return m_accountNumber;
    return m_accountNumber + QLatin1Char('/') + m_bankID;
}

void QKBankAccount::addBankStatement(QKBankStatement *statement)
{
    if (statement && !m_bankStatements.contains(statement))
        insertIntoToMany("bankStatements", statement);
}

void QKBankAccount::removeBankStatement(QKBankStatement *statement)
{
    if (!statement || !m_bankStatements.contains(statement))
        return;
    // The statement leaves the list before it is deleted, so the list does not hold it while the
    // deletion runs.
    removeFromToMany("bankStatements", statement);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(statement));
}

QKBankStatement *QKBankAccount::bankStatementWithNumber(const QString &number, int year) const
{
    // Trimmed once, ahead of the loop. The match is on text, not on value: " 7 " finds "7", but
    // "07" does not.
    const QString wanted = number.trimmed();
    for (QKBankStatement *statement : m_bankStatements) {
        // The year must match too, so number 1 of one year is not mistaken for number 1 of the
        // next.
        if (statement->year() == year && statement->itemID().trimmed() == wanted)
            return statement;
    }
    return nullptr;
}

QList<QKCashMovement *> QKBankAccount::cashMovements() const
{
    const QKManagedObjectContext *context = managedObjectContext();
    // Without a context there is nothing to search, and the result is empty.
    if (!context)
        return {};
    // The filter compares each movement's reference with this object, so the cost grows with the
    // movements in the context, not with those of this account.
    return context->fetchObjects<QKCashMovement>(
        [this](const QObject *object) { return static_cast<const QKCashMovement *>(object)->bankAccount() == this; });
}

bool QKBankAccount::isDefault() const
{
    // An account outside a bank is never the default.
    return m_bank && m_bank->defaultBankAccount() == this;
}

void QKBankAccount::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        emit titleChanged();
    } else if (key == "accountNumber" || key == "bankID") {
        emit subtitleChanged();
    } else if (key == "bank") {
        // Joining or leaving a bank can change the flag. A new default within the same bank is
        // signalled by QKBank instead.
        emit isDefaultChanged();
    }
}
