#pragma once

#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/receipts/QKDocumentWithMobileReceipt.h"
#include "QKCore/QKResult.h"

#include <QDate>
#include <QDomElement>
#include <QString>

class QKAccount;
class QKBankAccount;
class QKEntityDescription;
class QKInvoices;
class QKShipping;

Q_MOC_INCLUDE("FimboCore/model/account/QKInvoices.h")
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankAccount.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKShipping.h")

// An invoice the account issued.
class QKSentInvoice : public QKInvoice, public QKEntityWithLocaleData, public QKDocumentWithMobileReceipt
{
    Q_OBJECT
    Q_PROPERTY(
        QString deliveryNoteNumber READ deliveryNoteNumber WRITE setDeliveryNoteNumber NOTIFY deliveryNoteNumberChanged)
    Q_PROPERTY(QDate sentDate READ sentDate WRITE setSentDate NOTIFY sentDateChanged)
    Q_PROPERTY(QDate obligatoryInvoicingDate READ obligatoryInvoicingDate WRITE setObligatoryInvoicingDate NOTIFY
            obligatoryInvoicingDateChanged)
    Q_PROPERTY(QKBankAccount *bankAccount READ bankAccount WRITE setBankAccount NOTIFY bankAccountChanged)
    Q_PROPERTY(QKShipping *shippingType READ shippingType WRITE setShippingType NOTIFY shippingTypeChanged)
    Q_PROPERTY(QByteArray localeSpecificDataRepresentation READ localeSpecificDataRepresentation NOTIFY
            localeSpecificDataChanged)
    Q_PROPERTY(QKInvoices *sentInvoicesContainer READ sentInvoicesContainer NOTIFY sentInvoicesContainerChanged)

public:
    explicit QKSentInvoice(QKManagedObjectContext *context);
    // A new invoice sent today, in no list yet.
    explicit QKSentInvoice(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    // However it is made, a new invoice is sent today.
    void awakeFromInsert() override;

    int invoiceType() const override { return QKInvoiceTypeSent; }
    QDate primaryDate() const override { return m_sentDate; }

    QString deliveryNoteNumber() const { return m_deliveryNoteNumber; }
    void setDeliveryNoteNumber(const QString &v) { setAttribute(m_deliveryNoteNumber, v, "deliveryNoteNumber"); }
    QDate sentDate() const { return m_sentDate; }
    void setSentDate(const QDate &v) { setAttribute(m_sentDate, v, "sentDate"); }
    QDate obligatoryInvoicingDate() const { return m_obligatoryInvoicingDate; }
    void setObligatoryInvoicingDate(const QDate &v)
    {
        setAttribute(m_obligatoryInvoicingDate, v, "obligatoryInvoicingDate");
    }

    QKBankAccount *bankAccount() const { return m_bankAccount; }
    void setBankAccount(QKBankAccount *bankAccount);
    QKShipping *shippingType() const { return m_shippingType; }
    void setShippingType(QKShipping *shipping);

    QKInvoices *sentInvoicesContainer() const { return m_container; }

    QKObject *copy(bool forDuplication = false) const override;

    // Only invoices paid in cash are registered in EET.
    QKError validateForEET() const override;
    std::optional<QKCzechLocaleSpecificData> czechLocaleSpecificData() const override;
    void setLocaleSpecificData(const QKCzechLocaleSpecificData &data) override;
    QByteArray localeSpecificDataRepresentation() const { return m_localeSpecificData; }

    QByteArray mobileReceiptData(int lineWidth, QKReceiptEncoding encoding) const override;

    // From the sent date and the account's preferences: with `updateDates` the due date and the
    // date of taxable supply (calendar days after it), the obligatory invoicing date and the
    // year; always the variable symbol.
    void updateDatesAndVariableSymbolFromSentDate(bool updateDates);

    static QString variableSymbolWithFormat(
        const QString &format, const QString &invoiceID, const QDate &date, int year);

    static const QString EshopImportErrorDomain; // "QKEshopOrderImportErrorDomain"
    // One invoice from an <order> element of an e-shop's order export, in no list yet:
    //   <number> (required) the item ID, document and delivery-note number;
    //   <date> the sent date (yyyy-MM-dd, optionally with a time; today without one);
    //   <customer> with <company> or <name>, <street>, <zip>, <city>, <country>, <email>,
    //     <phone>, <ico>, <dic>: the contact of that name, or a new one in the address book;
    //   <payment> "cash" (or "hotově") for cash, anything else a bank transfer;
    //   <currency> and <exchange_rate> for another currency than the account's;
    //   <note> the text;
    //   <items> of <item> with <name>, <quantity> (1 without one), <price> (required),
    //     <vat> (the account's rate without one) and <price_type> "without_vat" (prices include
    //     VAT otherwise);
    //   <shipping> with <name>, <price> and <vat>: one more line.
    // Numbers use "." as the decimal separator. A fault gives the error and leaves the account
    // as it was.
    static QKResult<QKSentInvoice *> invoiceWithEshopRychleOrderXMLElement(
        QKAccount *account, const QDomElement &order);

signals:
    void deliveryNoteNumberChanged();
    void sentDateChanged();
    void obligatoryInvoicingDateChanged();
    void bankAccountChanged();
    void shippingTypeChanged();
    void sentInvoicesContainerChanged();
    void localeSpecificDataChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_deliveryNoteNumber;
    QDate m_sentDate;
    QDate m_obligatoryInvoicingDate;
    QKBankAccount *m_bankAccount = nullptr;
    QKShipping *m_shippingType = nullptr;
    QKInvoices *m_container = nullptr;
    QByteArray m_localeSpecificData;
};
