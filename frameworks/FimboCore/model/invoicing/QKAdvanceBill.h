#pragma once

#include "FimboCore/model/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKInvoice;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKInvoice.h")

// A partial payment requested before the invoice; owned by its invoice.
class QKAdvanceBill : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKDecimal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QDate paidDate READ paidDate WRITE setPaidDate NOTIFY paidDateChanged)
    Q_PROPERTY(QDate payDueDate READ payDueDate WRITE setPayDueDate NOTIFY payDueDateChanged)
    Q_PROPERTY(bool isPaid READ isPaid NOTIFY paidDateChanged STORED false)
    Q_PROPERTY(QKInvoice *invoice READ invoice NOTIFY invoiceChanged)

public:
    explicit QKAdvanceBill(QKManagedObjectContext *context);
    explicit QKAdvanceBill(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString subtitle() const override { return m_value.toString(2); }
    int state() const override;
    int stateOnDate(const QDate &today) const;

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal value() const { return m_value; }
    void setValue(const QKDecimal &v) { setAttribute(m_value, v, "value"); }
    QDate paidDate() const { return m_paidDate; }
    void setPaidDate(const QDate &v) { setAttribute(m_paidDate, v, "paidDate"); }
    QDate payDueDate() const { return m_payDueDate; }
    void setPayDueDate(const QDate &v) { setAttribute(m_payDueDate, v, "payDueDate"); }
    bool isPaid() const { return m_paidDate.isValid(); }

    QKInvoice *invoice() const { return m_invoice; }

signals:
    void textChanged();
    void valueChanged();
    void paidDateChanged();
    void payDueDateChanged();
    void invoiceChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_itemID;
    QString m_text;
    QKDecimal m_value;
    QDate m_paidDate;
    QDate m_payDueDate;
    QKInvoice *m_invoice = nullptr;
};
