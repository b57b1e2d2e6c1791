/*
 * Holds the text a document gives for one custom field and links it to that document through one
 * of three to-one relations. The updateValues template drives the private helpers: accountFields
 * gives the wanted fields, deleteValue drops values whose field is gone, and newValue makes the
 * missing ones, which the caller's functor then attaches.
 */
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

QKCustomFieldValue::QKCustomFieldValue(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKCustomFieldValue::QKCustomFieldValue(QKAccount *account)
    : QKCustomFieldValue(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKCustomFieldValue::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("value", &QKCustomFieldValue::m_value).setOptional();
    // Unlike the owner links below, this one names no inverse.
    entity.toOne("field", &QKCustomFieldValue::m_field);
    entity.toOne("invoice", &QKCustomFieldValue::m_invoice).setInverse("customFieldValues");
    entity.toOne("jobOffer", &QKCustomFieldValue::m_jobOffer).setInverse("customFieldValues");
    entity.toOne("cashierDocument", &QKCustomFieldValue::m_cashierDocument).setInverse("customFieldValues");
}

void QKCustomFieldValue::setField(QKCustomField *field)
{
    setToOne("field", field);
}

QString QKCustomFieldValue::fieldName() const
{
    return m_field ? m_field->fieldName() : QString();
}

void QKCustomFieldValue::setInvoice(QKInvoice *invoice)
{
    setToOne("invoice", invoice);
}

void QKCustomFieldValue::setJobOffer(QKJobOffer *offer)
{
    setToOne("jobOffer", offer);
}

void QKCustomFieldValue::setCashierDocument(QKCashierDocument *document)
{
    setToOne("cashierDocument", document);
}

QList<QKCustomField *> QKCustomFieldValue::accountFields(QKAccount *account)
{
    FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    // Without an account or its preferences the list is empty, and updateValues then treats every
    // value it was given as one of a removed field.
    return preferences ? preferences->customFields() : QList<QKCustomField *>();
}

void QKCustomFieldValue::deleteValue(QKCustomFieldValue *value)
{
    if (value->managedObjectContext())
        QK_SOFT_CHECK(value->managedObjectContext()->deleteObject(value));
}

QKCustomFieldValue *QKCustomFieldValue::newValue(QKAccount *account, QKCustomField *field)
{
    // The result has no document yet, so the caller must attach it, as QKInvoice does with
    // setInvoice. The field's default value is taken over once, as the starting text; `field` must
    // not be null.
    auto *value = new QKCustomFieldValue(account);
    value->setField(field);
    value->setValue(field->defaultValue());
    return value;
}

void QKCustomFieldValue::valueDidChange(const QByteArray &key)
{
    // The value is the subtitle and the field's name the title, so each key has its own display
    // signal.
    if (key == "value")
        emit subtitleChanged();
    else if (key == "field")
        emit titleChanged();
}
