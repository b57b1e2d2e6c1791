/*
 * Stores a dated amount moved between cash and a bank account, with its direction as a number. The
 * balances read these values and turn the direction into income or outgo for their ledger. The
 * date doubles as the title and the text as the subtitle, so a change of either is announced under
 * both names.
 */
#include "FimboCore/model/cash/QKCashMovement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKToday.h"

#include <QLocale>

#include "FimboCore/model/bank/QKBankAccount.h"

QKCashMovement::QKCashMovement(QKManagedObjectContext *context)
    : QKObject(context)
    , m_date(QKToday::date())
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
    // Both permitted values are listed, with a withdrawal as the default.
    entity.attribute("direction", &QKCashMovement::m_direction).setDefaultValue(0).setAllowedValues({0, 1});
    entity.attribute("text", &QKCashMovement::m_text).setOptional();
    // Names no inverse, unlike the bank statement's link.
    entity.toOne("bankAccount", &QKCashMovement::m_bankAccount);
    entity.setSearchableKeys({QStringLiteral("text")});
}

QString QKCashMovement::title() const
{
    return QKDateFormat::shortText(m_date);
}

void QKCashMovement::setBankAccount(QKBankAccount *bankAccount)
{
    setToOne("bankAccount", bankAccount);
}

void QKCashMovement::valueDidChange(const QByteArray &key)
{
    if (key == "date")
        emit titleChanged();
    else if (key == "text")
        emit subtitleChanged();
}
