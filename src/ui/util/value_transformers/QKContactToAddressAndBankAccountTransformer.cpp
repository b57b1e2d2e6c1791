/*
 * Builds a multi-line text from a contact's address and bank details, giving an empty string when
 * the value holds no contact.
 */
#include "ui/util/value_transformers/QKContactToAddressAndBankAccountTransformer.h"

#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "ui/util/value_transformers/QKValueTransformerValues.h"

QVariant QKContactToAddressAndBankAccountTransformer::transformedValue(const QVariant &value) const
{
    // An object of another class casts to null as well.
    const auto *contact = qobject_cast<const QKContact *>(QKKeyValueCoding::objectFromValue(value));
    if (!contact)
        return QKValueTransformerValues::emptyString();
    // A null address is replaced so that the result is not a null string, which would read as
    // absent.
    QString text = contact->addressText().isNull() ? QKValueTransformerValues::emptyString() : contact->addressText();
    // Account "123" with bank "0800" appends an empty line and "123/0800".
    if (!contact->bankAccountNumber().isEmpty() && !contact->bankID().isEmpty())
        text += QStringLiteral("\n\n") + contact->bankAccountNumber() + QLatin1Char('/') + contact->bankID();
    return text;
}

void QKContactToAddressAndBankAccountTransformer::registerTransformer()
{
    registerTransformerClass<QKContactToAddressAndBankAccountTransformer>(
        QStringLiteral("QKContactToAddressAndBankAccountTransformer"));
}
