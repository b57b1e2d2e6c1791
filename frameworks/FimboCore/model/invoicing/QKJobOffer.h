/*
 * Declares the job offer as one stored object that also serves the contact, currency, custom field
 * and printing interfaces, so shared code can handle it through any of them. Plain values are
 * written inline through setAttribute under their stored key. Setters with extra work, such as
 * replacing the owned currency, are in the .cpp. The properties expose the same getters and
 * setters to Qt, each with a change signal.
 */
#pragma once

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/model/invoicing/QKEntityWithContact.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "FimboCore/model/invoicing/QKObjectWithCurrency.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKContact;
class QKCurrency;
class QKCustomFieldValue;
class QKEntityDescription;
class QKJobOffers;
class QKSentInvoice;

// The properties below hold pointers to classes that are only forward declared here; these lines
// make the moc output include the full types.
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKCustomFieldValue.h")
Q_MOC_INCLUDE("FimboCore/model/account/QKJobOffers.h")
Q_MOC_INCLUDE("FimboCore/model/contacts/QKContact.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKCurrency.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKSentInvoice.h")

// An offer made to a customer before the work; an invoice can be made from it later.
class QKJobOffer : public QKYearBasedObject,
                   public QKEntityWithCustomFieldValues,
                   public QKEntityWithContact,
                   public QKObjectWithCurrency,
                   public QKPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKCustomFieldValue *> customFieldValues READ customFieldValues NOTIFY customFieldValuesChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QDate initialDate READ initialDate WRITE setInitialDate NOTIFY initialDateChanged)
    Q_PROPERTY(
        QKDecimal preliminaryPrice READ preliminaryPrice WRITE setPreliminaryPrice NOTIFY preliminaryPriceChanged)
    Q_PROPERTY(QKContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(QKCurrency *currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QKSentInvoice *invoice READ invoice WRITE setInvoice NOTIFY invoiceChanged)
    Q_PROPERTY(QKJobOffers *jobOffersContainer READ jobOffersContainer NOTIFY jobOffersContainerChanged)

public:
    // Sets today's date and an empty number, but does not call awakeFromInsert as the account
    // constructor does.
    explicit QKJobOffer(QKManagedObjectContext *context);
    // A new offer dated today, in no list yet.
    explicit QKJobOffer(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    // A null string is stored as an empty one.
    void setItemID(const QString &itemID) override;
    // The contact's name, or the offer's text when there is no contact.
    QString subtitle() const override;
    // With forDuplication the copy loses its link to the invoice; without it, the link stays as
    // the base copy left it.
    QKObject *copy(bool forDuplication = false) const override;

    QString text() const { return m_text; }
    // The key must match the one in describeEntity; valueDidChange also compares it to refresh the
    // subtitle.
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QDate initialDate() const { return m_initialDate; }
    void setInitialDate(const QDate &v) { setAttribute(m_initialDate, v, "initialDate"); }
    QKDecimal preliminaryPrice() const { return m_preliminaryPrice; }
    void setPreliminaryPrice(const QKDecimal &v) { setAttribute(m_preliminaryPrice, v, "preliminaryPrice"); }
    // The qualified call picks QKObject's account; an unqualified one would call this method again
    // without end.
    QKAccount *account() const override { return QKObject::account(); }
    QKContact *contact() const override { return m_contact; }
    void setContact(QKContact *contact) override;
    QKCurrency *currency() const override { return m_currency; }
    // The offer owns its currency: a replaced one is deleted.
    void setCurrency(QKCurrency *currency) override;
    // The invoice made from the offer.
    QKSentInvoice *invoice() const { return m_invoice; }
    // Null removes the link, as copy does for a duplicate.
    void setInvoice(QKSentInvoice *invoice);

    // Has no setter here: the link is the inverse of the container's jobOffers.
    QKJobOffers *jobOffersContainer() const { return m_container; }

    QList<QKCustomFieldValue *> customFieldValues() const override { return m_customFieldValues; }
    void updateCustomFieldValues() override;

    // Printing (type 4): the offer's text and preliminary price; it has no lines.
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override { return {}; }
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override { return {QKPrintTemplateType::JobOffer}; }

signals:
    void customFieldValuesChanged();
    void textChanged();
    void initialDateChanged();
    void preliminaryPriceChanged();
    void contactChanged();
    void currencyChanged();
    void invoiceChanged();
    void jobOffersContainerChanged();

protected:
    // Maps itemID to titleChanged, and contact or text to subtitleChanged.
    void valueDidChange(const QByteArray &key) override;

private:
    QList<QKCustomFieldValue *> m_customFieldValues;
    QString m_itemID;
    QString m_text;
    QDate m_initialDate;
    QKDecimal m_preliminaryPrice;
    // Not owned: unlike the currency and the custom field values, it has no cascade rule.
    QKContact *m_contact = nullptr;
    QKCurrency *m_currency = nullptr;
    QKSentInvoice *m_invoice = nullptr;
    QKJobOffers *m_container = nullptr;
};
