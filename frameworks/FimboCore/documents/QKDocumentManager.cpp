#include "FimboCore/documents/QKDocumentManager.h"

#include "FimboCore/documents/QKAccountMetadata.h"
#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManagerDelegate.h"
#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

const QString QKDocumentManager::ErrorDomain = QStringLiteral("QKDocumentManagerErrorDomain");

namespace {

// Names of our own in-progress and discarded items; hidden, so no scan takes them for accounts.
const QString TemporaryPrefix = QStringLiteral(".fimbo-");
// The longest file name the usual Linux file systems accept, in bytes.
constexpr int MaximumFileNameBytes = 255;

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString cleanPath(const QUrl &url)
{
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

QString parentPath(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QString temporaryPathBeside(const QString &path, const char *purpose)
{
    return parentPath(path) + QLatin1Char('/') + TemporaryPrefix + QLatin1String(purpose) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128);
}

bool itemExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Makes a rename durable: the new directory entry reaches the disk.
void syncFolder(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Renames `from` to `to`, never over an existing item. Returns the reason of a failure.
QString moveItemWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        syncFolder(parentPath(to));
        return QString();
    }
    if (errno != EINVAL && errno != ENOSYS)
        return systemErrorText(errno);
    // A file system that cannot refuse to replace: check first, as this process alone writes here.
    if (itemExists(to))
        return systemErrorText(EEXIST);
    if (::rename(source.constData(), target.constData()) != 0)
        return systemErrorText(errno);
    syncFolder(parentPath(to));
    return QString();
}

bool removeItem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

QString copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.copy(to))
        return QStringLiteral("%1: %2").arg(QFileInfo(from).fileName(), source.errorString());
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
    return QString();
}

// Copies a folder tree into `to`, which must not exist yet. Account folders hold plain files
// and folders only; anything else (a link, a device) is refused rather than followed or dropped.
QString copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkdir(to))
        return Localized("The folder “%@” could not be created.", QFileInfo(to).fileName());
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        QString reason;
        if (entry.isSymLink())
            reason = Localized("“%@” is a link, which an account cannot contain.", entry.fileName());
        else if (entry.isDir())
            reason = copyFolder(entry.filePath(), target);
        else if (entry.isFile())
            reason = copyFile(entry.filePath(), target);
        else
            reason = Localized("“%@” is not a regular file.", entry.fileName());
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// Copies `source` beside `destination`, then swaps the copy in. The old item is set aside until
// the copy is in place, and put back when that fails.
QString replaceWithCopy(const QString &source, const QString &destination)
{
    const QString copy = temporaryPathBeside(destination, "copy");
    QString reason = copyFolder(source, copy);
    if (!reason.isEmpty()) {
        removeItem(copy);
        return reason;
    }
    if (!itemExists(destination)) {
        reason = moveItemWithoutReplacing(copy, destination);
        if (!reason.isEmpty())
            removeItem(copy);
        return reason;
    }
    const QString trash = temporaryPathBeside(destination, "trash");
    reason = moveItemWithoutReplacing(destination, trash);
    if (!reason.isEmpty()) {
        removeItem(copy);
        return reason;
    }
    reason = moveItemWithoutReplacing(copy, destination);
    if (!reason.isEmpty()) {
        const QString restoreReason = moveItemWithoutReplacing(trash, destination);
        if (!restoreReason.isEmpty())
            QK_LOG(QStringLiteral("Cannot put %1 back from %2: %3").arg(destination, trash, restoreReason));
        removeItem(copy);
        return reason;
    }
    if (!removeItem(trash))
        QK_LOG(QStringLiteral("Cannot remove the replaced copy %1").arg(trash));
    return QString();
}

// Names as a person sorts them: in the user's language, letter case aside ("b" before "Books").
const QCollator &nameCollator()
{
    static const QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    return collator;
}

bool promiseLessThan(const QKAccountPromisePtr &a, const QKAccountPromisePtr &b)
{
    const int order = nameCollator().compare(a->name(), b->name());
    if (order != 0)
        return order < 0;
    return a->name() < b->name();
}

QKError managerError(QKDocumentManager::ErrorCode code, const QString &description, const QString &reason = QString())
{
    return QKError(QKDocumentManager::ErrorDomain, code, description, reason);
}

QKError missingAccountError(const QKAccountPromisePtr &promise)
{
    return managerError(QKDocumentManager::MissingAccountError,
                        Localized("Account '%@' no longer exists.", promise ? promise->name() : QString()));
}

} // namespace

QKDocumentManager *QKDocumentManager::sharedManager()
{
    static QKDocumentManager *manager = new QKDocumentManager(defaultBaseURL());
    return manager;
}

QUrl QKDocumentManager::defaultBaseURL()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QUrl::fromLocalFile(data + QStringLiteral("/Fimbo/Accounts"));
}

QKDocumentManager::QKDocumentManager(const QUrl &baseURL, QKDocumentController *documentController, QObject *parent)
    : QObject(parent)
    , m_baseURL(QUrl::fromLocalFile(cleanPath(baseURL)))
    , m_documentController(documentController ? documentController : QKDocumentController::shared())
{
}

QKDocumentManager::~QKDocumentManager() = default;

QString QKDocumentManager::basePath() const
{
    return m_baseURL.toLocalFile();
}

QString QKDocumentManager::folderPathForName(const QString &name) const
{
    return basePath() + QLatin1Char('/') + name + QLatin1Char('.') + QKAccountFilePathExtension;
}

QKError QKDocumentManager::ensureBaseFolder() const
{
    if (QFileInfo(basePath()).isDir() || QDir().mkpath(basePath()))
        return QKError();
    return managerError(FileOperationError, Localized("The folder of accounts could not be created."), basePath());
}

QList<QKAccountPromisePtr> QKDocumentManager::accountPromises()
{
    ensureScanned();
    return m_promises;
}

QKAccountPromisePtr QKDocumentManager::accountPromiseForURL(const QUrl &url)
{
    ensureScanned();
    const QString path = cleanPath(url);
    for (const QKAccountPromisePtr &promise : std::as_const(m_promises)) {
        if (promise->path() == path)
            return promise;
    }
    return QKAccountPromisePtr();
}

void QKDocumentManager::ensureScanned()
{
    if (!m_scanned)
        scanForAccounts();
}

void QKDocumentManager::scanForAccounts()
{
    if (m_scanning)
        return;
    m_scanning = true;
    const bool firstScan = !m_scanned;
    m_scanned = true;

    if (const QKError error = ensureBaseFolder())
        QK_LOG(error.debugDescription());
    if (firstScan)
        removeLeftovers();
    watchBaseFolder();

    QSet<QString> foundPaths;
    const QFileInfoList entries
        = QDir(basePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!QKAccountPromise::accountNameForPath(entry.filePath()).isEmpty())
            foundPaths.insert(QDir::cleanPath(entry.filePath()));
    }

    const QList<QKAccountPromisePtr> known = m_promises;
    QSet<QString> knownPaths;
    for (const QKAccountPromisePtr &promise : known) {
        knownPaths.insert(promise->path());
        if (!foundPaths.contains(promise->path()))
            removePromise(promise);
    }
    QStringList newPaths;
    for (const QString &path : std::as_const(foundPaths)) {
        if (!knownPaths.contains(path))
            newPaths.append(path);
    }
    std::sort(newPaths.begin(), newPaths.end());
    for (const QString &path : std::as_const(newPaths))
        addPromise(QKAccountPromise::create(QUrl::fromLocalFile(path)));
    m_scanning = false;
}

void QKDocumentManager::removeLeftovers() const
{
    // Left by an operation that was cut off; never an account and never in use now, since
    // every operation finishes before the next scan.
    const QFileInfoList entries
        = QDir(basePath())
              .entryInfoList({TemporaryPrefix + QLatin1Char('*')},
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        QK_LOG(QStringLiteral("Removing leftover %1").arg(entry.filePath()));
        removeItem(entry.filePath());
    }
}

void QKDocumentManager::watchBaseFolder()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scanForAccounts(); });
    }
    if (m_watcher->directories().isEmpty() && QFileInfo(basePath()).isDir())
        m_watcher->addPath(basePath());
}

QKDocumentManagerDelegate *QKDocumentManager::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKDocumentManager::setDelegate(QKDocumentManagerDelegate *delegate)
{
    m_delegate = delegate;
    auto *object = dynamic_cast<QObject *>(delegate);
    m_delegateObject = object;
    m_delegateIsObject = object != nullptr;
}

void QKDocumentManager::setNewAccountInitializer(NewAccountInitializer initializer)
{
    m_newAccountInitializer = std::move(initializer);
}

void QKDocumentManager::addPromise(const QKAccountPromisePtr &promise)
{
    const auto position = std::upper_bound(m_promises.begin(), m_promises.end(), promise, promiseLessThan);
    m_promises.insert(position, promise);
    if (QKDocumentManagerDelegate *receiver = delegate())
        receiver->documentManagerFoundAccount(this, promise);
    emit accountFound(promise);
}

void QKDocumentManager::removePromise(const QKAccountPromisePtr &promise)
{
    if (!m_promises.removeOne(promise))
        return;
    if (QKDocumentManagerDelegate *receiver = delegate())
        receiver->documentManagerRemovedAccount(this, promise);
    emit accountRemoved(promise);
}

QKAccountPromisePtr QKDocumentManager::registeredPromise(const QKAccountPromisePtr &promise)
{
    if (!promise)
        return QKAccountPromisePtr();
    if (m_promises.contains(promise))
        return promise;
    return accountPromiseForURL(promise->URL());
}

QKError QKDocumentManager::validateAccountName(const QString &name)
{
    const auto invalid = [](const QString &reason) {
        return managerError(InvalidNameError, Localized("This name cannot be used for an account."), reason);
    };
    if (name.isEmpty())
        return invalid(Localized("The account name cannot be empty."));
    if (name.startsWith(QLatin1Char('.')))
        return invalid(Localized("The account name cannot begin with a dot."));
    for (const QChar character : name) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\'))
            return invalid(Localized("The account name cannot contain a slash or a backslash."));
        if (character.category() == QChar::Other_Control)
            return invalid(Localized("The account name cannot contain control characters."));
    }
    const QString fileName = name + QLatin1Char('.') + QKAccountFilePathExtension;
    if (fileName.toUtf8().size() > MaximumFileNameBytes)
        return invalid(Localized("The account name is too long."));
    return QKError();
}

QKError QKDocumentManager::refuseIfOpen(const QKAccountPromisePtr &promise) const
{
    const QKDocument *document = m_documentController ? m_documentController->documentForURL(promise->URL()) : nullptr;
    if (document && document->isOpened()) {
        return managerError(AccountOpenError,
                            Localized("Account '%@' is open. Close it before modifying it.", promise->name()));
    }
    return QKError();
}

QKError QKDocumentManager::checkNameIsFree(const QString &name, const QString &existsMessage) const
{
    bool taken = itemExists(folderPathForName(name));
    for (const QKAccountPromisePtr &promise : m_promises)
        taken = taken || promise->name().normalized(QString::NormalizationForm_C) == name;
    if (taken)
        return managerError(NameExistsError, existsMessage);
    return QKError();
}

void QKDocumentManager::giveFreshIdentifierIfShared(const QString &folderPath, const QString &ownPath)
{
    // Two accounts under one identifier would synchronise into one document.
    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(folderPath);
    if (!metadata.ok())
        return;
    for (const QKAccountPromisePtr &promise : std::as_const(m_promises)) {
        if (promise->path() == ownPath || promise->documentIdentifier() != metadata->documentIdentifier())
            continue;
        QKAccountMetadata fresh = QKAccountMetadata::makeNew(metadata->synchronizationType());
        if (const QKError error = fresh.write(folderPath))
            QK_LOG(QStringLiteral("Cannot give %1 a new identifier: %2").arg(folderPath, error.debugDescription()));
        return;
    }
}

QKResult<QKDocument *> QKDocumentManager::openAccountPromise(const QKAccountPromisePtr &promise)
{
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (!m_documentController)
        return managerError(FileOperationError, Localized("Account '%@' could not be opened.", promise->name()));
    return m_documentController->openDocumentAtURL(promise->URL());
}

QKResult<QKAccountPromisePtr> QKDocumentManager::createAccount(const QString &proposedName, const QString &password,
                                                               QKAccountSynchronizationType synchronizationType)
{
    ensureScanned();
    const QString name = proposedName.normalized(QString::NormalizationForm_C);
    if (QKError error = validateAccountName(name))
        return error;
    if (!QKAccountSynchronizationTypeFromRawValue(int(synchronizationType)))
        return managerError(InvalidSynchronizationTypeError, Localized("The synchronization type is not valid."));
    if (!password.isEmpty() && !m_newAccountInitializer) {
        return managerError(PasswordNotStoredError, Localized("Account '%@' could not be created.", name),
                            Localized("The password cannot be stored."));
    }
    if (QKError error = ensureBaseFolder())
        return error;
    if (QKError error
        = checkNameIsFree(name, Localized("An account with this name already exists. Please select a different name.")))
        return error;

    const QString finalPath = folderPathForName(name);
    const QString temporaryPath = temporaryPathBeside(finalPath, "new");
    const auto failure = [&](ErrorCode code, const QString &reason, const QKError &underlying = QKError()) {
        removeItem(temporaryPath);
        return QKError(ErrorDomain, code, Localized("Account '%@' could not be created.", name), reason, underlying);
    };

    if (!QDir().mkdir(temporaryPath))
        return failure(FileOperationError, Localized("The folder “%@” could not be created.", basePath()));
    if (QKError error = QKAccountMetadata::makeNew(synchronizationType).write(temporaryPath))
        return failure(FileOperationError, error.localizedFailureReason(), error);
    if (m_newAccountInitializer) {
        const QKError error
            = m_newAccountInitializer(QUrl::fromLocalFile(temporaryPath), name, password, synchronizationType);
        if (error)
            return failure(AccountInitializationError,
                           error.localizedFailureReason().isEmpty() ? error.localizedDescription()
                                                                    : error.localizedFailureReason(),
                           error);
    }
    const QString reason = moveItemWithoutReplacing(temporaryPath, finalPath);
    if (!reason.isEmpty()) {
        if (itemExists(finalPath))
            return failure(NameExistsError,
                           Localized("An account with this name already exists. Please select a different name."));
        return failure(FileOperationError, reason);
    }

    const QKAccountPromisePtr promise = QKAccountPromise::create(QUrl::fromLocalFile(finalPath));
    addPromise(promise);
    return promise;
}

QKResult<QKAccountPromisePtr> QKDocumentManager::renameAccountPromise(const QKAccountPromisePtr &promise,
                                                                      const QString &proposedName)
{
    ensureScanned();
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString name = proposedName.normalized(QString::NormalizationForm_C);
    if (QKError error = validateAccountName(name))
        return error;
    if (QKError error
        = checkNameIsFree(name, Localized("An account with this name already exists. Please select a different name.")))
        return error;

    const QString newPath = folderPathForName(name);
    const QString reason = moveItemWithoutReplacing(promise->path(), newPath);
    if (!reason.isEmpty())
        return managerError(FileOperationError, Localized("Account '%@' could not be renamed.", promise->name()),
                            reason);

    if (const QKAccountPromisePtr registered = registeredPromise(promise))
        removePromise(registered);
    const QKAccountPromisePtr renamed = QKAccountPromise::create(QUrl::fromLocalFile(newPath));
    addPromise(renamed);
    return renamed;
}

QKError QKDocumentManager::removeAccountPromise(const QKAccountPromisePtr &promise)
{
    ensureScanned();
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString trash = temporaryPathBeside(promise->path(), "trash");
    const QString reason = moveItemWithoutReplacing(promise->path(), trash);
    if (!reason.isEmpty())
        return managerError(FileOperationError, Localized("Account '%@' could not be deleted.", promise->name()),
                            reason);
    // The account is gone once moved aside; what the deletion leaves goes at the next start.
    if (!removeItem(trash))
        QK_LOG(QStringLiteral("Cannot remove the deleted account's folder %1").arg(trash));
    if (const QKAccountPromisePtr registered = registeredPromise(promise))
        removePromise(registered);
    return QKError();
}

QKError QKDocumentManager::setSynchronizationType(QKAccountSynchronizationType synchronizationType,
                                                  const QKAccountPromisePtr &promise)
{
    ensureScanned();
    if (!QKAccountSynchronizationTypeFromRawValue(int(synchronizationType)))
        return managerError(InvalidSynchronizationTypeError, Localized("The synchronization type is not valid."));
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;

    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(promise->path());
    if (!metadata.ok()) {
        // Unusable metadata is not replaced: it holds the identifier other devices know.
        if (metadata.error().code() != QKAccountMetadata::MissingError) {
            return managerError(FileOperationError,
                                Localized("The synchronization of account '%@' could not be changed.", promise->name()),
                                metadata.error().localizedDescription());
        }
        metadata = QKAccountMetadata::makeNew();
    }
    metadata->setSynchronizationType(synchronizationType);
    if (QKError error = metadata->write(promise->path())) {
        return QKError(ErrorDomain, FileOperationError,
                       Localized("The synchronization of account '%@' could not be changed.", promise->name()),
                       error.localizedFailureReason(), error);
    }

    promise->reloadMetadata();
    const QKAccountPromisePtr registered = registeredPromise(promise);
    if (registered && registered != promise)
        registered->reloadMetadata();
    emit synchronizationTypeChanged(registered ? registered : promise);
    return QKError();
}

QKError QKDocumentManager::backupAccountPromise(const QKAccountPromisePtr &promise, const QUrl &destinationURL)
{
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString destination = cleanPath(destinationURL);
    const QString description = Localized("Account '%@' could not be backed up.", promise->name());
    if (destination.isEmpty() || isSameOrInside(destination, promise->path())
        || isSameOrInside(parentPath(destination), promise->path()))
        return managerError(FileOperationError, description,
                            Localized("The backup cannot be placed inside the account."));
    if (const QString reason = replaceWithCopy(promise->path(), destination); !reason.isEmpty())
        return managerError(FileOperationError, description, reason);
    return QKError();
}

QKError QKDocumentManager::restoreAccountPromise(const QKAccountPromisePtr &promise, const QUrl &sourceURL)
{
    ensureScanned();
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString source = cleanPath(sourceURL);
    const QString description = Localized("Account '%@' could not be restored.", promise->name());
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        return managerError(NotAnAccountError, description,
                            Localized("“%@” is not an account.", QFileInfo(source).fileName()));
    if (isSameOrInside(promise->path(), source) || isSameOrInside(source, promise->path()))
        return managerError(FileOperationError, description, Localized("An account cannot be restored from itself."));
    if (const QString reason = replaceWithCopy(source, promise->path()); !reason.isEmpty())
        return managerError(FileOperationError, description, reason);

    giveFreshIdentifierIfShared(promise->path(), promise->path());
    promise->reloadMetadata();
    const QKAccountPromisePtr registered = registeredPromise(promise);
    if (registered && registered != promise)
        registered->reloadMetadata();
    return QKError();
}

QKResult<QKAccountPromisePtr> QKDocumentManager::importAccount(const QUrl &sourceURL)
{
    ensureScanned();
    const QString source = cleanPath(sourceURL);
    const QFileInfo sourceInfo(source);
    QString name = QKAccountPromise::accountNameForPath(source);
    if (name.isEmpty())
        name = sourceInfo.completeBaseName();
    name = name.normalized(QString::NormalizationForm_C);
    const QString description = Localized("The account “%@” could not be imported.", name);
    if (!sourceInfo.isDir() || sourceInfo.isSymLink())
        return managerError(NotAnAccountError, description,
                            Localized("“%@” is not an account.", sourceInfo.fileName()));
    if (QKError error = validateAccountName(name))
        return QKError(ErrorDomain, InvalidNameError, description, error.localizedFailureReason(), error);
    if (QKError error = ensureBaseFolder())
        return error;
    if (isSameOrInside(basePath(), source))
        return managerError(FileOperationError, description, Localized("The folder of accounts cannot be imported."));
    if (QKError error = checkNameIsFree(
            name,
            Localized("An account with this name already exists. Please remove the account before re-importing it.")))
        return error;

    const QString finalPath = folderPathForName(name);
    const QString temporaryPath = temporaryPathBeside(finalPath, "import");
    QString reason = copyFolder(source, temporaryPath);
    if (reason.isEmpty())
        giveFreshIdentifierIfShared(temporaryPath, finalPath);
    if (reason.isEmpty())
        reason = moveItemWithoutReplacing(temporaryPath, finalPath);
    if (!reason.isEmpty()) {
        removeItem(temporaryPath);
        return managerError(FileOperationError, description, reason);
    }

    const QKAccountPromisePtr promise = QKAccountPromise::create(QUrl::fromLocalFile(finalPath));
    addPromise(promise);
    return promise;
}

QUrl QKDocumentManager::persistentStoreURLForDocumentURL(const QUrl &documentURL)
{
    return QUrl::fromLocalFile(cleanPath(documentURL) + QStringLiteral("/Document.sqlite"));
}

QKApplicationSyncManager *
QKDocumentManager::applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType type) const
{
    switch (type) {
    case QKAccountSynchronizationType::None:
    case QKAccountSynchronizationType::ICloud:
        return nullptr;
    case QKAccountSynchronizationType::Dropbox:
        return QKSharedDropboxSyncManager();
    }
    return nullptr;
}
