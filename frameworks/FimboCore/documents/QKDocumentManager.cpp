/*
 * Keeps a name-sorted list of the account folders on disk and changes those folders on request.
 * Scans of the base folder, run on first use and when the folder watcher fires, add and drop
 * entries; accounts in the Dropbox mirror follow the sync manager's reports instead. Both routes
 * end in addPromise and removePromise, which update the list before telling the delegate and then
 * the signal's listeners. A new or replacing folder is built under a hidden temporary name beside
 * its destination, completed there and renamed into place, so a scan does not list half an
 * account. A rename or move retires the old promise and lists a new one.
 */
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

// Error codes are to be read together with this domain: an error passed on from the metadata or
// the account verifier can carry a domain and numbering of its own.
const QString QKDocumentManager::ErrorDomain = QStringLiteral("QKDocumentManagerErrorDomain");

namespace {

// Names of our own in-progress and discarded items; hidden, so no scan takes them for accounts.
const QString TemporaryPrefix = QStringLiteral(".fimbo-");
// The longest file name the usual Linux file systems accept, in bytes.
constexpr int MaximumFileNameBytes = 255;

// Takes the code as an argument because errno must be read right after the failing call; another
// system call in between could change it.
QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Gives an empty text for a URL that is not a local file. Callers use that as "no path", and a
// path without "." parts, doubled or trailing slashes can be compared as plain text.
QString cleanPath(const QUrl &url)
{
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

QString parentPath(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Stays in the folder of `path` so that the later rename remains within one file system. For
// "/a/Books.fimboaccount" and "new" the result is "/a/.fimbo-new-" followed by 32 hexadecimal
// digits, which are random, so two operations do not collide.
QString temporaryPathBeside(const QString &path, const char *purpose)
{
    return parentPath(path) + QLatin1Char('/') + TemporaryPrefix + QLatin1String(purpose) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::Id128);
}

bool itemExists(const QString &path)
{
    // exists() follows a link and reports false when its target is missing, yet the link still
    // occupies the name. Asking for the link as well makes a dangling one count as an item.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Makes a rename durable: the new directory entry reaches the disk.
void syncFolder(const QString &path)
{
    // A folder can be opened for reading only, which is enough for fsync. The sync is best effort:
    // a folder that cannot be opened does not turn a finished rename into a failure.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Renames `from` to `to`, never over an existing item. Returns the reason of a failure.
QString moveItemWithoutReplacing(const QString &from, const QString &to)
{
    // Success is an empty text, so callers test the result with isEmpty(). The kernel refuses an
    // occupied target in the same step as the rename, which leaves no gap between a check and the
    // move.
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        syncFolder(parentPath(to));
        return QString();
    }
    // EINVAL and ENOSYS mean that the file system or the kernel does not know the flag, and only
    // then is the plain rename tried. Another code, such as EEXIST for an occupied target, is the
    // real answer and is returned.
    if (errno != EINVAL && errno != ENOSYS)
        return systemErrorText(errno);
    // A file system that cannot refuse to replace: check first, as this process alone writes here.
    if (itemExists(to))
        return systemErrorText(EEXIST);
    // Plain rename would replace an existing file or empty folder without complaint, so the check
    // above has to come first.
    if (::rename(source.constData(), target.constData()) != 0)
        return systemErrorText(errno);
    syncFolder(parentPath(to));
    return QString();
}

bool removeItem(const QString &path)
{
    // A link to a folder is removed as a link. Without the isSymLink test the recursive removal
    // would be given the link's target, whose contents do not belong to the item.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

QString copyFile(const QString &from, const QString &to)
{
    // QFile::copy refuses to write over an existing file, so a name that is already taken in the
    // target folder comes back as a failure.
    QFile source(from);
    if (!source.copy(to))
        return QStringLiteral("%1: %2").arg(QFileInfo(from).fileName(), source.errorString());
    // QFile::copy has closed the new file by now, so it is opened again just to get a descriptor
    // for fsync. The contents should reach the disk before a later rename makes this copy the
    // account.
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
    return QString();
}

// Copies a folder tree into `to`, which must not exist yet. Account folders hold plain files
// and folders only; anything else (a link, a device) is refused rather than followed or dropped.
QString copyFolder(const QString &from, const QString &to)
{
    // mkdir fails when `to` exists, which enforces the precondition. On a later failure the partly
    // filled folder stays behind, and the caller has to remove it.
    if (!QDir().mkdir(to))
        return Localized("The folder “%@” could not be created.", QFileInfo(to).fileName());
    // Hidden entries are asked for so that dot files are copied too. System brings in dangling
    // links and special files, which would otherwise be missing from the copy without any error.
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        QString reason;
        // Must be the first test: isDir() and isFile() look through a link at its target, so a
        // linked folder would otherwise be copied as if it were part of the account.
        if (entry.isSymLink())
            reason = Localized("“%@” is a link, which an account cannot contain.", entry.fileName());
        else if (entry.isDir())
            reason = copyFolder(entry.filePath(), target);
        else if (entry.isFile())
            reason = copyFile(entry.filePath(), target);
        else
            reason = Localized("“%@” is not a regular file.", entry.fileName());
        // The first failure ends the copy, also from within nested folders, because the reason is
        // handed up through each recursive call.
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    // Both paths are resolved through their links, so this needs items that exist: a missing one
    // has no canonical path and gives false. isSameOrBelow compares text alone and also works for
    // a path that is still to be created.
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalPath.isEmpty() || canonicalFolder.isEmpty())
        return false;
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

bool isSameOrBelow(const QString &path, const QString &folder)
{
    // The slash keeps siblings apart: "/a/Books2" starts with "/a/Books" but not with "/a/Books/",
    // so it is not below it.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString canonicalOrClean(const QString &path)
{
    // A missing item has no canonical path; the cleaned text then stands in, so that a comparison
    // still has something to work with.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// The path with the links of its folder resolved (the item itself is not followed), or an empty
// text when that folder does not exist.
QString resolvedPath(const QString &path)
{
    // Only the folder is resolved, since the item may not exist yet or may itself be a link that
    // the caller has to notice. With "/link" pointing to "/data", "/link/b" becomes "/data/b".
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (path.isEmpty() || folder.isEmpty() || info.fileName().isEmpty())
        return QString();
    // The root folder already ends in a slash; adding another would give "//name", which would not
    // match the same path written normally.
    return folder == QLatin1String("/") ? folder + info.fileName() : folder + QLatin1Char('/') + info.fileName();
}

// Puts `replacement` at `destination`. An item there is exchanged with it in one step, so the
// destination is never missing, and removed only then; where the file system cannot exchange,
// the old item is set aside first and put back when the move fails.
QString replaceItem(const QString &replacement, const QString &destination)
{
    // With nothing to replace, the move still refuses to overwrite, so an item that appears after
    // this check is reported and not lost.
    if (!itemExists(destination))
        return moveItemWithoutReplacing(replacement, destination);
    const QByteArray source = QFile::encodeName(replacement);
    const QByteArray target = QFile::encodeName(destination);
    // After an exchange the old item lies under the replacement's temporary name, so that is the
    // path to remove. The fallback below points `old` at the trash name instead.
    QString old = replacement;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        syncFolder(parentPath(destination));
    } else {
        if (errno != EINVAL && errno != ENOSYS)
            return systemErrorText(errno);
        // The trash name carries the hidden prefix, so a scan between the two moves does not list
        // the old item as an account of its own.
        old = temporaryPathBeside(destination, "trash");
        QString reason = moveItemWithoutReplacing(destination, old);
        if (!reason.isEmpty())
            return reason;
        reason = moveItemWithoutReplacing(replacement, destination);
        if (!reason.isEmpty()) {
            // Puts the old item back when the replacement could not take its place. If this fails
            // too, the log names the hidden path where the old item still lies; the caller gets
            // the reason of the first failure.
            const QString restoreReason = moveItemWithoutReplacing(old, destination);
            if (!restoreReason.isEmpty())
                QK_LOG(QStringLiteral("Cannot put %1 back from %2: %3").arg(destination, old, restoreReason));
            return reason;
        }
    }
    // The new item is already in place, so a failure to delete the old one is only logged and the
    // replacement still counts as done.
    if (!removeItem(old))
        QK_LOG(QStringLiteral("Cannot remove the replaced copy %1").arg(old));
    return QString();
}

QString reasonOf(const QKError &error)
{
    return error.localizedFailureReason().isEmpty() ? error.localizedDescription() : error.localizedFailureReason();
}

// Names as a person sorts them: in the user's language, letter case aside ("b" before "Books").
const QCollator &nameCollator()
{
    // Built on the first call and kept, so a change of the default locale afterwards does not
    // alter the order. The list depends on this, because insertion by binary search needs one
    // unchanging order.
    static const QCollator collator = [] {
        QLocale locale;
        // The C locale has no language rules to sort by, so English rules are used in its place.
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        // Runs of digits compare by value, which puts "Account 2" before "Account 10".
        made.setNumericMode(true);
        return made;
    }();
    return collator;
}

bool promiseLessThan(const QKAccountPromisePtr &a, const QKAccountPromisePtr &b)
{
    // The collator finds "Books" and "books" equal. The plain comparison then decides by character
    // code and puts "Books" first, so the order does not depend on which name was added earlier.
    const int order = nameCollator().compare(a->name(), b->name());
    if (order != 0)
        return order < 0;
    return a->name() < b->name();
}

QKError managerError(QKDocumentManager::ErrorCode code, const QString &description, const QString &reason = QString())
{
    return QKError(QKDocumentManager::ErrorDomain, code, description, reason);
}

// Letters, marks, digits, spaces, "-", "." and "_": what a name in a list reads plainly.
bool isAllowedInAccountName(uint scalar)
{
    // Takes a whole code point, not a UTF-16 unit, since a letter outside the basic plane has a
    // letter's category only when its two halves are joined.
    if (scalar == U' ' || scalar == U'-' || scalar == U'.' || scalar == U'_')
        return true;
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isMark(uint scalar)
{
    const QChar::Category category = QChar::category(scalar);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// Letters and marks by category that show nothing (Unicode's default-ignorable ones): a name
// holding them looks like another name.
bool isShownAsSomethingElse(uint scalar)
{
    // These pass isAllowedInAccountName because of their category, so they need a test of their
    // own. "Books" followed by U+FE0F looks like "Books", yet its comparison key differs and the
    // duplicate check would let it through.
    return scalar == 0x034F || scalar == 0x115F || scalar == 0x1160 || scalar == 0x17B4 || scalar == 0x17B5
        || (scalar >= 0x180B && scalar <= 0x180F) || scalar == 0x3164 || (scalar >= 0xFE00 && scalar <= 0xFE0F)
        || scalar == 0xFFA0 || (scalar >= 0xE0100 && scalar <= 0xE01EF);
}

// Names that read alike are one name: letter case, canonical and compatibility spellings aside.
QString nameComparisonKey(const QString &name)
{
    // Decomposing first lets case folding reach letters inside compatibility characters, and the
    // last step joins them again. Full-width "ＡＢ" and plain "ab" both end as "ab". The key is for
    // comparing only; it is not used as a folder name.
    return name.normalized(QString::NormalizationForm_KD).toCaseFolded().normalized(QString::NormalizationForm_KC);
}

QKError missingAccountError(const QKAccountPromisePtr &promise)
{
    return managerError(QKDocumentManager::MissingAccountError,
        Localized("Account '%@' no longer exists.", promise ? promise->name() : QString()));
}

} // namespace

QKDocumentManager *QKDocumentManager::sharedManager()
{
    // Created on the first call. As only a pointer is static, the manager is not destroyed at
    // program exit.
    static QKDocumentManager *manager = new QKDocumentManager(defaultBaseURL());
    return manager;
}

QUrl QKDocumentManager::defaultBaseURL()
{
    // With the usual Linux defaults this gives "~/.local/share/Fimbo/Accounts". The folder itself
    // is created later, by ensureBaseFolder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QUrl::fromLocalFile(data + QStringLiteral("/Fimbo/Accounts"));
}

// The base path is cleaned here because it is later compared as text: "/x/Accounts/" becomes
// "/x/Accounts". Without a controller of its own the manager uses the shared one. The disk is not
// read until ensureScanned runs.
QKDocumentManager::QKDocumentManager(const QUrl &baseURL, QKDocumentController *documentController, QObject *parent)
    : QObject(parent)
    , m_baseURL(QUrl::fromLocalFile(cleanPath(baseURL)))
    , m_documentController(documentController ? documentController : QKDocumentController::shared())
{ }

QKDocumentManager::~QKDocumentManager() = default;

QString QKDocumentManager::basePath() const
{
    return m_baseURL.toLocalFile();
}

QString QKDocumentManager::folderPathForName(const QString &name) const
{
    // Gives a place in the base folder whatever the synchronisation type; createAccount takes just
    // the file name from it when the account belongs elsewhere.
    return basePath() + QLatin1Char('/') + name + QLatin1Char('.') + QKAccountFilePathExtension;
}

QKError QKDocumentManager::ensureBaseFolder() const
{
    // An empty QKError means success and counts as false in a condition, which is why callers
    // write "if (error = ...)". mkpath also creates missing parent folders.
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
    // Compares cleaned text without resolving links, so an account reached through a linked folder
    // is not recognised here under that other path.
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
    // A delegate or slot told about an account may call back into the manager. A scan started from
    // there would work on a list that the outer one is still changing, so it is dropped.
    if (m_scanning)
        return;
    m_scanning = true;
    const bool firstScan = !m_scanned;
    // Set before any notification, so that accountPromises or accountPromiseForURL called from a
    // listener returns the current list and does not ask for another scan.
    m_scanned = true;

    // Comes before the watcher is set up, because a folder that does not exist cannot be watched.
    // A failure is logged, and the scan then finds no folders.
    if (const QKError error = ensureBaseFolder())
        QK_LOG(error.debugDescription());
    // Limited to the first scan: a later one, set off by the watcher, must not look for hidden
    // folders to delete.
    if (firstScan)
        removeLeftoversOnce(basePath());
    watchBaseFolder();

    QSet<QString> foundPaths;
    // Hidden folders are not requested, which keeps the ".fimbo-" work folders out, and links are
    // left out as well.
    const QFileInfoList entries
        = QDir(basePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!QKAccountPromise::accountNameForPath(entry.filePath()).isEmpty())
            foundPaths.insert(QDir::cleanPath(entry.filePath()));
    }

    // Iterates over a copy, because removePromise takes entries out of m_promises during the loop.
    const QList<QKAccountPromisePtr> known = m_promises;
    QSet<QString> knownPaths;
    for (const QKAccountPromisePtr &promise : known) {
        // Recorded before the mirror check, so the set holds the paths of mirror accounts as well
        // as those of the base folder.
        knownPaths.insert(promise->path());
        // Accounts in a synchronisation mirror come and go with their manager's reports.
        if (!isSameOrBelow(promise->path(), basePath()))
            continue;
        if (!foundPaths.contains(promise->path()))
            removePromise(promise);
    }
    QStringList newPaths;
    for (const QString &path : std::as_const(foundPaths)) {
        // An account added directly by createAccount or importAccount is already known when the
        // watcher reports the change, so it is not listed a second time.
        if (!knownPaths.contains(path))
            newPaths.append(path);
    }
    // QSet has no fixed order. Sorting the paths makes listeners hear of new accounts in the same
    // sequence on each run.
    std::sort(newPaths.begin(), newPaths.end());
    for (const QString &path : std::as_const(newPaths))
        addPromise(QKAccountPromise::create(QUrl::fromLocalFile(path)));
    m_scanning = false;
}

void QKDocumentManager::removeLeftoversOnce(const QString &folder)
{
    // Cleans a folder at most once for each manager. A later call would find the work folder of a
    // running operation under the same prefix and delete it.
    if (folder.isEmpty() || m_cleanedFolders.contains(folder))
        return;
    m_cleanedFolders.insert(folder);
    removeLeftovers(folder);
}

void QKDocumentManager::removeLeftovers(const QString &folder) const
{
    // Left by an operation that was cut off; never an account and never in use now, since
    // every operation finishes before the next one starts.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {TemporaryPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The pattern matches the hidden prefix alone, so accounts and foreign files in the same
    // folder are left where they are.
    for (const QFileInfo &entry : entries) {
        QK_LOG(QStringLiteral("Removing leftover %1").arg(entry.filePath()));
        removeItem(entry.filePath());
    }
}

void QKDocumentManager::watchBaseFolder()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        // Any change in the folder leads to a full comparison with the disk, since the signal
        // names the folder and not what changed in it.
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scanForAccounts(); });
    }
    // The watcher drops a folder that is deleted from disk. The scan creates the folder again
    // before coming here, finds the watcher's list empty and adds the path once more.
    if (m_watcher->directories().isEmpty() && QFileInfo(basePath()).isDir())
        m_watcher->addPath(basePath());
}

QKDocumentManagerDelegate *QKDocumentManager::delegate() const
{
    // A delegate that is a QObject and has been destroyed leaves m_delegateObject null while
    // m_delegate still holds the old address, so the flag is needed to tell this from a delegate
    // that was never a QObject.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKDocumentManager::setDelegate(QKDocumentManagerDelegate *delegate)
{
    m_delegate = delegate;
    // Only a QObject can be tracked this way. Any other delegate has to stay alive until
    // setDelegate is called with another one or with null.
    auto *object = dynamic_cast<QObject *>(delegate);
    m_delegateObject = object;
    m_delegateIsObject = object != nullptr;
}

void QKDocumentManager::setNewAccountInitializer(NewAccountInitializer initializer)
{
    m_newAccountInitializer = std::move(initializer);
}

void QKDocumentManager::setAccountVerifier(AccountVerifier verifier)
{
    m_accountVerifier = std::move(verifier);
}

void QKDocumentManager::addPromise(const QKAccountPromisePtr &promise)
{
    // The binary search relies on the list being sorted by promiseLessThan, so new entries should
    // go in through here and not be appended.
    const auto position = std::upper_bound(m_promises.begin(), m_promises.end(), promise, promiseLessThan);
    m_promises.insert(position, promise);
    // The promise is listed before anyone is told, so a receiver that asks for the accounts
    // already sees it. The delegate hears first, the signal's listeners second.
    if (QKDocumentManagerDelegate *receiver = delegate())
        receiver->documentManagerFoundAccount(this, promise);
    emit accountFound(promise);
}

void QKDocumentManager::removePromise(const QKAccountPromisePtr &promise)
{
    // A promise that is not listed is ignored without a notification, so removing the same one
    // twice reports it once.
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
    // A caller may hold another promise object for the same folder. The search by object comes
    // first, then the one by path; the result is null when the folder is not listed.
    if (m_promises.contains(promise))
        return promise;
    return accountPromiseForURL(promise->URL());
}

QKError QKDocumentManager::validateAccountName(const QString &name, const QList<QKAccountPromisePtr> &existingAccounts)
{
    const auto invalid = [](const QString &reason) {
        return managerError(InvalidNameError, Localized("This name cannot be used for an account."), reason);
    };
    // Also guarantees at least one character for the code below that looks at the first one.
    if (name.trimmed().isEmpty())
        return invalid(Localized("The account name cannot be empty."));
    // Hidden names are skipped by the scan, so an account called ".Books" would vanish from the
    // list; it would also share its first character with the manager's own work folders.
    if (name.startsWith(QLatin1Char('.')))
        return invalid(Localized("The account name cannot begin with a dot."));
    const QString notShown = Localized("The account name contains characters that would not be shown as typed.");
    // Walks UTF-16 units, not code points, because a lone surrogate is visible only here: the
    // conversion to UCS-4 would already have replaced it. A complete pair is stepped over as one
    // character.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar character = name.at(i);
        if (character == QLatin1Char('/') || character == QLatin1Char('\\'))
            return invalid(Localized("The account name cannot contain a slash or a backslash."));
        if (character.category() == QChar::Other_Control)
            return invalid(Localized("The account name cannot contain control characters."));
        // A lone half of a pair would reach the disk as U+FFFD: the folder would not be the name.
        if (character.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (character.isSurrogate())
            return invalid(notShown);
    }
    const QList<uint> scalars = name.toUcs4();
    // A leading mark has no letter of its own to sit on and would attach itself to whatever text
    // is shown before the name.
    if (isMark(scalars.constFirst()))
        return invalid(notShown);
    for (const uint scalar : scalars) {
        if (isShownAsSomethingElse(scalar))
            return invalid(notShown);
        if (!isAllowedInAccountName(scalar))
            return invalid(Localized("The account name can contain only letters, digits, spaces, “-”, “.” and “_”."));
    }
    const QString fileName = name + QLatin1Char('.') + QKAccountFilePathExtension;
    // The name has to survive the trip through the system's file name encoding. A character which
    // that encoding lacks would come back changed, and the scan would then read a different name
    // from disk.
    if (QFile::decodeName(QFile::encodeName(fileName)) != fileName)
        return invalid(notShown);
    // The limit counts bytes and includes the extension: ".fimboaccount" takes 13 of the 255,
    // which leaves 242 for the name. That is 242 ASCII letters, or 121 letters of two bytes such
    // as "é".
    if (fileName.toUtf8().size() > MaximumFileNameBytes)
        return invalid(Localized("The account name is too long."));

    // Compares keys and not the names themselves, so "books" is refused when "Books" exists even
    // where the file system would allow both.
    const QString key = nameComparisonKey(name);
    for (const QKAccountPromisePtr &promise : existingAccounts) {
        if (promise && nameComparisonKey(promise->name()) == key)
            return managerError(NameExistsError,
                Localized("An account with this name already exists. Please select a different name."));
    }
    return QKError();
}

QKError QKDocumentManager::refuseIfOpen(const QKAccountPromisePtr &promise) const
{
    // Expects a promise that is not null, which callers check first. Without a document controller
    // no document can be found, so the account counts as closed.
    const QKDocument *document = m_documentController ? m_documentController->documentForURL(promise->URL()) : nullptr;
    if (document && document->isOpened()) {
        return managerError(
            AccountOpenError, Localized("Account '%@' is open. Close it before modifying it.", promise->name()));
    }
    return QKError();
}

QKError QKDocumentManager::checkNameIsFree(const QString &name, const QString &existsMessage) const
{
    const QKError error = validateAccountName(name, m_promises);
    // The list does not cover everything: a plain file or a link with the account's folder name is
    // skipped by the scan yet occupies the path. Either case gives the caller's own message, while
    // other name errors pass through unchanged.
    if (error.code() == NameExistsError || (!error && itemExists(folderPathForName(name))))
        return managerError(NameExistsError, existsMessage);
    return error;
}

QKError QKDocumentManager::verifyAccountCopy(const QString &copyPath) const
{
    // The metadata carries the identity other devices and earlier backups know the account by.
    const QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(copyPath);
    // Missing metadata is accepted, as restoring supplies it afterwards. Metadata that is there
    // but cannot be read is refused, because the identity in it would be lost.
    if (!metadata.ok() && metadata.error().code() != QKAccountMetadata::MissingError)
        return metadata.error();
    // Until setAccountVerifier has supplied a verifier, backup, restore and import all end with
    // this error; a copy is not accepted unchecked.
    if (!m_accountVerifier)
        return managerError(NotAnAccountError, Localized("The account cannot be checked."));
    return m_accountVerifier(QUrl::fromLocalFile(copyPath));
}

bool QKDocumentManager::isEarlierBackup(const QString &path, const QKAccountPromisePtr &promise) const
{
    const QFileInfo info(path);
    // An account without an identifier matches nothing. Otherwise two items that both lack one
    // would pass for the same account and a foreign folder could be overwritten.
    if (!info.isDir() || info.isSymLink() || promise->documentIdentifier().isEmpty())
        return false;
    const QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(path);
    return metadata.ok() && metadata->documentIdentifier() == promise->documentIdentifier();
}

void QKDocumentManager::giveFreshIdentifierIfShared(const QString &folderPath, const QString &ownPath)
{
    // Two accounts under one identifier would synchronise into one document.
    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(folderPath);
    // Without readable metadata there is no identifier to compare, so the folder is left as it is.
    if (!metadata.ok())
        return;
    for (const QKAccountPromisePtr &promise : std::as_const(m_promises)) {
        // The account at `ownPath` is about to be replaced by this folder and may share its
        // identifier. Restoring a backup of A over A keeps the identifier; restoring it over B
        // while A is still listed gives the copy a new one.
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
    // The test for null comes first, and missingAccountError accepts a null promise and then
    // leaves the name empty.
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (!m_documentController)
        return managerError(FileOperationError, Localized("Account '%@' could not be opened.", promise->name()));
    return m_documentController->openDocumentAtURL(promise->URL());
}

QKResult<QKAccountPromisePtr> QKDocumentManager::createAccount(
    const QString &proposedName, const QString &password, QKAccountSynchronizationType synchronizationType)
{
    // Makes the first scan, with its removal of hidden leftovers, happen before this operation
    // creates a hidden folder of its own.
    ensureScanned();
    // One spelling for each name on disk: "e" followed by U+0301 is stored as the single character
    // "é", so the folder name does not depend on how the text was typed.
    const QString name = proposedName.normalized(QString::NormalizationForm_C);
    // Checks the form of the name before anything on disk is touched. Whether it is taken is left
    // to checkNameIsFree, which also looks for unlisted items.
    if (QKError error = validateAccountName(name))
        return error;
    if (!QKAccountSynchronizationTypeFromRawValue(int(synchronizationType)))
        return managerError(InvalidSynchronizationTypeError, Localized("The synchronization type is not valid."));
    // The initializer is what receives the password. Without one the account would be created as
    // if no password had been given, so the request is refused.
    if (!password.isEmpty() && !m_newAccountInitializer) {
        return managerError(PasswordNotStoredError, Localized("Account '%@' could not be created.", name),
            Localized("The password cannot be stored."));
    }
    if (QKError error = ensureBaseFolder())
        return error;
    if (QKError error
        = checkNameIsFree(name, Localized("An account with this name already exists. Please select a different name.")))
        return error;
    const QString folder = folderForSynchronizationType(synchronizationType);
    if (folder.isEmpty())
        return managerError(SynchronizationUnavailableError, Localized("Account '%@' could not be created.", name),
            Localized("You need to first authorize with Dropbox."));
    // Has to come before the temporary folder is created, because the clean-up deletes whatever
    // carries the hidden prefix. The Dropbox root is not covered by the first scan's clean-up.
    removeLeftoversOnce(folder);

    const QString finalPath = folder + QLatin1Char('/') + QFileInfo(folderPathForName(name)).fileName();
    // A new account has no identifier yet, hence the empty text. With it, isMirrorLeftover accepts
    // a folder without metadata but not one whose metadata names an account.
    const bool replacesLeftover = isMirrorLeftover(finalPath, QString());
    if (itemExists(finalPath) && !replacesLeftover)
        return managerError(
            NameExistsError, Localized("An account with this name already exists. Please select a different name."));
    const QString temporaryPath = temporaryPathBeside(finalPath, "new");
    // Each later failure goes through here so that the half-built folder is removed before the
    // error is returned. The random name ensures that nothing else is deleted.
    const auto failure = [&](ErrorCode code, const QString &reason, const QKError &underlying = QKError()) {
        removeItem(temporaryPath);
        return QKError(ErrorDomain, code, Localized("Account '%@' could not be created.", name), reason, underlying);
    };

    if (!QDir().mkdir(temporaryPath))
        return failure(FileOperationError, Localized("The folder “%@” could not be created.", basePath()));
    // Written before the initializer runs, so the initializer is given a folder that already has
    // its identifier and synchronisation type.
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
    // Until this step the account exists only under its hidden name; the rename makes it appear
    // complete. Only a leftover recognised above may be replaced, anything else makes the move
    // fail.
    const QString reason
        = replacesLeftover ? replaceItem(temporaryPath, finalPath) : moveItemWithoutReplacing(temporaryPath, finalPath);
    if (!reason.isEmpty()) {
        if (itemExists(finalPath))
            return failure(NameExistsError,
                Localized("An account with this name already exists. Please select a different name."));
        return failure(FileOperationError, reason);
    }

    const QKAccountPromisePtr promise = QKAccountPromise::create(QUrl::fromLocalFile(finalPath));
    // Listed at once, without waiting for the watcher, so the caller can use the promise
    // immediately and finds it in accountPromises.
    addPromise(promise);
    handToSynchronizationManager(synchronizationType, finalPath);
    return promise;
}

QKResult<QKAccountPromisePtr> QKDocumentManager::renameAccountPromise(
    const QKAccountPromisePtr &promise, const QString &proposedName)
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
    // A rename within one file system keeps the contents and the metadata, so the account's
    // identifier stays the same under the new name.
    const QString reason = moveItemWithoutReplacing(promise->path(), newPath);
    if (!reason.isEmpty())
        return managerError(
            FileOperationError, Localized("Account '%@' could not be renamed.", promise->name()), reason);

    // The list still holds the old path, which is why this lookup works after the folder has
    // moved. Listeners see a removal followed by a new account, and the caller has to go on with
    // the returned promise.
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
    // Deleting a tree takes many steps and can be cut off halfway. Renaming it first takes the
    // account away in one step, and whatever remains lies under a hidden name.
    const QString trash = temporaryPathBeside(promise->path(), "trash");
    const QString reason = moveItemWithoutReplacing(promise->path(), trash);
    if (!reason.isEmpty())
        return managerError(
            FileOperationError, Localized("Account '%@' could not be deleted.", promise->name()), reason);
    // The account is gone once moved aside; what the deletion leaves goes at the next start.
    if (!removeItem(trash))
        QK_LOG(QStringLiteral("Cannot remove the deleted account's folder %1").arg(trash));
    if (const QKAccountPromisePtr registered = registeredPromise(promise))
        removePromise(registered);
    return QKError();
}

QKResult<QKAccountPromisePtr> QKDocumentManager::setSynchronizationType(
    QKAccountSynchronizationType synchronizationType, const QKAccountPromisePtr &promise)
{
    ensureScanned();
    if (!QKAccountSynchronizationTypeFromRawValue(int(synchronizationType)))
        return managerError(InvalidSynchronizationTypeError, Localized("The synchronization type is not valid."));
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString folder = folderForSynchronizationType(synchronizationType);
    if (folder.isEmpty())
        return managerError(SynchronizationUnavailableError,
            Localized("The synchronization of account '%@' could not be changed.", promise->name()),
            Localized("You need to first authorize with Dropbox."));
    // A type decides the folder. None and ICloud both use the base folder, so a change between
    // them only rewrites the metadata below, while a change to or from Dropbox moves the account.
    // Resolving links avoids a move into the folder it is already in.
    if (canonicalOrClean(parentPath(promise->path())) != canonicalOrClean(folder))
        return moveAccount(promise, folder, synchronizationType);

    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(promise->path());
    if (!metadata.ok()) {
        // Unusable metadata is not replaced: it holds the identifier other devices know.
        if (metadata.error().code() != QKAccountMetadata::MissingError) {
            return managerError(FileOperationError,
                Localized("The synchronization of account '%@' could not be changed.", promise->name()),
                metadata.error().localizedDescription());
        }
        // An account without metadata gets a new identifier here, because there is none that could
        // be kept.
        metadata = QKAccountMetadata::makeNew();
    }
    metadata->setSynchronizationType(synchronizationType);
    if (QKError error = metadata->write(promise->path())) {
        return QKError(ErrorDomain, FileOperationError,
            Localized("The synchronization of account '%@' could not be changed.", promise->name()),
            error.localizedFailureReason(), error);
    }

    // The caller's promise and the listed one can be separate objects for the same folder, so each
    // has to read the new metadata.
    promise->reloadMetadata();
    const QKAccountPromisePtr registered = registeredPromise(promise);
    if (registered && registered != promise)
        registered->reloadMetadata();
    emit synchronizationTypeChanged(registered ? registered : promise);
    return registered ? registered : promise;
}

QKResult<QKAccountPromisePtr> QKDocumentManager::moveAccount(
    const QKAccountPromisePtr &promise, const QString &folder, QKAccountSynchronizationType type)
{
    const QString description = Localized("The synchronization of account '%@' could not be changed.", promise->name());
    // Copied and not renamed, as the mirror may lie on another file system, where a rename is
    // impossible. The steps are: copy, set the type in the copy, put it in place, set the original
    // aside, delete it.
    const QString source = promise->path();
    const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    removeLeftoversOnce(folder);
    // Passing the identifier lets the account return to a mirror folder that still holds its own
    // metadata. A folder naming another account counts as occupied.
    const bool replacesLeftover = isMirrorLeftover(target, promise->documentIdentifier());
    const QString occupied = type == QKAccountSynchronizationType::Dropbox
        ? Localized("An account with this name is already in Dropbox. Rename this account first.")
        : Localized("An account with this name is already in the folder of accounts. Rename this account first.");
    if (itemExists(target) && !replacesLeftover)
        return managerError(NameExistsError, description, occupied);

    const QString copy = temporaryPathBeside(target, "move");
    const auto failure = [&](ErrorCode code, const QString &reason, const QKError &underlying = QKError()) {
        removeItem(copy);
        return QKError(ErrorDomain, code, description, reason, underlying);
    };
    if (const QString reason = copyFolder(source, copy); !reason.isEmpty())
        return failure(FileOperationError, reason);
    QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(copy);
    if (!metadata.ok()) {
        // Unusable metadata is not replaced: it holds the identifier other devices know.
        if (metadata.error().code() != QKAccountMetadata::MissingError)
            return failure(FileOperationError, metadata.error().localizedDescription(), metadata.error());
        metadata = QKAccountMetadata::makeNew();
    }
    // Changes the copy alone, so a failure up to here leaves the original with its old type and
    // its old place.
    metadata->setSynchronizationType(type);
    if (const QKError error = metadata->write(copy))
        return failure(FileOperationError, error.localizedFailureReason(), error);
    if (const QString reason = replacesLeftover ? replaceItem(copy, target) : moveItemWithoutReplacing(copy, target);
        !reason.isEmpty())
        return failure(
            itemExists(target) ? NameExistsError : FileOperationError, itemExists(target) ? occupied : reason);

    // The original goes only now, set aside in one step first: the account is always whole in
    // one of the two places, and in the old one again when it cannot be set aside.
    const QString trash = temporaryPathBeside(source, "trash");
    // When the original cannot be set aside there would be two accounts with one identifier. The
    // new copy is therefore taken out again, itself renamed first so that it disappears in one
    // step.
    if (const QString reason = moveItemWithoutReplacing(source, trash); !reason.isEmpty()) {
        const QString undo = temporaryPathBeside(target, "trash");
        if (moveItemWithoutReplacing(target, undo).isEmpty())
            removeItem(undo);
        return managerError(FileOperationError, description, reason);
    }
    if (!removeItem(trash))
        QK_LOG(QStringLiteral("Cannot remove the moved account's old folder %1").arg(trash));

    // Runs after the disk is in its final state, so listeners that look at the folders find the
    // result. They hear of the removal, the new account and the changed type in this order, and
    // the sync manager is told last.
    if (const QKAccountPromisePtr registered = registeredPromise(promise))
        removePromise(registered);
    // The folder now holds a whole account and is listed just below, so it must no longer wait for
    // its store to be downloaded.
    m_mirrorFoldersWithoutStore.remove(target);
    const QKAccountPromisePtr moved = QKAccountPromise::create(QUrl::fromLocalFile(target));
    addPromise(moved);
    emit synchronizationTypeChanged(moved);
    handToSynchronizationManager(type, target);
    return moved;
}

QString QKDocumentManager::folderForSynchronizationType(QKAccountSynchronizationType type) const
{
    // Types other than Dropbox live in the base folder. An empty result means that there is no
    // sync manager or no usable root, which callers report as missing authorisation.
    if (type != QKAccountSynchronizationType::Dropbox)
        return basePath();
    QKApplicationSyncManager *manager = applicationSyncManagerForSynchronizationType(type);
    const QString root = manager ? cleanPath(manager->syncRootFolderURL()) : QString();
    if (root.isEmpty() || !(QFileInfo(root).isDir() || QDir().mkpath(root)))
        return QString();
    return root;
}

// What a synchronisation pass leaves of an account moved out of the mirror: the server's folder
// listed again, without a store, listed by nobody, and no other account's (its metadata, if it
// came, names the same account). The server keeps its files.
bool QKDocumentManager::isMirrorLeftover(const QString &path, const QString &documentIdentifier)
{
    const QFileInfo info(path);
    // Any of these makes the folder something to keep: it is not a real folder, lies in the base
    // folder, is listed, or has a store. The answer false makes callers treat the name as taken.
    if (!info.isDir() || info.isSymLink() || isSameOrBelow(path, basePath())
        || accountPromiseForURL(QUrl::fromLocalFile(path))
        || itemExists(persistentStoreURLForDocumentURL(QUrl::fromLocalFile(path)).toLocalFile()))
        return false;
    // Without metadata the folder names no account, and the tests above have shown that it has no
    // store, so it may be replaced for any account.
    if (!itemExists(QKAccountMetadata::filePathInFolder(path)))
        return true;
    const QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(path);
    return metadata.ok() && !documentIdentifier.isEmpty() && metadata->documentIdentifier() == documentIdentifier;
}

void QKDocumentManager::handToSynchronizationManager(QKAccountSynchronizationType type, const QString &path) const
{
    QKApplicationSyncManager *manager = applicationSyncManagerForSynchronizationType(type);
    const QUrl url = QUrl::fromLocalFile(path);
    // Types without a sync manager give null and nothing happens. A path that the manager does not
    // cover is not reported to it either.
    if (manager && manager->containsURL(url))
        manager->didUpdateFile(url);
}

QKError QKDocumentManager::backupAccountPromise(const QKAccountPromisePtr &promise, const QUrl &destinationURL)
{
    if (!promise || !promise->exists())
        return missingAccountError(promise);
    if (QKError error = refuseIfOpen(promise))
        return error;
    const QString description = Localized("Account '%@' could not be backed up.", promise->name());
    // The folder part is resolved so that the text comparisons below cannot be misled by a link
    // that leads into the folder of accounts.
    const QString destination = resolvedPath(cleanPath(destinationURL));
    if (destination.isEmpty())
        return managerError(FileOperationError, description, Localized("The folder of the backup does not exist."));
    const QString account = canonicalOrClean(promise->path());
    const QString base = canonicalOrClean(basePath());
    if (isSameOrBelow(destination, account))
        return managerError(
            FileOperationError, description, Localized("The backup cannot be placed inside the account."));
    // Works in both directions. With accounts in "/u/Fimbo/Accounts", a destination of "/u/Fimbo"
    // is refused too, since replacing that folder would take the accounts with it. The last test
    // does the same for an account in the mirror.
    if (isSameOrBelow(destination, base) || isSameOrBelow(base, destination) || isSameOrBelow(account, destination))
        return managerError(
            FileOperationError, description, Localized("The backup cannot be placed in the folder of accounts."));
    // A function and not a value, because the answer is needed twice: before the copy and again
    // just before the swap.
    const auto occupied = [&] { return itemExists(destination) && !isEarlierBackup(destination, promise); };
    const QKError occupiedError = managerError(DestinationExistsError, description,
        Localized("“%@” already exists and is not a backup of this account. Choose another name.",
            QFileInfo(destination).fileName()));
    if (occupied())
        return occupiedError;

    const QString copy = temporaryPathBeside(destination, "backup");
    const QString reason = copyFolder(promise->path(), copy);
    if (!reason.isEmpty()) {
        removeItem(copy);
        return managerError(FileOperationError, description, reason);
    }
    // The copy is verified before the earlier backup is touched, so an account that cannot be
    // opened does not push out a good backup.
    if (const QKError error = verifyAccountCopy(copy)) {
        removeItem(copy);
        return QKError(ErrorDomain, NotAnAccountError, description,
            Localized("The account cannot be opened: %@", reasonOf(error)), error);
    }
    // Something may have been put there while the copy was made.
    if (occupied()) {
        removeItem(copy);
        return occupiedError;
    }
    // replaceItem exchanges an earlier backup for the new one, or simply moves the copy when the
    // name is free.
    if (const QString swapReason = replaceItem(copy, destination); !swapReason.isEmpty()) {
        removeItem(copy);
        return managerError(FileOperationError, description, swapReason);
    }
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
    const QString notAnAccount = Localized("“%@” is not an account.", QFileInfo(source).fileName());
    // The link test is needed because isDir() alone is also true for a link to a folder.
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        return managerError(NotAnAccountError, description, notAnAccount);
    // Covers the account itself, a folder around it and a folder inside it, with links resolved.
    // Copying a folder that encloses the account would include the temporary copy being written.
    if (isSameOrInside(promise->path(), source) || isSameOrInside(source, promise->path()))
        return managerError(FileOperationError, description, Localized("An account cannot be restored from itself."));

    // The account in use stays untouched until replaceItem; the steps before it work on this copy,
    // and a failure there just removes it.
    const QString copy = temporaryPathBeside(promise->path(), "restore");
    const QString reason = copyFolder(source, copy);
    if (!reason.isEmpty()) {
        removeItem(copy);
        return managerError(FileOperationError, description, reason);
    }
    if (const QKError error = verifyAccountCopy(copy)) {
        removeItem(copy);
        return QKError(ErrorDomain, NotAnAccountError, description,
            Localized("“%@” is not an account: %@", QFileInfo(source).fileName(), reasonOf(error)), error);
    }
    // A copy without metadata keeps the identity of the account it replaces.
    if (QKAccountMetadata::read(copy).error().code() == QKAccountMetadata::MissingError) {
        QKResult<QKAccountMetadata> own = QKAccountMetadata::read(promise->path());
        // Used when the backup has no metadata: the account's own is taken over, with its
        // identifier and type. If that cannot be read either, the copy gets new metadata.
        const QKAccountMetadata metadata = own.ok() ? *own : QKAccountMetadata::makeNew();
        if (const QKError error = metadata.write(copy)) {
            removeItem(copy);
            return QKError(ErrorDomain, FileOperationError, description, error.localizedFailureReason(), error);
        }
    }
    // Must follow the step above, as it reads the identifier that the copy ends up with, and must
    // precede the swap, so that a shared one does not appear at the account's path.
    giveFreshIdentifierIfShared(copy, promise->path());
    if (const QString swapReason = replaceItem(copy, promise->path()); !swapReason.isEmpty()) {
        removeItem(copy);
        return managerError(FileOperationError, description, swapReason);
    }

    // The path is unchanged, so the promise stays listed and only rereads its metadata; there is
    // no removal and no new account to report.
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
    // For a folder that yields no account name, the folder name without its last suffix is used:
    // "Books.old.bak" gives "Books.old".
    if (name.isEmpty())
        name = sourceInfo.completeBaseName();
    name = name.normalized(QString::NormalizationForm_C);
    const QString description = Localized("The account “%@” could not be imported.", name);
    const QString notAnAccount = Localized("“%@” is not an account.", sourceInfo.fileName());
    if (!sourceInfo.isDir() || sourceInfo.isSymLink())
        return managerError(NotAnAccountError, description, notAnAccount);
    // Whatever is wrong with the name is reported as an invalid name under the import's own
    // description, with the exact reason kept.
    if (QKError error = validateAccountName(name))
        return QKError(ErrorDomain, InvalidNameError, description, error.localizedFailureReason(), error);
    if (QKError error = ensureBaseFolder())
        return error;
    // Refuses the base folder and any folder around it. The copy is written into the base folder,
    // so such a source would contain its own growing copy.
    if (isSameOrInside(basePath(), source))
        return managerError(FileOperationError, description, Localized("The folder of accounts cannot be imported."));
    if (QKError error = checkNameIsFree(name,
            Localized("An account with this name already exists. Please remove the account before re-importing it.")))
        return error;

    const QString finalPath = folderPathForName(name);
    const QString temporaryPath = temporaryPathBeside(finalPath, "import");
    QString reason = copyFolder(source, temporaryPath);
    if (!reason.isEmpty()) {
        removeItem(temporaryPath);
        return managerError(FileOperationError, description, reason);
    }
    if (const QKError error = verifyAccountCopy(temporaryPath)) {
        removeItem(temporaryPath);
        return QKError(ErrorDomain, NotAnAccountError, description,
            Localized("“%@” is not an account: %@", QFileInfo(source).fileName(), reasonOf(error)), error);
    }
    // The final path is not listed yet, so the identifier is compared with those of the listed
    // accounts. Importing a copy of an account that is still here therefore gives the copy an
    // identifier of its own.
    giveFreshIdentifierIfShared(temporaryPath, finalPath);
    // Does not replace, so an item that took the name while the copy was made is kept and the
    // import fails.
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
    // The presence of this file is also the sign by which a mirror folder counts as a downloaded
    // account; isMirrorLeftover and the sync reports below both test for it.
    return QUrl::fromLocalFile(cleanPath(documentURL) + QStringLiteral("/Document.sqlite"));
}

QKApplicationSyncManager *QKDocumentManager::applicationSyncManagerForSynchronizationType(
    QKAccountSynchronizationType type) const
{
    switch (type) {
    case QKAccountSynchronizationType::None:
    case QKAccountSynchronizationType::ICloud:
        return nullptr;
    case QKAccountSynchronizationType::Dropbox:
        // A getter that has been set takes precedence and may return null, which callers treat as
        // Dropbox not being available. An empty one brings back the shared manager.
        return m_dropboxSyncManagerGetter ? m_dropboxSyncManagerGetter() : QKSharedDropboxSyncManager();
    }
    // Reached only by a value outside the listed types, for instance one cast from a number.
    return nullptr;
}

void QKDocumentManager::setDropboxSyncManagerGetter(QKDropboxSyncManagerGetter getter)
{
    m_dropboxSyncManagerGetter = std::move(getter);
}

void QKDocumentManager::applicationSyncManagerDidFindNewDocuments(
    QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs)
{
    ensureScanned();
    // A folder whose store has not arrived is listed once a download brings it.
    if (manager && !m_watchedSyncManagers.contains(manager)) {
        // Remembers the manager so that repeated reports do not connect the signal again, which
        // would run the check several times for each downloaded file.
        m_watchedSyncManagers.append(manager);
        connect(manager, &QKApplicationSyncManager::didDownloadFile, this, [this] { listMirrorAccountsWithStores(); });
    }
    // Dropbox is the only application synchronisation service here.
    const auto type = QKAccountSynchronizationType::Dropbox;
    for (const QUrl &url : documentURLs) {
        const QString path = cleanPath(url);
        // Skips paths that are not account folders and accounts already listed, so the same URL
        // may be reported more than once.
        if (path.isEmpty() || QKAccountPromise::accountNameForPath(path).isEmpty() || accountPromiseForURL(url))
            continue;
        // The folder can arrive before its contents. It is noted and not listed, since an account
        // without its store could not be opened; listMirrorAccountsWithStores returns to it after
        // each download.
        if (!QFileInfo(persistentStoreURLForDocumentURL(url).toLocalFile()).isFile()) {
            m_mirrorFoldersWithoutStore.insert(path);
            continue;
        }
        m_mirrorFoldersWithoutStore.remove(path);
        const QKAccountPromisePtr promise = QKAccountPromise::create(QUrl::fromLocalFile(path));
        if (promise->synchronizationType() != type) {
            // Whatever the copy says, an account in the mirror is synchronised by it.
            QKResult<QKAccountMetadata> metadata = QKAccountMetadata::read(path);
            // Only readable metadata is corrected. For a copy that says None, the type becomes
            // Dropbox and is written back before the promise is listed, so listeners see the right
            // type.
            if (metadata.ok()) {
                metadata->setSynchronizationType(type);
                if (const QKError error = metadata->write(path))
                    QK_LOG(error.debugDescription());
                promise->reloadMetadata();
            }
        }
        addPromise(promise);
    }
}

void QKDocumentManager::listMirrorAccountsWithStores()
{
    // Collected first and handled after the loop, because
    // applicationSyncManagerDidFindNewDocuments removes paths from the very set being read here.
    QList<QUrl> ready;
    for (const QString &path : std::as_const(m_mirrorFoldersWithoutStore)) {
        if (QFileInfo(persistentStoreURLForDocumentURL(QUrl::fromLocalFile(path)).toLocalFile()).isFile())
            ready << QUrl::fromLocalFile(path);
    }
    // Goes through the normal report, so these accounts get the same checks and the same
    // correction of their type. No manager is passed, as its signal is already connected.
    if (!ready.isEmpty())
        applicationSyncManagerDidFindNewDocuments(nullptr, ready);
}

void QKDocumentManager::applicationSyncManagerDidLoseDocuments(
    QKApplicationSyncManager *manager, const QList<QUrl> &documentURLs)
{
    Q_UNUSED(manager)
    for (const QUrl &url : documentURLs) {
        // Also forgets a folder still waiting for its store; otherwise a later download would keep
        // testing a path that is gone.
        m_mirrorFoldersWithoutStore.remove(cleanPath(url));
        const QKAccountPromisePtr promise = accountPromiseForURL(url);
        // Accounts in the base folder are governed by the scan, which looks at the disk itself, so
        // a report from the sync manager does not remove them.
        if (promise && !isSameOrBelow(promise->path(), basePath()))
            removePromise(promise);
    }
}
