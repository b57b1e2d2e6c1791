#pragma once

#include "QKCore/QKError.h"

#include <QStringList>
#include <QUrl>

#include <functional>

class QKAccount;

// The base of the importers that bring a legacy account's data into an open account. The
// account document offers the files `requiredFileNameExtensions` allows, makes an importer
// and runs importDataFromURL on the chosen file. An importer asks the user nothing: what it
// needs to know comes with the URL, and its steps go to the progress handler.
class QKAccountImporter
{
public:
    static const QString ErrorDomain; // "QKAccountImporterErrorDomain"
    enum ErrorCode {
        Failed = 0,
        // The user stopped the import (through the progress handler or a question before it).
        Cancelled = 1,
    };
    // Whether `error` is a cancellation rather than a failure to show.
    static bool isCancellation(const QKError &error);

    QKAccountImporter() = default;
    virtual ~QKAccountImporter();
    QKAccountImporter(const QKAccountImporter &) = delete;
    QKAccountImporter &operator=(const QKAccountImporter &) = delete;

    // The file-name extensions the open panel allows; none lets it accept any file.
    virtual QStringList requiredFileNameExtensions() const;

    // Imports the data of `url` into `account`'s context: a null error when it succeeded, else
    // the error to show.
    [[nodiscard]] virtual QKError importDataFromURL(const QUrl &url, QKAccount *account) = 0;

    // Told of each step (done of total) before it runs; answering false cancels the import
    // before the account is touched. Importers that take one step report nothing.
    using ProgressHandler = std::function<bool(int done, int total)>;
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

protected:
    // False when the handler asks to stop.
    bool reportProgress(int done, int total) const;

    // An error of ErrorDomain, code 0: what failed as its description (the alert's message),
    // why as its failure reason, and what to do about it as its recovery suggestion.
    static QKError importerError(const QString &description, const QString &failureReason = QString(),
        const QString &recoverySuggestion = QString(), const QKError &underlyingError = QKError());
    // "User cancelled.", code Cancelled.
    static QKError userCancelledError();

private:
    ProgressHandler m_progress;
};
