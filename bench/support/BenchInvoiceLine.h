/*
 * Declares a benchmark invoice line: text, unit, decimal amounts, a type, a flag and a pointer
 * back to its invoice. Attribute setters pass their member and key to the base class's
 * setAttribute, and the invoice is set through a relationship call in the source file. Amounts are
 * independent stored values, with no arithmetic between them.
 */
#pragma once

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QString>

// Declared only, because the invoice's header in turn declares this class; the source file
// includes the full type.
class BenchInvoice;

// An invoice line shaped like the account's: eight attributes and its invoice.
class BenchInvoiceLine : public QKObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("support/BenchInvoice.h")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QKDecimal unitCount READ unitCount WRITE setUnitCount NOTIFY unitCountChanged)
    Q_PROPERTY(QKDecimal unitPrice READ unitPrice WRITE setUnitPrice NOTIFY unitPriceChanged)
    Q_PROPERTY(QKDecimal VATPercentage READ VATPercentage WRITE setVATPercentage NOTIFY VATPercentageChanged)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive WRITE setVATExclusive NOTIFY VATExclusiveChanged)
    Q_PROPERTY(qint16 unitPriceType READ unitPriceType WRITE setUnitPriceType NOTIFY unitPriceTypeChanged)
    Q_PROPERTY(bool isInvestment READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged)
    Q_PROPERTY(BenchInvoice *invoice READ invoice WRITE setInvoice NOTIFY invoiceChanged)

public:
    using QKObject::QKObject;
    // Its names must match the keys the setters below pass.
    static void describeEntity(QKEntityDescription &entity);

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QString unit() const { return m_unit; }
    void setUnit(const QString &v) { setAttribute(m_unit, v, "unit"); }
    QKDecimal unitCount() const { return m_unitCount; }
    void setUnitCount(const QKDecimal &v) { setAttribute(m_unitCount, v, "unitCount"); }
    QKDecimal unitPrice() const { return m_unitPrice; }
    void setUnitPrice(const QKDecimal &v) { setAttribute(m_unitPrice, v, "unitPrice"); }
    QKDecimal VATPercentage() const { return m_VATPercentage; }
    void setVATPercentage(const QKDecimal &v) { setAttribute(m_VATPercentage, v, "VATPercentage"); }
    QKDecimal VATExclusive() const { return m_VATExclusive; }
    // Not derived from count and price: setting 3 units at 100 leaves this unchanged until the
    // caller stores 300.
    void setVATExclusive(const QKDecimal &v) { setAttribute(m_VATExclusive, v, "VATExclusive"); }
    qint16 unitPriceType() const { return m_unitPriceType; }
    void setUnitPriceType(qint16 v) { setAttribute(m_unitPriceType, v, "unitPriceType"); }
    bool isInvestment() const { return m_isInvestment; }
    void setIsInvestment(bool v) { setAttribute(m_isInvestment, v, "isInvestment"); }
    BenchInvoice *invoice() const { return m_invoice; }
    // The reverse route to BenchInvoice::addLine: both act on the same pair of inverse
    // relationships, one from the line and one from the invoice.
    void setInvoice(BenchInvoice *invoice);

signals:
    void textChanged();
    void unitChanged();
    void unitCountChanged();
    void unitPriceChanged();
    void VATPercentageChanged();
    void VATExclusiveChanged();
    void unitPriceTypeChanged();
    void isInvestmentChanged();
    void invoiceChanged();

private:
    QString m_text;
    QString m_unit;
    QKDecimal m_unitCount;
    QKDecimal m_unitPrice;
    QKDecimal m_VATPercentage;
    QKDecimal m_VATExclusive;
    // Given explicit defaults, as an integer or bool member has no defined value of its own.
    qint16 m_unitPriceType = 0;
    bool m_isInvestment = false;
    // Null while the line belongs to no invoice, so check it before use. The pointer does not own
    // the invoice; deletion runs the other way, from invoice to lines.
    BenchInvoice *m_invoice = nullptr;
};
