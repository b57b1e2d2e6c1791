/*
 * Models a bank statement as a managed object with bindable properties. The date, numbers and
 * document type are set from outside, while the items change through addItem and removeItem and
 * the bank account can just be read. Income, expense and balance are computed from the items and
 * share one change signal. The order of the item list matters, because an item finds its index by
 * its position there.
 */
#pragma once

#include "FimboCore/model/QKYearBasedObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class QKAccount;
class QKBankAccount;
class QKBankStatementItem;
class QKDocumentType;
class QKEntityDescription;

// The property types are forward declared above; these lines give the moc output their full
// definitions.
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankAccount.h")
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankStatementItem.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKDocumentType.h")

// One statement of a bank account: its number, date, document type and items in order.
// Setting the date sets the year.
class QKBankStatement : public QKYearBasedObject
{
    Q_OBJECT
    Q_PROPERTY(QString documentNumber READ documentNumber WRITE setDocumentNumber NOTIFY documentNumberChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QKDocumentType *documentType READ documentType WRITE setDocumentType NOTIFY documentTypeChanged)
    Q_PROPERTY(QList<QKBankStatementItem *> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QKBankAccount *bankAccount READ bankAccount NOTIFY bankAccountChanged)
    Q_PROPERTY(QKDecimal income READ income NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal expense READ expense NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal balance READ balance NOTIFY totalsChanged STORED false)

public:
    // Sets today's date but no document type and no year; the account constructor adds both.
    explicit QKBankStatement(QKManagedObjectContext *context);
    explicit QKBankStatement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    // Today's date and the account's "BV" document type.
    void awakeFromInsert() override;

    QString itemID() const override { return m_itemID; }
    // Doubles as the title, so a new ID also changes what title() returns.
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString title() const override { return m_itemID; }
    // The date and the statement's balance.
    QString subtitle() const override;

    QString documentNumber() const { return m_documentNumber; }
    void setDocumentNumber(const QString &v) { setAttribute(m_documentNumber, v, "documentNumber"); }
    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    QKDocumentType *documentType() const { return m_documentType; }
    void setDocumentType(QKDocumentType *type);

    // A reference to the live list, not a copy: take a copy before calling removeItem in a loop
    // over it.
    const QList<QKBankStatementItem *> &items() const { return m_items; }
    void addItem(QKBankStatementItem *item);
    // Removes and deletes the item.
    void removeItem(QKBankStatementItem *item);

    // Has no setter here; the link is the inverse of the account's bankStatements.
    QKBankAccount *bankAccount() const { return m_bankAccount; }

    // Sums of the item prices by kind, exact.
    QKDecimal income() const;
    // Given as a sum of prices, without a minus sign.
    QKDecimal expense() const;
    // Income less expense of this statement alone; earlier statements are not carried over.
    QKDecimal balance() const;

signals:
    void documentNumberChanged();
    void dateChanged();
    void documentTypeChanged();
    void itemsChanged();
    void bankAccountChanged();
    // Emitted by the items as well, when a price or kind changes.
    void totalsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class QKBankStatementItem;

    QString m_itemID;
    QString m_documentNumber;
    QDate m_date;
    QKDocumentType *m_documentType = nullptr;
    // Plain pointers: removeItem has the context delete the object, so a pointer kept elsewhere
    // must not be used afterwards.
    QList<QKBankStatementItem *> m_items;
    QKBankAccount *m_bankAccount = nullptr;
};
