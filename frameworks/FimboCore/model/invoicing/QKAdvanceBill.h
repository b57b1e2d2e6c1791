/*
 * Declares the advance bill as a stored object that is at once a printable document and a printed
 * row, so one instance serves both printing interfaces. Setters go through setAttribute with the
 * key under which describeEntity registers the field, and valueDidChange acts on the same keys, so
 * the three must agree. All printed amounts derive from the single stored value.
 */
#pragma once

#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKInvoice;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKInvoice.h")

// A partial payment requested before the invoice; owned by its invoice.
class QKAdvanceBill : public QKObject, public QKPrintableObject, public QKPrintedObjectItem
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

    // A bill that is still without a number when it is added gets one from
    // QKInvoice::addAdvanceBill.
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString subtitle() const override { return m_value.toString(2); }
    int state() const override;
    // Takes the day from the caller, so the state can be asked for any day; state() passes
    // QKInvoice::today().
    int stateOnDate(const QDate &today) const;

    QString text() const override { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal value() const { return m_value; }
    void setValue(const QKDecimal &v) { setAttribute(m_value, v, "value"); }
    QDate paidDate() const { return m_paidDate; }
    void setPaidDate(const QDate &v) { setAttribute(m_paidDate, v, "paidDate"); }
    QDate payDueDate() const { return m_payDueDate; }
    void setPayDueDate(const QDate &v) { setAttribute(m_payDueDate, v, "payDueDate"); }
    // A valid paid date is the only mark of payment: clearing the date makes the bill unpaid
    // again.
    bool isPaid() const { return m_paidDate.isValid(); }

    // Has no setter here: the link is made and cut through addAdvanceBill and removeAdvanceBill of
    // the invoice.
    QKInvoice *invoice() const { return m_invoice; }

    // Printing: the bill prints by itself (type 5) as its one row, and is a row of the invoice
    // book. It is not a tax document: its whole value counts as without VAT.
    QString itemID() const override { return m_itemID; }
    // The call is qualified so that the override does not call itself.
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    // The list points to the bill itself, so it must not outlive the bill.
    QList<const QKPrintedObjectItem *> printedItems() const override { return {this}; }
    std::optional<OverviewRow> overviewRow() const override;
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override { return {QKPrintTemplateType::AdvanceBill}; }
    bool excludeFromVATSummary() const override { return true; }
    QKSale *sale() const override { return nullptr; }
    bool shouldPrintUnitCountColumn() const override { return false; }
    QKDecimal unitCount() const override { return QKDecimal(1); }
    QKDecimal unitPrice() const override { return m_value; }
    int unitPriceType_Temp() const override { return 0; }
    // Not-a-number says that there is no rate, which differs from a rate of zero.
    QKDecimal VATPercentage() const override { return QKDecimal::notANumber(); }
    // Zero VAT keeps the amounts consistent: for a value of 500, 500 without VAT plus 0 gives 500
    // with VAT.
    QKDecimal VAT() const override { return QKDecimal(); }
    QKDecimal VATExclusive() const override { return m_value; }
    QKDecimal VATInclusive() const override { return m_value; }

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
    // The inverse of the invoice's advanceBills; null while the bill belongs to no invoice.
    QKInvoice *m_invoice = nullptr;
};
