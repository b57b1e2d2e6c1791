/*
 * Builds the errors importers return, in one domain where the code alone separates a failure from
 * a cancellation, and passes progress to an optional handler whose answer decides whether the
 * import goes on.
 */
#include "importers/QKAccountImporter.h"

#include "QKCore/Localized.h"

const QString QKAccountImporter::ErrorDomain = QStringLiteral("QKAccountImporterErrorDomain");

QKAccountImporter::~QKAccountImporter() = default;

QStringList QKAccountImporter::requiredFileNameExtensions() const
{
    return {};
}

QKError QKAccountImporter::importerError(const QString &description, const QString &failureReason,
    const QString &recoverySuggestion, const QKError &underlyingError)
{
    QVariantMap userInfo;
    // An error without a suggestion gets no such key at all, rather than one with an empty text.
    if (!recoverySuggestion.isEmpty())
        userInfo.insert(QStringLiteral("NSLocalizedRecoverySuggestion"), recoverySuggestion);
    return QKError(ErrorDomain, Failed, description, failureReason, underlyingError, userInfo);
}

QKError QKAccountImporter::userCancelledError()
{
    return QKError(ErrorDomain, Cancelled, Localized("User cancelled."));
}

bool QKAccountImporter::isCancellation(const QKError &error)
{
    return error && error.domain() == ErrorDomain && error.code() == Cancelled;
}

bool QKAccountImporter::reportProgress(int done, int total) const
{
    // With no handler set nobody can stop the import, so the answer is true.
    return !m_progress || m_progress(done, total);
}
