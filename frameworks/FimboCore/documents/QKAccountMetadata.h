#pragma once

#include "FimboCore/documents/QKAccountSynchronizationType.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QJsonObject>
#include <QString>

// The small file inside an account folder that names the account's stable document identifier
// (what synchronisation knows the account by, whatever its folder is called) and its
// synchronisation type. The password never goes here: it lives, hashed, in the account itself.
class QKAccountMetadata
{
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        MissingError = 1,
        UnreadableError = 2,
        InvalidError = 3,
        WriteError = 4,
    };

    // "Account.json" inside the account folder.
    static QString filePathInFolder(const QString &folderPath);

    // Fresh metadata with a new random identifier.
    static QKAccountMetadata makeNew(QKAccountSynchronizationType type = QKAccountSynchronizationType::None);

    // MissingError when the folder has no metadata file; UnreadableError or InvalidError when it
    // has one that cannot be used (it is then left as it is, so no identifier is ever replaced).
    static QKResult<QKAccountMetadata> read(const QString &folderPath);

    // Replaces the file atomically: a failed write leaves the earlier file intact.
    QKError write(const QString &folderPath) const;

    const QString &documentIdentifier() const { return m_documentIdentifier; }
    QKAccountSynchronizationType synchronizationType() const { return m_synchronizationType; }
    void setSynchronizationType(QKAccountSynchronizationType type) { m_synchronizationType = type; }

private:
    QString m_documentIdentifier;
    QKAccountSynchronizationType m_synchronizationType = QKAccountSynchronizationType::None;
    // Keys written by a later version are kept on rewrite.
    QJsonObject m_otherKeys;
};
