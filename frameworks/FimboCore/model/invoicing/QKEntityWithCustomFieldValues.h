#pragma once

#include <QList>

class QKCustomFieldValue;

// A document that gives values to the account's custom fields: invoices, job offers and cash
// documents. Adopted beside QKObject.
class QKEntityWithCustomFieldValues
{
public:
    virtual ~QKEntityWithCustomFieldValues() = default;

    virtual QList<QKCustomFieldValue *> customFieldValues() const = 0;
    // One value per custom field of the account (see QKCustomFieldValue::updateValues).
    virtual void updateCustomFieldValues() = 0;
};
