#pragma once

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKDocumentTotalsCache.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/printing/model/QKPrintableYearBasedObject.h"
#include "FimboCore/receipts/QKDocumentWithMobileReceipt.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class QKAccount;
class QKCashflowSubtype;
class QKCashier;
class QKCashierDocumentItem;
class QKDocumentType;
class QKCustomFieldValue;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKCustomFieldValue.h")
Q_MOC_INCLUDE("FimboCore/model/account/QKCashier.h")
Q_MOC_INCLUDE("FimboCore/model/cash/QKCashierDocumentItem.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowSubtype.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKDocumentType.h")

// An income or expense receipt of the cash register. It is paid when written.
class QKCashierDocument : public QKYearBasedObject,
                          public QKEntityWithCustomFieldValues,
                          public QKEntityWithLocaleData,
                          public QKPrintableYearBasedObject,
                          public QKDocumentWithMobileReceipt
{
    Q_OBJECT
    Q_PROPERTY(QList<QKCustomFieldValue *> customFieldValues READ customFieldValues NOTIFY customFieldValuesChanged)
    Q_PROPERTY(QString documentNumber READ documentNumber WRITE setDocumentNumber NOTIFY documentNumberChanged)
    Q_PROPERTY(QString referent READ referent WRITE setReferent NOTIFY referentChanged)
    Q_PROPERTY(QString dic READ dic WRITE setDic NOTIFY dicChanged)
    Q_PROPERTY(QString operation READ operation WRITE setOperation NOTIFY operationChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(
        int cashierDocumentType READ cashierDocumentType WRITE setCashierDocumentType NOTIFY cashierDocumentTypeChanged)
    Q_PROPERTY(QKDocumentType *documentType READ documentType WRITE setDocumentType NOTIFY documentTypeChanged)
    Q_PROPERTY(QKCashflowSubtype *subtype READ subtype WRITE setSubtype NOTIFY subtypeChanged)
    Q_PROPERTY(QList<QKCashierDocumentItem *> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QByteArray localeSpecificDataRepresentation READ localeSpecificDataRepresentation NOTIFY
            localeSpecificDataChanged)
    Q_PROPERTY(QKCashier *incomeCashier READ incomeCashier NOTIFY incomeCashierChanged)
    Q_PROPERTY(QKCashier *expenseCashier READ expenseCashier NOTIFY expenseCashierChanged)
    Q_PROPERTY(bool isExpense READ isExpense NOTIFY cashierDocumentTypeChanged STORED false)
    Q_PROPERTY(QKDecimal total READ total NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VAT READ VAT NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal VATInclusive READ total NOTIFY totalsChanged STORED false)
    Q_PROPERTY(QKDecimal roundingDifference READ roundingDifference NOTIFY totalsChanged STORED false)

public:
    explicit QKCashierDocument(QKManagedObjectContext *context);
    // A new income document dated today, in no list yet.
    explicit QKCashierDocument(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override;
    QString subtitle() const override;
    int state() const override;
    QKObject *copy(bool forDuplication = false) const override;

    // Only income documents are registered in EET.
    QKError validateForEET() const override;
    std::optional<QKCzechLocaleSpecificData> czechLocaleSpecificData() const override;
    void setLocaleSpecificData(const QKCzechLocaleSpecificData &data) override;
    QByteArray localeSpecificDataRepresentation() const { return m_localeSpecificData; }

    QString documentNumber() const { return m_documentNumber; }
    void setDocumentNumber(const QString &v) { setAttribute(m_documentNumber, v, "documentNumber"); }
    // The name of the other party.
    QString referent() const { return m_referent; }
    void setReferent(const QString &v) { setAttribute(m_referent, v, "referent"); }
    QString dic() const { return m_dic; }
    void setDic(const QString &v) { setAttribute(m_dic, v, "dic"); }
    QString operation() const { return m_operation; }
    void setOperation(const QString &v) { setAttribute(m_operation, v, "operation"); }
    QDate date() const { return m_date; }
    // Also moves the document to the year of the date.
    void setDate(const QDate &v);
    // 0 income, any other value expense.
    int cashierDocumentType() const { return m_cashierDocumentType; }
    void setCashierDocumentType(int v) { setAttribute(m_cashierDocumentType, qint16(v), "cashierDocumentType"); }
    bool isExpense() const { return m_cashierDocumentType != 0; }

    QKDocumentType *documentType() const { return m_documentType; }
    void setDocumentType(QKDocumentType *type);
    QKCashflowSubtype *subtype() const { return m_subtype; }
    void setSubtype(QKCashflowSubtype *subtype);

    QList<QKCashierDocumentItem *> items() const { return m_items; }
    void addCashierDocumentItem(QKCashierDocumentItem *item);
    // Removes and deletes the line.
    void removeCashierDocumentItem(QKCashierDocumentItem *item);

    QKCashier *incomeCashier() const { return m_incomeCashier; }
    QKCashier *expenseCashier() const { return m_expenseCashier; }

    // The sums over the lines (each a VAT-inclusive price split at the document's date) with
    // the VAT summary per rate, and the amount paid rounded by the account's rounding setting.
    const QKDocumentTotals &totals() const;
    // The amount paid: the lines' sum rounded by the account's setting (whole crowns by
    // default), 0 without lines. The rounding is not taxed: it stays outside the VAT base, and
    // VATExclusive + VAT + roundingDifference == total.
    QKDecimal total() const;
    QKDecimal roundingDifference() const { return totals().roundingDifference; }
    QKDecimal VATExclusive() const { return totals().VATExclusive; }
    QKDecimal VAT() const { return totals().VAT; }
    QKRoundingRule roundedSumRule() const;

    QList<QKCustomFieldValue *> customFieldValues() const override { return m_customFieldValues; }
    void updateCustomFieldValues() override;

    // Printing (type 3, with its lines).
    int year() const override { return QKYearBasedObject::year(); }
    QString title() const override { return QKYearBasedObject::title(); }
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override;
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override
    {
        return {QKPrintTemplateType::CashierDocument};
    }

    QByteArray mobileReceiptData(int lineWidth, QKReceiptEncoding encoding) const override;

signals:
    void customFieldValuesChanged();
    void documentNumberChanged();
    void referentChanged();
    void dicChanged();
    void operationChanged();
    void dateChanged();
    void cashierDocumentTypeChanged();
    void documentTypeChanged();
    void subtypeChanged();
    void itemsChanged();
    void incomeCashierChanged();
    void expenseCashierChanged();
    void totalsChanged();
    void localeSpecificDataChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QList<QKCustomFieldValue *> m_customFieldValues;
    friend class QKCashierDocumentItem;
    void itemAmountsDidChange();

    QString m_itemID;
    QString m_documentNumber;
    QString m_referent;
    QString m_dic;
    QString m_operation;
    QDate m_date;
    qint16 m_cashierDocumentType = 0;
    QKDocumentType *m_documentType = nullptr;
    QKCashflowSubtype *m_subtype = nullptr;
    QList<QKCashierDocumentItem *> m_items;
    QKCashier *m_incomeCashier = nullptr;
    QKCashier *m_expenseCashier = nullptr;
    QByteArray m_localeSpecificData;

    mutable QKDocumentTotalsCache m_totalsCache;
    // The amount paid, kept apart from the totals: a balance over thousands of receipts needs
    // only this, and the VAT split is most of a document's arithmetic.
    mutable QKDecimal m_total;
    mutable QKRoundingRule m_totalRule;
    mutable bool m_totalValid = false;
};
