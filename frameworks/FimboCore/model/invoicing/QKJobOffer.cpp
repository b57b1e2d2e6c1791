/*
 * Stores a job offer as a managed object and answers the print code's questions about it.
 * describeEntity ties stored keys to members, and the setters hand the same keys to setAttribute
 * or setToOne, so a key has to be spelled alike in both places. valueDidChange receives such a key
 * and turns it into the title or subtitle signal. Currency and custom field values go with the
 * offer when it is deleted.
 */
#include "FimboCore/model/invoicing/QKJobOffer.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKToday.h"

QKJobOffer::QKJobOffer(QKManagedObjectContext *context)
    : QKYearBasedObject(context)
    , m_itemID(QStringLiteral(""))
    , m_initialDate(QKToday::date())
{ }

QKJobOffer::QKJobOffer(QKAccount *account)
    : QKJobOffer(account->managedObjectContext())
{
    // Runs here and not in the context constructor, so building an offer from a context alone does
    // not include this step.
    awakeFromInsert();
}

void QKJobOffer::describeEntity(QKEntityDescription &entity)
{
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &QKJobOffer::m_itemID);
    entity.attribute("text", &QKJobOffer::m_text).setOptional();
    entity.attribute("initialDate", &QKJobOffer::m_initialDate);
    entity.attribute("preliminaryPrice", &QKJobOffer::m_preliminaryPrice)
        .setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.toOne("contact", &QKJobOffer::m_contact);
    entity.toOne("currency", &QKJobOffer::m_currency).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("invoice", &QKJobOffer::m_invoice);
    entity.toOne("jobOffersContainer", &QKJobOffer::m_container).setInverse("jobOffers");
    entity.toMany("customFieldValues", &QKJobOffer::m_customFieldValues)
        .setInverse("jobOffer")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text"), QStringLiteral("contact.name")});
}

void QKJobOffer::setItemID(const QString &itemID)
{
    // A null string is stored as an empty one, because itemID is not declared optional, unlike
    // text.
    setAttribute(m_itemID, itemID.isNull() ? QStringLiteral("") : itemID, "itemID");
}

QString QKJobOffer::subtitle() const
{
    // A contact wins even when its name is empty; the text stands in only when there is no
    // contact.
    return m_contact ? m_contact->name() : m_text;
}

QKObject *QKJobOffer::copy(bool forDuplication) const
{
    auto *duplicate = static_cast<QKJobOffer *>(QKObject::copy(forDuplication));
    // A duplicated offer has not been invoiced yet.
    if (duplicate && forDuplication)
        duplicate->setInvoice(nullptr);
    return duplicate;
}

void QKJobOffer::setContact(QKContact *contact)
{
    setToOne("contact", contact);
}

void QKJobOffer::setInvoice(QKSentInvoice *invoice)
{
    setToOne("invoice", invoice);
}

void QKJobOffer::setCurrency(QKCurrency *currency)
{
    QKCurrency *previous = m_currency;
    // Setting the same currency again must stop here, or the deletion below would remove the
    // currency still in use.
    if (previous == currency)
        return;
    // The new currency is linked before the old one is deleted, so the offer does not point at a
    // deleted object.
    setToOne("currency", currency);
    if (previous && managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(previous));
}

void QKJobOffer::valueDidChange(const QByteArray &key)
{
    if (key == "itemID")
        emit titleChanged();
    else if (key == "contact" || key == "text")
        emit subtitleChanged();
}

void QKJobOffer::updateCustomFieldValues()
{
    QKCustomFieldValue::updateValues(
        account(), m_customFieldValues, [this](QKCustomFieldValue *value) { value->setJobOffer(this); });
}

namespace {

using Field = QKPrintableDocumentField;
using Values = QKPrintableFieldValues;

} // namespace

QVariant QKJobOffer::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    switch (field) {
    case Field::Title:
        return QKPrintLocalized("Job Offer %@", Values::language(context), itemID());
    case Field::Number:
        return Values::text(itemID());
    case Field::DateOfIssue:
        return Values::day(initialDate());
    case Field::Text:
        return Values::text(text());
    // An offer has one price, so both fields print it: a preliminary price of 500 gives 500 for
    // the total and for the amount to pay.
    case Field::TotalVATInclusive:
    case Field::AmountToPay:
        return Values::amount(preliminaryPrice());
    case Field::Currency:
    case Field::ExchangeRate:
        return Values::currencyValue(currency(), account(), field);
    default:
        // Fields without a case of their own are looked up from the contact and the account.
        return Values::partyOrAccountValue(contact(), account(), field);
    }
}
