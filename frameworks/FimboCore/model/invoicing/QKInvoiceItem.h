#pragma once

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/money/QKLineAmounts.h"
#include "FimboCore/money/QKLineAmountsCache.h"
#include "FimboCore/money/QKPrice.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QMetaObject>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKInvestmentItem;
class QKInvoice;
class QKSale;
class QKStorageItem;

Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestmentItem.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKInvoice.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKSale.h")
Q_MOC_INCLUDE("FimboCore/model/storage/QKStorageItem.h")

// One line of an invoice: unitCount × unitPrice, VAT-exclusive or VAT-inclusive by
// `unitPriceType`, less its discount (`sale`). Its amounts are computed by the money rules and
// follow every change of the line, its discount, the invoice's base date and the account's
// VAT payer setting.
class QKInvoiceItem : public QKObject, public QKPotentialInvestmentItem, public QKPrintedObjectItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKDecimal unitCount READ unitCount WRITE setUnitCount NOTIFY unitCountChanged)
    Q_PROPERTY(QKDecimal unitPrice READ unitPrice WRITE setUnitPrice NOTIFY unitPriceChanged)
    Q_PROPERTY(int unitPriceType READ unitPriceType WRITE setUnitPriceType NOTIFY unitPriceTypeChanged)
    Q_PROPERTY(
        int unitPriceType_Temp READ unitPriceType WRITE setUnitPriceType NOTIFY unitPriceTypeChanged STORED false)
    Q_PROPERTY(QKDecimal VATPercentage READ VATPercentage WRITE setVATPercentage NOTIFY VATPercentageChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool isInvestment READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged)
    Q_PROPERTY(bool isInvestment_Temp READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged STORED false)
    Q_PROPERTY(bool excludeFromVATSummary READ excludeFromVATSummary WRITE setExcludeFromVATSummary NOTIFY
            excludeFromVATSummaryChanged)
    Q_PROPERTY(QKSale *sale READ sale WRITE setSale NOTIFY saleChanged)
    Q_PROPERTY(bool hasSale READ hasSale WRITE setHasSale NOTIFY saleChanged STORED false)
    Q_PROPERTY(QKInvoice *invoice READ invoice NOTIFY invoiceChanged)
    Q_PROPERTY(QKInvestmentItem *investment READ investment NOTIFY investmentChanged)
    Q_PROPERTY(QKStorageItem *storageItem READ storageItem WRITE setStorageItem NOTIFY storageItemChanged)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive NOTIFY amountsChanged STORED false)
    Q_PROPERTY(QKDecimal VAT READ VAT NOTIFY amountsChanged STORED false)
    Q_PROPERTY(QKDecimal VATInclusive READ VATInclusive NOTIFY amountsChanged STORED false)
    Q_PROPERTY(QKDecimal lineTotal READ lineTotal NOTIFY amountsChanged STORED false)
    Q_PROPERTY(bool shouldPrintUnitCountColumn READ shouldPrintUnitCountColumn NOTIFY unitCountChanged STORED false)

public:
    explicit QKInvoiceItem(QKManagedObjectContext *context);
    // A new line: one unit at no price, VAT-exclusive, at the account's VAT rate when it pays VAT.
    explicit QKInvoiceItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;

    QString title() const override { return m_text; }
    QString subtitle() const override;

    QString text() const override { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal unitCount() const override { return m_unitCount; }
    void setUnitCount(const QKDecimal &v);
    QKDecimal unitPrice() const override { return m_unitPrice; }
    void setUnitPrice(const QKDecimal &v);
    // 0 the unit price is VAT-exclusive, 1 VAT-inclusive. Other stored values read as 0 in the
    // arithmetic.
    int unitPriceType() const { return m_unitPriceType; }
    int unitPriceType_Temp() const override { return m_unitPriceType; }
    void setUnitPriceType(int v);
    QKDecimal VATPercentage() const override { return m_VATPercentage; }
    void setVATPercentage(const QKDecimal &v);
    int index() const { return m_index; }
    void setIndex(int v) { setAttribute(m_index, qint32(v), "index"); }
    bool isInvestment() const { return m_isInvestment; }
    void setIsInvestment(bool v) { setAttribute(m_isInvestment, v, "isInvestment"); }
    bool isInvestment_Temp() const override { return m_isInvestment; }
    void setIsInvestment_Temp(bool v) override { setIsInvestment(v); }
    QKAccount *account() const override { return QKObject::account(); }
    bool excludeFromVATSummary() const override { return m_excludeFromVATSummary; }
    void setExcludeFromVATSummary(bool v) { setAttribute(m_excludeFromVATSummary, v, "excludeFromVATSummary"); }

    QKSale *sale() const override { return m_sale; }
    // The line owns its discount: a replaced one is deleted.
    void setSale(QKSale *sale);
    bool hasSale() const { return m_sale != nullptr; }
    // On: a new discount (the invoice contact's default one when it has one, else 0 %);
    // off: the discount is deleted.
    void setHasSale(bool hasSale);

    QKInvoice *invoice() const { return m_invoice; }
    // The investment the line went into, when it is known.
    QKInvestmentItem *investment() const { return m_investment; }

    QKStorageItem *storageItem() const { return m_storageItem; }
    void setStorageItem(QKStorageItem *item);

    // The line's price as the price editor edits it (at the invoice's base date).
    QKPrice price() const;
    // Takes over an edited price: the held amount becomes the unit price, of that type, at
    // the price's VAT rate.
    void setPrice(const QKPrice &price);

    const QKLineAmounts &amounts() const;
    // The amounts at the given base date and payer setting (what amounts() looks up itself).
    const QKLineAmounts &amounts(const QDate &baseDate, bool paysVAT) const;
    QKDecimal VATExclusive() const override { return amounts().VATExclusive; }
    QKDecimal VAT() const override { return amounts().VAT; }
    QKDecimal VATInclusive() const override { return amounts().VATInclusive; }
    // The line total a storage item's selling price is proposed from.
    QKDecimal lineTotal() const { return amounts().VATInclusive; }
    bool shouldPrintUnitCountColumn() const override { return m_unitCount != QKDecimal(1); }

    // The base date and payer setting the amounts are computed at.
    QDate baseDate() const;

signals:
    void textChanged();
    void unitCountChanged();
    void unitPriceChanged();
    void unitPriceTypeChanged();
    void VATPercentageChanged();
    void indexChanged();
    void isInvestmentChanged();
    void excludeFromVATSummaryChanged();
    void saleChanged();
    void invoiceChanged();
    void investmentChanged();
    void storageItemChanged();
    void amountsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class QKInvoice;

    // Recomputed at the next read; the invoice's totals follow.
    void invalidateAmounts();
    void observeSale() const;
    bool paysVAT() const;
    void userEdited();

    // Brings the fields amounts() reads into the cache ahead of the read: an invoice asks all
    // its lines at once, and their first touch, not the arithmetic, is what a list waits for.
    void prefetchAmounts() const;

    QString m_text;
    qint32 m_index = 0;
    bool m_isInvestment = false;
    bool m_excludeFromVATSummary = false;
    QKInvoice *m_invoice = nullptr;
    QKInvestmentItem *m_investment = nullptr;
    QKStorageItem *m_storageItem = nullptr;
    mutable QMetaObject::Connection m_saleConnection;
    mutable QMetaObject::Connection m_saleDestroyedConnection;

    // Everything amounts() reads and writes, next to each other (a few cache lines per line).
    // Compared by address only; cleared when the sale is destroyed.
    mutable const QKSale *m_observedSale = nullptr;
    QKSale *m_sale = nullptr;
    qint16 m_unitPriceType = 0;
    QKDecimal m_unitCount = QKDecimal(1);
    QKDecimal m_unitPrice;
    QKDecimal m_VATPercentage;
    mutable QKLineAmountsCache m_amounts;
};
