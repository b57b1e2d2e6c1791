#pragma once

#include "FimboCore/model/investments/QKInvestmentItemType.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class QKAccount;
class QKBankStatementItem;
class QKCashierDocumentItem;
class QKEntityDescription;
class QKInvestments;
class QKInvoiceItem;
class QKPotentialInvestmentItem;

Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestments.h")

// A long-term asset: its price, the years it is written off over, the method, and what has
// been written off so far.
class QKInvestmentItem : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(qint16 numberOfYears READ numberOfYears WRITE setNumberOfYears NOTIFY numberOfYearsChanged)
    Q_PROPERTY(QKDecimal price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(qint16 type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QKDecimal writtenOff READ writtenOff WRITE setWrittenOff NOTIFY writtenOffChanged)
    Q_PROPERTY(
        QDateTime lastWriteOffDate READ lastWriteOffDate WRITE setLastWriteOffDate NOTIFY lastWriteOffDateChanged)
    Q_PROPERTY(QKDecimal currentWriteOffAmount READ currentWriteOffAmount NOTIFY writeOffChanged STORED false)
    Q_PROPERTY(QKDecimal remainingValue READ remainingValue NOTIFY writeOffChanged STORED false)
    Q_PROPERTY(QKInvestments *investments READ investments NOTIFY investmentsChanged)

public:
    explicit QKInvestmentItem(QKManagedObjectContext *context);
    explicit QKInvestmentItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString title() const override { return m_itemID; }
    QString subtitle() const override { return m_text; }

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QDate date() const { return m_date; }
    void setDate(const QDate &v) { setAttribute(m_date, v, "date"); }
    qint16 numberOfYears() const { return m_numberOfYears; }
    void setNumberOfYears(qint16 v) { setAttribute(m_numberOfYears, v, "numberOfYears"); }
    QKDecimal price() const { return m_price; }
    void setPrice(const QKDecimal &v) { setAttribute(m_price, v, "price"); }
    // The stored value of QKInvestmentItemType.
    qint16 type() const { return m_type; }
    void setType(qint16 v) { setAttribute(m_type, v, "type"); }
    QKDecimal writtenOff() const { return m_writtenOff; }
    void setWrittenOff(const QKDecimal &v) { setAttribute(m_writtenOff, v, "writtenOff"); }
    QDateTime lastWriteOffDate() const { return m_lastWriteOffDate; }
    void setLastWriteOffDate(const QDateTime &v) { setAttribute(m_lastWriteOffDate, v, "lastWriteOffDate"); }

    // Price less what has been written off, never below zero.
    QKDecimal remainingValue() const;
    // What the next yearly write-off takes, in whole crowns rounded up as the tax rules do, and
    // never more than the remaining value. Straight-line: price ÷ years. Accelerated: the first
    // year price ÷ years, each later year 2 × remaining ÷ (years + 1 − years written off).
    QKDecimal currentWriteOffAmount() const;
    // Adds the current write-off amount to writtenOff and stamps `moment`.
    void writeOff(const QDateTime &moment);

    QKInvestments *investments() const { return m_investments; }

    // Marks the line as invested and remembers that it went into this investment.
    void addSourceItem(QKPotentialInvestmentItem *line);
    // The lines the investment was made of; an investment of an older store knows none.
    QList<QKPotentialInvestmentItem *> sourceItems() const;
    // Clears the invested mark of every line it was made of, so they can be invested again.
    void releaseSourceItems();

signals:
    void textChanged();
    void dateChanged();
    void numberOfYearsChanged();
    void priceChanged();
    void typeChanged();
    void writtenOffChanged();
    void lastWriteOffDateChanged();
    void writeOffChanged();
    void investmentsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    // The number of yearly write-offs that `writtenOff` covers.
    int yearsWrittenOff() const;
    // The write-off of year `year` (0-based) when `remaining` is left before it.
    QKDecimal yearlyAmount(int year, const QKDecimal &remaining) const;

    QString m_itemID;
    QString m_text;
    QDate m_date;
    qint16 m_numberOfYears = 2;
    QKDecimal m_price;
    qint16 m_type = qint16(QKInvestmentItemType::StraightLine);
    QKDecimal m_writtenOff;
    QDateTime m_lastWriteOffDate;
    QKInvestments *m_investments = nullptr;
    // One list per kind of line: a relationship reaches one entity type.
    QList<QKInvoiceItem *> m_invoiceItems;
    QList<QKCashierDocumentItem *> m_cashierDocumentItems;
    QList<QKBankStatementItem *> m_bankStatementItems;
};
