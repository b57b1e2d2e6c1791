#pragma once

#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"
#include "QKCore/QKError.h"

#include <QString>

#include <optional>

// A document that carries Czech locale-specific data (its EET registration): sent invoices and
// cash documents. Adopted beside QKObject.
class QKEntityWithLocaleData
{
public:
    // "FimboErrorDomain", code 0: the document cannot be sent to EET.
    static QString eetErrorDomain() { return QStringLiteral("FimboErrorDomain"); }

    virtual ~QKEntityWithLocaleData() = default;

    // Nothing when the document can be registered in EET, else why not.
    virtual QKError validateForEET() const = 0;
    // The document's data, or none when it has none yet.
    virtual std::optional<QKCzechLocaleSpecificData> czechLocaleSpecificData() const = 0;
    // The document's data, empty data when it has none.
    QKCzechLocaleSpecificData czechLocaleSpecificDataCreatedIfNeeded() const
    {
        return czechLocaleSpecificData().value_or(QKCzechLocaleSpecificData());
    }
    // Stores `data` with the document (a change of the context, saved with it).
    virtual void setLocaleSpecificData(const QKCzechLocaleSpecificData &data) = 0;
};
