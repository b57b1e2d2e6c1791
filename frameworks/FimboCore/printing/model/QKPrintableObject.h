#pragma once

#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"

#include <QList>
#include <QString>
#include <QVariant>

class QKAccount;
class QKPrintSetup;
class QKPrintedObjectItem;

// What a print setup can print: a document (invoices, advance bills, job offers, cash
// documents), a container printed as an overview (storage, invoices), a car's journey log, or
// the account for its overviews. Entities adopt it beside QKObject.
class QKPrintableObject
{
public:
    virtual ~QKPrintableObject() = default;

    virtual QString itemID() const = 0;
    virtual QKAccount *account() const = 0;
    // The value of a document field (see QKPrintableDocumentField for each field's type), or
    // an invalid QVariant when the object has none. `context` is the print being made, or none.
    virtual QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const = 0;
    // The rows of the document's table, in order; none for an object without lines.
    virtual QList<const QKPrintedObjectItem *> printedItems() const = 0;
    // The template types the object prints with, in the order a print sheet offers them; none
    // when it cannot be printed as it is (a received invoice not paid in cash).
    virtual QList<QKPrintTemplateType> allowedPrintTemplateTypes() const = 0;
};
