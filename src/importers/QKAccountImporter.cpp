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
    if (!recoverySuggestion.isEmpty())
        userInfo.insert(QStringLiteral("NSLocalizedRecoverySuggestion"), recoverySuggestion);
    return QKError(ErrorDomain, 0, description, failureReason, underlyingError, userInfo);
}

QKError QKAccountImporter::userCancelledError()
{
    return importerError(Localized("User cancelled."));
}
