#include "FimboCore/model/cash/QKCashMovement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"

#include <QLocale>

#if __has_include("FimboCore/model/bank/QKBankAccount.h")
#include "FimboCore/model/bank/QKBankAccount.h"
#define QK_HAS_BANK_ACCOUNT 1
#endif

QKCashMovement::QKCashMovement(QKManagedObjectContext *context)
    : QKObject(context)
    , m_date(QDate::currentDate())
{ }

QKCashMovement::QKCashMovement(QKAccount *account)
    : QKCashMovement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKCashMovement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("date", &QKCashMovement::m_date);
    entity.attribute("amount", &QKCashMovement::m_amount);
    entity.attribute("direction", &QKCashMovement::m_direction).setDefaultValue(0);
    entity.attribute("text", &QKCashMovement::m_text).setOptional();
#ifdef QK_HAS_BANK_ACCOUNT
    entity.toOne("bankAccount", &QKCashMovement::m_bankAccount);
#endif
    entity.setSearchableKeys({QStringLiteral("text")});
}

QString QKCashMovement::title() const
{
    return QLocale().toString(m_date, QLocale::ShortFormat);
}

void QKCashMovement::setBankAccount(QKBankAccount *bankAccount)
{
#ifdef QK_HAS_BANK_ACCOUNT
    setToOne("bankAccount", bankAccount);
#else
    Q_UNUSED(bankAccount);
#endif
}

QObject *QKCashMovement::bankAccountObject() const
{
#ifdef QK_HAS_BANK_ACCOUNT
    return m_bankAccount;
#else
    return nullptr;
#endif
}

void QKCashMovement::setBankAccountObject(QObject *bankAccount)
{
#ifdef QK_HAS_BANK_ACCOUNT
    setBankAccount(qobject_cast<QKBankAccount *>(bankAccount));
#else
    Q_UNUSED(bankAccount);
#endif
}

void QKCashMovement::valueDidChange(const QByteArray &key)
{
    if (key == "date")
        emit titleChanged();
    else if (key == "text")
        emit subtitleChanged();
}
