#pragma once

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QKAccount;
class QKManagedObjectModel;
class QKObject;

// A single-item file ("fbq"): one entity's dictionary representation as a property list. The
// file does not say what kind of entity it holds; the reader names the kind it expects.
// Everything is checked before anything is made, so a file that fails inserts nothing.
class QKSingleItemFile
{
public:
    enum ErrorCode {
        NotAnItemFile = 1, // not a property list with a dictionary at its root
        InvalidItem = 2, // a dictionary that does not describe an item of the expected kind
    };
    static QString errorDomain() { return QStringLiteral("QKSingleItemFileErrorDomain"); }
    // Far above any real item (an invoice of a thousand lines is some hundred kilobytes).
    static constexpr qint64 MaximumSize = 16 * 1024 * 1024;

    // The dictionary `bytes` hold, checked as an item of `entityName`: every attribute and
    // relationship key of its type and domain, the required keys present, a non-blank
    // identifier. Makes nothing; the error names the key and the fault.
    static QKResult<QVariantMap> read(
        const QByteArray &bytes, const QKManagedObjectModel *model, const QString &entityName);
    // As read, then a new entity of that kind in the account's context, references matched.
    static QKResult<QKObject *> readEntity(const QByteArray &bytes, QKAccount *account, const QString &entityName);
    static QKResult<QByteArray> write(const QKObject *entity);
};
