/*
 * Keeps a bank statement's attributes and its ordered items, and works out income, expense and
 * balance from the items on each call instead of storing them. Setters pass the value with its key
 * to the base class helpers, and valueDidChange turns a key into the signals of the values derived
 * from it. A change inside an item does not pass through here: the item emits this statement's
 * totalsChanged and subtitleChanged itself.
 */
#include "FimboCore/model/bank/QKBankStatement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKToday.h"

#include <QLocale>

QKBankStatement::QKBankStatement(QKManagedObjectContext *context)
    : QKYearBasedObject(context)
    , m_itemID(QStringLiteral(""))
    , m_date(QKToday::date())
{ }

QKBankStatement::QKBankStatement(QKAccount *account)
    : QKBankStatement(account->managedObjectContext())
{
    // Fills in the document type, which the context constructor leaves unset.
    awakeFromInsert();
}

void QKBankStatement::describeEntity(QKEntityDescription &entity)
{
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &QKBankStatement::m_itemID);
    entity.attribute("documentNumber", &QKBankStatement::m_documentNumber).setOptional();
    entity.attribute("date", &QKBankStatement::m_date);
    entity.toOne("documentType", &QKBankStatement::m_documentType);
    // Cascade ties the items to the statement: deleting it deletes them too.
    entity.toMany("items", &QKBankStatement::m_items).setInverse("bankStatement").setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("bankAccount", &QKBankStatement::m_bankAccount).setInverse("bankStatements");
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("documentNumber")});
}

void QKBankStatement::awakeFromInsert()
{
    QKYearBasedObject::awakeFromInsert();
    // Uses the setter so that the year is set along with the date.
    setDate(QKToday::date());
    if (!m_documentType)
        setDocumentType(QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("BV"), managedObjectContext()));
}

QString QKBankStatement::subtitle() const
{
    return QKDateFormat::shortText(m_date) + QStringLiteral(", ") + balance().toLocaleString(2);
}

void QKBankStatement::setDate(const QDate &date)
{
    setAttribute(m_date, date, "date");
    // An invalid date is stored but leaves the year alone, as its year() is 0: after 5 March 2024
    // is cleared, the year stays 2024.
    if (date.isValid())
        setYear(date.year());
}

void QKBankStatement::setDocumentType(QKDocumentType *type)
{
    setToOne("documentType", type);
}

void QKBankStatement::addItem(QKBankStatementItem *item)
{
    // A repeated item would be counted twice in the sums.
    if (item && !m_items.contains(item))
        insertIntoToMany("items", item);
}

void QKBankStatement::removeItem(QKBankStatementItem *item)
{
    // An item of another statement is left alone, not deleted.
    if (!item || !m_items.contains(item))
        return;
    removeFromToMany("items", item);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(item));
}

QKDecimal QKBankStatement::income() const
{
    QKDecimal sum;
    for (const QKBankStatementItem *item : m_items) {
        if (!item->isExpense())
            sum = sum.adding(item->price(), QKMoneyRounding::exact());
    }
    return sum;
}

QKDecimal QKBankStatement::expense() const
{
    // Prices are added as they stand, so the result is not negated. With 100 in and 30 and 20 out,
    // income is 100, expense 50 and balance 50.
    QKDecimal sum;
    for (const QKBankStatementItem *item : m_items) {
        if (item->isExpense())
            sum = sum.adding(item->price(), QKMoneyRounding::exact());
    }
    return sum;
}

QKDecimal QKBankStatement::balance() const
{
    return income().subtracting(expense(), QKMoneyRounding::exact());
}

void QKBankStatement::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit itemIDChanged();
        emit titleChanged();
    } else if (key == "date") {
        emit subtitleChanged();
        // The items' VAT split is based on this date.
        for (QKBankStatementItem *item : m_items)
            emit item->priceChanged();
    } else if (key == "items") {
        // Adding or removing one item can shift the position of the others.
        for (QKBankStatementItem *item : m_items)
            emit item->indexChanged();
        emit totalsChanged();
        emit subtitleChanged();
    }
}
