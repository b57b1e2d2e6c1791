/*
 * Models one cash-register line that stores its VAT-inclusive price and rate and derives the other
 * amounts from them. The same fields answer for three roles: a stored object, a candidate for an
 * investment and a printed row. Setters hand a key to setAttribute, and that key has to match the
 * name registered in describeEntity and compared in valueDidChange. The derived amounts come from
 * one cached split, so they belong together.
 */
#pragma once

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKLineAmountsCache.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKCashierDocument;
class QKEntityDescription;
class QKInvestmentItem;

// The classes are only forward-declared here, while moc needs their full definitions for the
// pointer properties below.
Q_MOC_INCLUDE("FimboCore/model/cash/QKCashierDocument.h")
Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestmentItem.h")

// One line of a cash-register document: a VAT-inclusive price at a VAT rate.
class QKCashierDocumentItem : public QKObject, public QKPotentialInvestmentItem, public QKPrintedObjectItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKDecimal price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(QKDecimal VATPercentage READ VATPercentage WRITE setVATPercentage NOTIFY VATPercentageChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool isInvestment READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged)
    Q_PROPERTY(bool isInvestment_Temp READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged STORED false)
    Q_PROPERTY(QKCashierDocument *document READ document NOTIFY documentChanged)
    Q_PROPERTY(QKInvestmentItem *investment READ investment NOTIFY investmentChanged)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive NOTIFY amountsChanged STORED false)
    Q_PROPERTY(QKDecimal VAT READ VAT NOTIFY amountsChanged STORED false)
    Q_PROPERTY(QKDecimal VATInclusive READ VATInclusive NOTIFY amountsChanged STORED false)

public:
    // Leaves the VAT rate at its default, even when the account pays VAT.
    explicit QKCashierDocumentItem(QKManagedObjectContext *context);
    // A new line at the account's VAT rate when it pays VAT.
    explicit QKCashierDocumentItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;

    QString title() const override { return m_text; }
    QString subtitle() const override { return m_price.toString(2); }

    QString text() const override { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal price() const { return m_price; }
    // The price is taken as it comes, with no check of sign or range here.
    void setPrice(const QKDecimal &v) { setAttribute(m_price, v, "price"); }
    QKDecimal VATPercentage() const override { return m_VATPercentage; }
    void setVATPercentage(const QKDecimal &v) { setAttribute(m_VATPercentage, v, "VATPercentage"); }
    int index() const { return m_index; }
    void setIndex(int v) { setAttribute(m_index, qint32(v), "index"); }
    bool isInvestment() const { return m_isInvestment; }
    void setIsInvestment(bool v) { setAttribute(m_isInvestment, v, "isInvestment"); }
    // Second name for the same flag, required by a base class; both spellings read and write
    // m_isInvestment, so they cannot drift apart.
    bool isInvestment_Temp() const override { return m_isInvestment; }
    void setIsInvestment_Temp(bool v) override { setIsInvestment(v); }
    QKAccount *account() const override { return QKObject::account(); }

    QKCashierDocument *document() const { return m_document; }
    // The investment the line went into, when it is known.
    QKInvestmentItem *investment() const { return m_investment; }

    // The price split at the document's date (a non-payer's lines carry no VAT).
    const QKLineAmounts &amounts() const;
    // May compute the split on the first read after a change; later reads with the same date and
    // payer status are served from the cache.
    QKDecimal VATExclusive() const override { return amounts().VATExclusive; }
    QKDecimal VAT() const override { return amounts().VAT; }

    // A printed row: one unit at the line's price, which includes VAT.
    bool excludeFromVATSummary() const override { return false; }
    QKSale *sale() const override { return nullptr; }
    bool shouldPrintUnitCountColumn() const override { return false; }
    // With a count of one, the unit price below is also the price of the whole line.
    QKDecimal unitCount() const override { return QKDecimal(1); }
    QKDecimal unitPrice() const override { return m_price; }
    int unitPriceType_Temp() const override { return 1; }
    // Read from the split rather than from m_price, so that it comes from the same calculation as
    // VATExclusive and VAT.
    QKDecimal VATInclusive() const override { return amounts().VATInclusive; }

signals:
    void textChanged();
    void priceChanged();
    void VATPercentageChanged();
    void indexChanged();
    void isInvestmentChanged();
    void documentChanged();
    void investmentChanged();
    // Covers the three derived amounts at once. It is raised by invalidateAmounts, not when the
    // document's date or the account's payer status changes, although the next read takes both
    // into account.
    void amountsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    // The document needs access to the private members, since there is no public setter for
    // m_document.
    friend class QKCashierDocument;
    void invalidateAmounts();

    QString m_text;
    QKDecimal m_price;
    QKDecimal m_VATPercentage;
    qint32 m_index = 0;
    bool m_isInvestment = false;
    // Null while the line belongs to no document; amounts() and invalidateAmounts() both allow for
    // that.
    QKCashierDocument *m_document = nullptr;
    // Separate from m_isInvestment: nothing in this class sets one when the other changes, so a
    // flagged line can have no investment here.
    QKInvestmentItem *m_investment = nullptr;

    // Mutable because amounts() is const yet fills it on a miss.
    mutable QKLineAmountsCache m_amounts;
};
