/*
 * Turns a folder URL into an account's name, path and metadata without opening the account. The
 * constructor fixes the cleaned URL and the name, then loads the metadata through the same reload
 * that later callers use.
 */
#include "FimboCore/documents/QKAccountPromise.h"

#include "FimboCore/documents/QKAccountMetadata.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "QKCore/QKLog.h"

#include <QDir>
#include <QFileInfo>

// The name is computed from m_url, so m_url must stay declared before m_name. Cleaning drops a
// trailing slash, which would otherwise make the file name empty.
QKAccountPromise::QKAccountPromise(const QUrl &URL, QObject *parent)
    : QObject(parent)
    , m_url(QUrl::fromLocalFile(QDir::cleanPath(URL.toLocalFile())))
    , m_name(accountNameForPath(m_url.toLocalFile()))
{
    if (m_name.isEmpty())
        m_name = QFileInfo(m_url.toLocalFile()).completeBaseName();
    reloadMetadata();
}

QKAccountPromisePtr QKAccountPromise::create(const QUrl &URL)
{
    return QKAccountPromisePtr::create(URL);
}

bool QKAccountPromise::exists() const
{
    return QFileInfo(path()).isDir();
}

QString QKAccountPromise::accountNameForPath(const QString &path)
{
    const QString fileName = QFileInfo(QDir::cleanPath(path)).fileName();
    const QString suffix = QLatin1Char('.') + QKAccountFilePathExtension;
    // The second test refuses a folder named only by the extension, which would leave an empty
    // name.
    if (!fileName.endsWith(suffix) || fileName.size() == suffix.size())
        return QString();
    return fileName.chopped(suffix.size());
}

void QKAccountPromise::reloadMetadata()
{
    const QString folder = path();
    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(folder);
    if (!metadata.ok() && metadata.error().code() == QKAccountMetadata::MissingError && exists()) {
        QKAccountMetadata fresh = QKAccountMetadata::makeNew();
        const QKError error = fresh.write(folder);
        // When writing fails, the fresh identifier is dropped and the promise keeps none, since an
        // unsaved one would differ at the next reload.
        if (error)
            QK_LOG(
                QStringLiteral("Cannot give account folder %1 its metadata: %2").arg(folder, error.debugDescription()));
        else
            metadata = fresh;
    }

    QString identifier;
    auto type = QKAccountSynchronizationType::None;
    if (metadata.ok()) {
        identifier = metadata->documentIdentifier();
        type = metadata->synchronizationType();
    } else if (exists()) {
        QK_LOG(QStringLiteral("Account folder %1: %2").arg(folder, metadata.error().debugDescription()));
    }
    // Both members are set before the signal, so listeners see a matching pair; an unchanged
    // reload stays silent.
    if (identifier == m_documentIdentifier && type == m_synchronizationType)
        return;
    m_documentIdentifier = identifier;
    m_synchronizationType = type;
    emit metadataChanged();
}
