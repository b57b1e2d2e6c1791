#pragma once

#include "QKCore/QKError.h"

#include <QStringList>
#include <QUrl>

class QKAccount;

// The base of the importers that bring a legacy account's data into an open account. The
// account document offers the files `requiredFileNameExtensions` allows, makes an importer
// and runs importDataFromURL on the chosen file.
class QKAccountImporter
{
public:
    static const QString ErrorDomain; // "QKAccountImporterErrorDomain"; every failure has code 0

    QKAccountImporter() = default;
    virtual ~QKAccountImporter();
    QKAccountImporter(const QKAccountImporter &) = delete;
    QKAccountImporter &operator=(const QKAccountImporter &) = delete;

    // The file-name extensions the open panel allows; none lets it accept any file.
    virtual QStringList requiredFileNameExtensions() const;

    // Imports the data of `url` into `account`'s context: a null error when it succeeded, else
    // the error to show.
    [[nodiscard]] virtual QKError importDataFromURL(const QUrl &url, QKAccount *account) = 0;

protected:
    // An error of ErrorDomain, code 0: what failed as its description (the alert's message),
    // why as its failure reason, and what to do about it as its recovery suggestion.
    static QKError importerError(const QString &description, const QString &failureReason = QString(),
        const QString &recoverySuggestion = QString(), const QKError &underlyingError = QKError());
    // "User cancelled."
    static QKError userCancelledError();
};
