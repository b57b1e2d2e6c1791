#pragma once

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/model/invoicing/QKEntityWithContact.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "FimboCore/model/invoicing/QKObjectWithCurrency.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKDocumentTotalsCache.h"
#include "FimboCore/printing/model/QKPrintableYearBasedObject.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class QKAccount;
class QKAdvanceBill;
class QKCashflowSubtype;
class QKContact;
class QKCurrency;
class QKCustomFieldValue;
class QKEntityDescription;
class QKInvoiceItem;
class QKSale;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKCustomFieldValue.h")
Q_MOC_INCLUDE("FimboCore/model/contacts/QKContact.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKAdvanceBill.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKCurrency.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKInvoiceItem.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowSubtype.h")

// Which invoices a list or an overview takes.
enum QKInvoiceTypeMask : int {
    QKInvoiceTypeReceived = 1,
    QKInvoiceTypeSent = 2,
};

// The common part of sent and received invoices: number, texts, dates, lines with their totals,
// advance bills, payment and cancellation data. Amounts are in the invoice's currency (the
// account's own without one); the currency converts them.
//
// `roundedSum` is computed from the lines by the account's rounding setting; a value set
// explicitly (an import) is kept until the lines are edited.
class QKInvoice : public QKYearBasedObject,
                  public QKEntityWithCustomFieldValues,
                  public QKEntityWithContact,
                  public QKObjectWithCurrency,
                  public QKPrintableYearBasedObject,
                  public QKPrintedObjectItem
{
    Q_OBJECT
    Q_PROPERTY(QList<QKCustomFieldValue *> customFieldValues READ customFieldValues NOTIFY customFieldValuesChanged)
    Q_PROPERTY(QString documentNumber READ documentNumber WRITE setDocumentNumber NOTIFY documentNumberChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString constantSymbol READ constantSymbol WRITE setConstantSymbol NOTIFY constantSymbolChanged)
    Q_PROPERTY(QString variableSymbol READ variableSymbol WRITE setVariableSymbol NOTIFY variableSymbolChanged)
    Q_PROPERTY(QDate dateOfTaxableSupply READ dateOfTaxableSupply WRITE setDateOfTaxableSupply NOTIFY
            dateOfTaxableSupplyChanged)
    Q_PROPERTY(QDate paidDate READ paidDate WRITE setPaidDate NOTIFY paidDateChanged)
    Q_PROPERTY(QDate payDueDate READ payDueDate WRITE setPayDueDate NOTIFY payDueDateChanged)
    Q_PROPERTY(int paymentType READ paymentType WRITE setPaymentType NOTIFY paymentTypeChanged)
    Q_PROPERTY(QDate cancelDate READ cancelDate WRITE setCancelDate NOTIFY cancelDateChanged)
    Q_PROPERTY(QKDecimal cancelAmount READ cancelAmount WRITE setCancelAmount NOTIFY cancelAmountChanged)
    Q_PROPERTY(QKDecimal cancelVAT READ cancelVAT WRITE setCancelVAT NOTIFY cancelVATChanged)
    Q_PROPERTY(QKContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(QKCurrency *currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QKCashflowSubtype *subtype READ subtype WRITE setSubtype NOTIFY subtypeChanged)
    Q_PROPERTY(QList<QKInvoiceItem *> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QList<QKAdvanceBill *> advanceBills READ advanceBills NOTIFY advanceBillsChanged)
    Q_PROPERTY(QDate baseDate READ baseDate NOTIFY baseDateChanged STORED false)
    Q_PROPERTY(QDate date READ baseDate NOTIFY baseDateChanged STORED false)
    Q_PROPERTY(QKDecimal roundedSum READ roundedSum WRITE setRoundedSum NOTIFY totalsChanged)
    Q_PROPERTY(bool hasRoundedSum READ hasRoundedSum NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VAT READ VAT NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VATInclusive READ VATInclusive NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal roundingDifference READ roundingDifference NOTIFY totalsChanged STORED false)
    Q_PROPERTY(
        QKDecimal combinedValueOfAdvanceBills READ combinedValueOfAdvanceBills NOTIFY advanceBillsChanged STORED false)
    Q_PROPERTY(QKDecimal remainingToPay READ remainingToPay NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal proposedAdvanceBillValue READ proposedAdvanceBillValue NOTIFY totalsChanged STORED false)
    Q_PROPERTY(bool isPaid READ isPaid NOTIFY stateChanged STORED false)
    Q_PROPERTY(bool isPaidInCash READ isPaidInCash NOTIFY paymentTypeChanged STORED false)
    Q_PROPERTY(bool isPaidOrNotOverdue READ isPaidOrNotOverdue NOTIFY stateChanged STORED false)

public:
    explicit QKInvoice(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    // QKInvoiceTypeSent or QKInvoiceTypeReceived.
    virtual int invoiceType() const = 0;

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override;
    QString subtitle() const override;
    int state() const override;
    QKObject *copy(bool forDuplication = false) const override;

    QString documentNumber() const { return m_documentNumber; }
    void setDocumentNumber(const QString &v) { setAttribute(m_documentNumber, v, "documentNumber"); }
    QString text() const override { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QString constantSymbol() const { return m_constantSymbol; }
    void setConstantSymbol(const QString &v) { setAttribute(m_constantSymbol, v, "constantSymbol"); }
    QString variableSymbol() const { return m_variableSymbol; }
    void setVariableSymbol(const QString &v) { setAttribute(m_variableSymbol, v, "variableSymbol"); }
    QDate dateOfTaxableSupply() const { return m_dateOfTaxableSupply; }
    void setDateOfTaxableSupply(const QDate &v) { setAttribute(m_dateOfTaxableSupply, v, "dateOfTaxableSupply"); }
    QDate paidDate() const { return m_paidDate; }
    void setPaidDate(const QDate &v) { setAttribute(m_paidDate, v, "paidDate"); }
    QDate payDueDate() const { return m_payDueDate; }
    void setPayDueDate(const QDate &v) { setAttribute(m_payDueDate, v, "payDueDate"); }
    // 0 bank transfer, 1 cash.
    int paymentType() const { return m_paymentType; }
    void setPaymentType(int v) { setAttribute(m_paymentType, qint16(v), "paymentType"); }
    bool isPaidInCash() const { return m_paymentType == 1; }
    QDate cancelDate() const { return m_cancelDate; }
    void setCancelDate(const QDate &v) { setAttribute(m_cancelDate, v, "cancelDate"); }
    QKDecimal cancelAmount() const { return m_cancelAmount; }
    void setCancelAmount(const QKDecimal &v) { setAttribute(m_cancelAmount, v, "cancelAmount"); }
    QKDecimal cancelVAT() const { return m_cancelVAT; }
    void setCancelVAT(const QKDecimal &v) { setAttribute(m_cancelVAT, v, "cancelVAT"); }

    QKAccount *account() const override { return QKObject::account(); }
    QKContact *contact() const override { return m_contact; }
    void setContact(QKContact *contact) override;
    QKCurrency *currency() const override { return m_currency; }
    // The invoice owns its currency: a replaced one is deleted.
    void setCurrency(QKCurrency *currency) override;
    // The income subtype of a sent invoice, the expense subtype of a received one.
    QKCashflowSubtype *subtype() const { return m_subtype; }
    void setSubtype(QKCashflowSubtype *subtype);

    QList<QKInvoiceItem *> items() const { return m_items; }
    // Appends the line and numbers it.
    void addInvoiceItem(QKInvoiceItem *item);
    // Removes and deletes the line; the lines after it move up.
    void removeInvoiceItem(QKInvoiceItem *item);

    QList<QKAdvanceBill *> advanceBills() const { return m_advanceBills; }
    void addAdvanceBill(QKAdvanceBill *bill);
    void removeAdvanceBill(QKAdvanceBill *bill);
    // Σ value of all bills, paid or not.
    QKDecimal combinedValueOfAdvanceBills() const;
    // Σ value of the paid bills: what the invoice deducts.
    QKDecimal paidByAdvanceBills() const;
    // roundedSum less the paid advance bills (0 without lines).
    QKDecimal remainingToPay() const;
    // The value a new advance bill starts with: half of roundedSum while there are no bills,
    // then what the bills do not cover yet, never below zero (0 without lines).
    QKDecimal proposedAdvanceBillValue() const;

    // The date whose VAT rules apply and by which the invoice book groups: the date of
    // taxable supply when set, else the sent or received date. A received invoice's VAT is
    // reckoned and claimed by the supplier's date of taxable supply, not by when the bill
    // arrived; the received date stands in only while that date is not filled in.
    QDate baseDate() const;
    virtual QDate primaryDate() const = 0;

    // The sums over the lines (each line rounded to 0.01) with the VAT summary per rate.
    const QKDocumentTotals &totals() const;
    QKDecimal VATExclusive() const override { return totals().VATExclusive; }
    QKDecimal VAT() const override { return totals().VAT; }
    // The invoice's VAT-inclusive total is what it asks to be paid, roundedSum (0 without
    // lines), so the invoice book's column and its totals agree with the printed invoice. The
    // rounding difference to the lines' sum is not taxed: it stays outside the VAT base, and
    // VATExclusive + VAT + roundingDifference == VATInclusive.
    QKDecimal VATInclusive() const override;
    // roundedSum − (VATExclusive + VAT); 0 without lines.
    QKDecimal roundingDifference() const;
    // The amount to pay; NaN for an invoice without lines and no explicit value.
    QKDecimal roundedSum() const;
    bool hasRoundedSum() const { return !roundedSum().isNaN(); }
    // Kept until the next edit of the lines; NaN goes back to the computed value.
    void setRoundedSum(const QKDecimal &roundedSum);

    // The local calendar day, read at most once a second.
    static QDate today();
    // The state as of `today`; state() uses the current date.
    int stateOnDate(const QDate &today) const;
    bool isPaid() const { return m_paidDate.isValid(); }
    bool isPaidOrNotOverdue() const;

    // Whether `text` occurs (ignoring case and diacritics) in the number, text, variable
    // symbol, document number, the contact's name or a line's text.
    // The account's payer setting or rounded-sum rule changed: amounts and totals are read anew
    // and their observers told (the kept totals would notice on the next read, the views would not).
    void accountTotalsRuleDidChange();
    bool containsString(const QString &text) const;

    QList<QKCustomFieldValue *> customFieldValues() const override { return m_customFieldValues; }
    void updateCustomFieldValues() override;

    // Printing: the invoice prints with its lines, and is itself a row of the invoice book
    // (its totals; unitPrice is the VAT-exclusive total).
    int year() const override { return QKYearBasedObject::year(); }
    QString title() const override { return QKYearBasedObject::title(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override;
    std::optional<OverviewRow> overviewRow() const override;
    // Sent: invoice and delivery note, and the cash receipt when paid in cash; received: the
    // cash receipt when paid in cash, else nothing.
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override;
    bool excludeFromVATSummary() const override { return false; }
    QKSale *sale() const override { return nullptr; }
    bool shouldPrintUnitCountColumn() const override { return false; }
    QKDecimal unitCount() const override { return QKDecimal(1); }
    QKDecimal unitPrice() const override { return VATExclusive(); }
    int unitPriceType_Temp() const override { return 0; }
    // The lines' one rate, NaN when they have several or there are none.
    QKDecimal VATPercentage() const override;

signals:
    void customFieldValuesChanged();
    void documentNumberChanged();
    void textChanged();
    void constantSymbolChanged();
    void variableSymbolChanged();
    void dateOfTaxableSupplyChanged();
    void paidDateChanged();
    void payDueDateChanged();
    void paymentTypeChanged();
    void cancelDateChanged();
    void cancelAmountChanged();
    void cancelVATChanged();
    void contactChanged();
    void currencyChanged();
    void subtypeChanged();
    void itemsChanged();
    void advanceBillsChanged();
    void baseDateChanged();
    void totalsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;
    void invalidateTotals();
    // The date the VAT rules are taken at moved: VAT-inclusive lines may reckon differently.
    void baseDateDidChange();

private:
    QList<QKCustomFieldValue *> m_customFieldValues;
    friend class QKInvoiceItem;
    friend class QKAdvanceBill;
    friend class QKCurrency;

    void itemAmountsDidChange();
    void linesWereEdited();
    void advanceBillsDidChange();
    void renumberItems();
    QKRoundingRule roundedSumRule() const;
    QKRoundingRule roundedSumRule(const QKAccount *owner) const;

    QString m_itemID;
    QString m_documentNumber;
    QString m_text;
    QString m_constantSymbol;
    QString m_variableSymbol;
    QDate m_dateOfTaxableSupply;
    QDate m_paidDate;
    QDate m_payDueDate;
    qint16 m_paymentType = 0;
    QDate m_cancelDate;
    QKDecimal m_cancelAmount;
    QKDecimal m_cancelVAT;
    QKDecimal m_roundedSum = QKDecimal::notANumber();
    QKContact *m_contact = nullptr;
    QKCurrency *m_currency = nullptr;
    QKCashflowSubtype *m_subtype = nullptr;
    QList<QKInvoiceItem *> m_items;
    QList<QKAdvanceBill *> m_advanceBills;

    mutable QKDocumentTotalsCache m_totalsCache;
};
