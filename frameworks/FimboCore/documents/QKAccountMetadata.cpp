/*
 * Loads and stores the JSON file that gives an account folder its identifier and synchronization
 * type. Reading goes from cheap checks to costly ones (presence, opening, size, JSON, fields), and
 * the first check that fails decides the error code. The fields understood here move into members
 * and whatever else the object held is carried along, so that writing can merge the two again.
 * Nothing reaches the disk until write() is called.
 */
#include "FimboCore/documents/QKAccountMetadata.h"

#include "QKCore/Localized.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QUuid>

const QString QKAccountMetadata::ErrorDomain = QStringLiteral("QKAccountMetadataErrorDomain");

namespace {

const QString VersionKey = QStringLiteral("version");
const QString DocumentIdentifierKey = QStringLiteral("documentIdentifier");
const QString SynchronizationTypeKey = QStringLiteral("synchronizationType");
constexpr int CurrentVersion = 1;
// Far beyond any real metadata; a bigger file is not ours.
constexpr qint64 MaximumFileSize = 64 * 1024;

QKError metadataError(QKAccountMetadata::ErrorCode code, const QString &path, const QString &reason)
{
    return QKError(QKAccountMetadata::ErrorDomain, code,
        Localized("The account information in “%@” cannot be used.", path), reason);
}

} // namespace

QString QKAccountMetadata::filePathInFolder(const QString &folderPath)
{
    return folderPath + QStringLiteral("/Account.json");
}

QKAccountMetadata QKAccountMetadata::makeNew(QKAccountSynchronizationType type)
{
    QKAccountMetadata metadata;
    // A random UUID in its 36-character form without braces.
    metadata.m_documentIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    metadata.m_synchronizationType = type;
    return metadata;
}

QKResult<QKAccountMetadata> QKAccountMetadata::read(const QString &folderPath)
{
    const QString path = filePathInFolder(folderPath);
    QFile file(path);
    // Tested before open(), which would report an absent file as UnreadableError.
    // QKAccountPromise::reloadMetadata() creates new metadata on MissingError alone, so the two
    // cases must stay apart.
    if (!QFileInfo(path).isFile())
        return metadataError(MissingError, path, Localized("The file does not exist."));
    if (!file.open(QIODevice::ReadOnly))
        return metadataError(UnreadableError, path, file.errorString());
    // Checked before readAll() so that an oversized file is never loaded; exactly 65536 bytes
    // still pass.
    if (file.size() > MaximumFileSize)
        return metadataError(InvalidError, path, Localized("The file is too large."));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return metadataError(InvalidError, path, parseError.errorString());

    QJsonObject object = document.object();
    // toString() gives an empty text for an absent key and for a value that is not a string, so
    // both are refused below.
    const QString identifier = object.value(DocumentIdentifierKey).toString();
    if (identifier.isEmpty())
        return metadataError(InvalidError, path, Localized("The document identifier is missing."));
    const QJsonValue typeValue = object.value(SynchronizationTypeKey);
    // toInt(-1) yields -1 for a number that is not whole, such as 1.5, and no type has that raw
    // value. An absent key is not a double and ends as nullopt too.
    const auto type
        = typeValue.isDouble() ? QKAccountSynchronizationTypeFromRawValue(typeValue.toInt(-1)) : std::nullopt;
    if (!type)
        return metadataError(InvalidError, path, Localized("The synchronization type is not valid."));

    QKAccountMetadata metadata;
    metadata.m_documentIdentifier = identifier;
    metadata.m_synchronizationType = *type;
    // Only unknown keys may stay: an object with the three known keys and "color" leaves just
    // "color" in m_otherKeys.
    object.remove(DocumentIdentifierKey);
    object.remove(SynchronizationTypeKey);
    object.remove(VersionKey);
    metadata.m_otherKeys = object;
    return metadata;
}

QKError QKAccountMetadata::write(const QString &folderPath) const
{
    // Starts from the preserved keys; the inserts come afterwards so that the current values win.
    QJsonObject object = m_otherKeys;
    object.insert(VersionKey, CurrentVersion);
    object.insert(DocumentIdentifierKey, m_documentIdentifier);
    object.insert(SynchronizationTypeKey, int(m_synchronizationType));

    const QString path = filePathInFolder(folderPath);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QKError(
            ErrorDomain, WriteError, Localized("The account information could not be saved."), file.errorString());
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the old file in place.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return QKError(
            ErrorDomain, WriteError, Localized("The account information could not be saved."), file.errorString());
    return QKError();
}
