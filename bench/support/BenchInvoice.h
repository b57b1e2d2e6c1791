/*
 * Declares a benchmark invoice that keeps its attributes, one contact and a list of lines, on top
 * of a year-based object that supplies the year. Attribute setters hand the member, the new value
 * and its key to setAttribute, while contact and lines change through relationship calls in the
 * source file. The totals are plain stored values: adding a line or changing one does not work
 * them out, so whoever needs them has to set them.
 */
#pragma once

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

// Pointers need only these declarations; the source file includes the full types, and
// Q_MOC_INCLUDE does the same for moc.
class BenchContact;
class BenchInvoiceLine;

// An invoice shaped like the account's: fifteen attributes with decimals and dates, a contact
// and ordered lines.
class BenchInvoice : public QKYearBasedObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("support/BenchContact.h")
    Q_MOC_INCLUDE("support/BenchInvoiceLine.h")
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString variableSymbol READ variableSymbol WRITE setVariableSymbol NOTIFY variableSymbolChanged)
    Q_PROPERTY(QString constantSymbol READ constantSymbol WRITE setConstantSymbol NOTIFY constantSymbolChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(qint16 paymentType READ paymentType WRITE setPaymentType NOTIFY paymentTypeChanged)
    Q_PROPERTY(bool isCanceled READ isCanceled WRITE setIsCanceled NOTIFY isCanceledChanged)
    Q_PROPERTY(QDate sentDate READ sentDate WRITE setSentDate NOTIFY sentDateChanged)
    Q_PROPERTY(QDate payDueDate READ payDueDate WRITE setPayDueDate NOTIFY payDueDateChanged)
    Q_PROPERTY(QDate dateOfTaxableSupply READ dateOfTaxableSupply WRITE setDateOfTaxableSupply NOTIFY
            dateOfTaxableSupplyChanged)
    Q_PROPERTY(QDate paidDate READ paidDate WRITE setPaidDate NOTIFY paidDateChanged)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive WRITE setVATExclusive NOTIFY VATExclusiveChanged)
    Q_PROPERTY(QKDecimal VAT READ VAT WRITE setVAT NOTIFY VATChanged)
    Q_PROPERTY(QKDecimal VATInclusive READ VATInclusive WRITE setVATInclusive NOTIFY VATInclusiveChanged)
    Q_PROPERTY(QKDecimal roundedSum READ roundedSum WRITE setRoundedSum NOTIFY roundedSumChanged)
    Q_PROPERTY(BenchContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(QList<BenchInvoiceLine *> lines READ lines NOTIFY linesChanged)

public:
    using QKYearBasedObject::QKYearBasedObject;
    // Hides nothing of the year: the definition calls the base class's describeYear before adding
    // the attributes below.
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    // Overrides the base class's accessor, so code holding a QKYearBasedObject reads and writes
    // the member kept here.
    void setItemID(const QString &v) override { setAttribute(m_itemID, v, "itemID"); }
    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QString variableSymbol() const { return m_variableSymbol; }
    void setVariableSymbol(const QString &v) { setAttribute(m_variableSymbol, v, "variableSymbol"); }
    QString constantSymbol() const { return m_constantSymbol; }
    void setConstantSymbol(const QString &v) { setAttribute(m_constantSymbol, v, "constantSymbol"); }
    QString note() const { return m_note; }
    void setNote(const QString &v) { setAttribute(m_note, v, "note"); }
    qint16 paymentType() const { return m_paymentType; }
    void setPaymentType(qint16 v) { setAttribute(m_paymentType, v, "paymentType"); }
    bool isCanceled() const { return m_isCanceled; }
    void setIsCanceled(bool v) { setAttribute(m_isCanceled, v, "isCanceled"); }
    QDate sentDate() const { return m_sentDate; }
    void setSentDate(const QDate &v) { setAttribute(m_sentDate, v, "sentDate"); }
    QDate payDueDate() const { return m_payDueDate; }
    void setPayDueDate(const QDate &v) { setAttribute(m_payDueDate, v, "payDueDate"); }
    QDate dateOfTaxableSupply() const { return m_dateOfTaxableSupply; }
    void setDateOfTaxableSupply(const QDate &v) { setAttribute(m_dateOfTaxableSupply, v, "dateOfTaxableSupply"); }
    QDate paidDate() const { return m_paidDate; }
    void setPaidDate(const QDate &v) { setAttribute(m_paidDate, v, "paidDate"); }
    QKDecimal VATExclusive() const { return m_VATExclusive; }
    // Sets this one value only. Storing 100 here leaves VAT and VATInclusive as they were, so the
    // three agree only if the caller sets them consistently.
    void setVATExclusive(const QKDecimal &v) { setAttribute(m_VATExclusive, v, "VATExclusive"); }
    QKDecimal VAT() const { return m_VAT; }
    void setVAT(const QKDecimal &v) { setAttribute(m_VAT, v, "VAT"); }
    QKDecimal VATInclusive() const { return m_VATInclusive; }
    void setVATInclusive(const QKDecimal &v) { setAttribute(m_VATInclusive, v, "VATInclusive"); }
    // Holds not-a-number until set, so test for that before calculating with it; a zero is a real
    // value, not a missing one.
    QKDecimal roundedSum() const { return m_roundedSum; }
    void setRoundedSum(const QKDecimal &v) { setAttribute(m_roundedSum, v, "roundedSum"); }

    BenchContact *contact() const { return m_contact; }
    // Goes through the relationship named `contact`, whose inverse is the contact's `invoices`;
    // assigning m_contact directly would bypass that.
    void setContact(BenchContact *contact);
    QList<BenchInvoiceLine *> lines() const { return m_lines; }
    // Adds through the `lines` relationship, whose inverse is the line's `invoice`. The list
    // returned by lines() is a copy, so appending to it would not add a line.
    void addLine(BenchInvoiceLine *line);

signals:
    // The itemID property also names a notify signal, itemIDChanged, which is not declared here
    // and so has to come from the base class.
    void textChanged();
    void variableSymbolChanged();
    void constantSymbolChanged();
    void noteChanged();
    void paymentTypeChanged();
    void isCanceledChanged();
    void sentDateChanged();
    void payDueDateChanged();
    void dateOfTaxableSupplyChanged();
    void paidDateChanged();
    void VATExclusiveChanged();
    void VATChanged();
    void VATInclusiveChanged();
    void roundedSumChanged();
    void contactChanged();
    void linesChanged();

private:
    QString m_itemID;
    QString m_text;
    QString m_variableSymbol;
    QString m_constantSymbol;
    QString m_note;
    // Numbers, flags and pointers need an initial value written out, since a plain member would
    // otherwise start indeterminate; strings and dates start null by themselves.
    qint16 m_paymentType = 0;
    bool m_isCanceled = false;
    QDate m_sentDate;
    QDate m_payDueDate;
    QDate m_dateOfTaxableSupply;
    // A default QDate is null and invalid, so an invoice whose paid date was never set reports
    // isValid() as false.
    QDate m_paidDate;
    QKDecimal m_VATExclusive;
    QKDecimal m_VAT;
    QKDecimal m_VATInclusive;
    // Starts as not-a-number to tell "no rounded sum" from a sum of zero, in line with the
    // attribute being optional in describeEntity.
    QKDecimal m_roundedSum = QKDecimal::notANumber();
    // Null until a contact is set, so callers must check before following it.
    BenchContact *m_contact = nullptr;
    QList<BenchInvoiceLine *> m_lines;
};
