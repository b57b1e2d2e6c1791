/*
 * Turns a property list into objects of an open account in three steps: it reads the file, checks
 * the format version and loads the dictionary. The progress handler is asked before each step, so
 * the import can be stopped until loading begins and not after. On the way the data changes in one
 * respect: documents without an item ID take their document number. Loading runs under a change
 * guard that is committed only on success, so the other ways out leave the account untouched.
 */
#include "importers/QKFimbo1AccountImporter.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPropertyList.h"

#include <QFileInfo>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace {

// Stands in the log both as the method of the entry and, through %1, at the start of each
// message's text.
constexpr const char *importMethod = "-[QKFimbo1AccountImporter importDataFromURL:intoAccount:andReturnError:]";

// The caller passes its own __LINE__, because the macro used in here would give this function's
// line for each message.
void logLine(const QString &message, int line)
{
    QKLog(message, importMethod, __FILE__, line);
}

QString describeVersion(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    return value.toString();
}

// A 1.x document keeps its number as its document number and leaves the item ID empty; here
// the item ID is the number the lists show and the numbering counts, so an empty one takes the
// document number, as a document made in the module does. Anything that is not of the expected
// shape is left for loadFromDictionary to refuse.
QVariantMap withNumbersAsItemIDs(QVariantMap dictionary)
{
    // Container and list, in pairs. A container with two lists comes up twice, and its second turn
    // starts from the dictionary the first one has already updated, so the changes to both lists
    // are kept.
    static const QList<std::pair<const char *, const char *>> lists {{"invoices", "sentInvoices"},
        {"invoices", "receivedInvoices"}, {"jobOffers", "jobOffers"}, {"cashier", "incomeDocuments"},
        {"cashier", "expenseDocuments"}};
    const QString itemIDKey = QStringLiteral("itemID");
    const QString numberKey = QStringLiteral("documentNumber");
    for (const auto &[containerName, listName] : lists) {
        const QString containerKey = QString::fromLatin1(containerName);
        const QString listKey = QString::fromLatin1(listName);
        const QVariant containerValue = dictionary.value(containerKey);
        if (containerValue.metaType().id() != QMetaType::QVariantMap)
            continue;
        QVariantMap container = containerValue.toMap();
        const QVariant listValue = container.value(listKey);
        if (listValue.metaType().id() != QMetaType::QVariantList)
            continue;
        QVariantList items = listValue.toList();
        for (QVariant &item : items) {
            if (item.metaType().id() != QMetaType::QVariantMap)
                continue;
            QVariantMap fields = item.toMap();
            const QVariant itemID = fields.value(itemIDKey);
            const QVariant number = fields.value(numberKey);
            // Only an absent item ID or an empty string is replaced; one of another type stays for
            // the later check to judge. A document number " 2012001 " becomes the item ID
            // "2012001", while one made of spaces alone is not used.
            if ((!itemID.isValid() || (itemID.metaType().id() == QMetaType::QString && itemID.toString().isEmpty()))
                && number.metaType().id() == QMetaType::QString && !number.toString().trimmed().isEmpty()) {
                fields.insert(itemIDKey, number.toString().trimmed());
                item = fields;
            }
        }
        // The lists and maps taken out of a QVariant are copies, so the changed items have to be
        // put back into their container and the container into the dictionary.
        container.insert(listKey, items);
        dictionary.insert(containerKey, container);
    }
    return dictionary;
}

} // namespace

QStringList QKFimbo1AccountImporter::requiredFileNameExtensions() const
{
    return {QStringLiteral("vnk")};
}

// The result 0 serves for both "no version" and "unreadable version", which works because the only
// version accepted is not 0.
int QKFimbo1AccountImporter::databaseVersion(const QVariant &value)
{
    bool ok = false;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qlonglong number = value.toLongLong(&ok);
        // The range is checked before narrowing: 4294967355 is 2^32 + 59 and could come out as 59
        // if it were simply cast to a 32-bit int.
        return ok && number >= 0 && number <= std::numeric_limits<int>::max() ? int(number) : 0;
    }
    case QMetaType::Double: {
        // A real that is a whole number still names the version, as the 1.x program wrote it.
        const double number = value.toDouble();
        // 59.0 gives 59 and 59.5 gives 0. The bounds come first because converting a double too
        // large for qint64 is undefined; a NaN fails the comparisons and gives 0 as well.
        return number >= 0 && number <= 1e6 && number == double(qint64(number)) ? int(number) : 0;
    }
    case QMetaType::QString: {
        // Text must be a whole number apart from outer spaces: " 59 " gives 59, "59.0" and "v59"
        // give 0.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok && number >= 0 ? number : 0;
    }
    default:
        return 0;
    }
}

QKError QKFimbo1AccountImporter::importDataFromURL(const QUrl &url, QKAccount *account)
{
    // The handler is told 0, 1 and 2 of 3, before reading, before the version check and before
    // loading. There is no call with 3 of 3.
    constexpr int steps = 3;
    logLine(QStringLiteral("%1 - will be importing v1.x account from %2")
                .arg(QString::fromLatin1(importMethod), url.toString(QUrl::PreferLocalFile)),
        __LINE__);
    if (!account || !account->managedObjectContext())
        return importerError(Localized("Could not open account."), Localized("No account is open."));
    if (!reportProgress(0, steps))
        return userCancelledError();

    // A password-protected 1.x account is stored encrypted and reads as no property list.
    const QString notReadable = Localized("The account mustn't have a password set. Please remove password from "
                                          "this account and try again.");
    const QString fileName = QFileInfo(url.toLocalFile()).fileName();
    // A URL that is not local is turned into a failed result instead of being returned at once, so
    // it goes through the same logging and error text as a file that cannot be read.
    QKResult<QVariant> read = url.isLocalFile()
        ? QKPropertyList::readFile(url.toLocalFile())
        : QKResult<QVariant>(QKError(QKPropertyList::errorDomain(), QKPropertyList::FileError,
            Localized("Only files on this computer can be imported.")));
    if (!read) {
        const QString reason = read.error().localizedFailureReason().isEmpty() ? read.error().localizedDescription()
                                                                               : read.error().localizedFailureReason();
        logLine(QStringLiteral("%1 - could not read %2: %3").arg(QString::fromLatin1(importMethod), fileName, reason),
            __LINE__);
        return importerError(Localized("Could not open account."),
            Localized("“%@” cannot be read: %@", fileName, reason) + QStringLiteral("\n\n") + notReadable, notReadable,
            read.error());
    }
    if (read.value().metaType().id() != QMetaType::QVariantMap) {
        logLine(QStringLiteral("%1 - %2 holds no dictionary at its top level")
                    .arg(QString::fromLatin1(importMethod), fileName),
            __LINE__);
        return importerError(Localized("Could not open account."),
            Localized("“%@” holds no account dictionary.", fileName) + QStringLiteral("\n\n") + notReadable,
            notReadable);
    }
    const QVariantMap dictionary = read.value().toMap();
    if (!reportProgress(1, steps))
        return userCancelledError();

    // The raw value is kept beside the parsed one, so that the log and the message can show what
    // the file really says where the parsed version is just 0.
    const QVariant versionValue = dictionary.value(databaseVersionKey());
    const int version = databaseVersion(versionValue);
    if (version != supportedDatabaseVersion) {
        logLine(QStringLiteral("%1 - opened an invalid account dictionary, obsolete account version: %2")
                    .arg(QString::fromLatin1(importMethod), describeVersion(versionValue)),
            __LINE__);
        const QString recovery
            = Localized("The account must be saved by the latest version of Fimbo 1.x - 1.9.5 or later.");
        const QString found = versionValue.isValid()
            ? Localized("The file has the format version %@; only version %i can be imported.",
                describeVersion(versionValue), supportedDatabaseVersion)
            : Localized("The file names no format version; only version %i can be imported.", supportedDatabaseVersion);
        return importerError(Localized("This account was not saved by the latest 1.x version."),
            found + QStringLiteral("\n\n") + recovery, recovery);
    }
    logLine(QStringLiteral("%1 - opened a valid account dictionary, account version: %2 available keys: %3")
                .arg(QString::fromLatin1(importMethod), describeVersion(versionValue),
                    QStringList(dictionary.keys()).join(QStringLiteral(", "))),
        __LINE__);
    // The last chance to cancel: from here on the account's context is changed.
    if (!reportProgress(2, steps))
        return userCancelledError();

    // loadFromDictionary checks every item before it inserts one; the guard also takes back
    // what an exception thrown half way would leave.
    QKChangeGuard guard(account->managedObjectContext());
    // A refusal returns from inside this block without reaching commit, which leaves the guard to
    // take the changes back.
    if (const QKError error = account->loadFromDictionary(withNumbersAsItemIDs(dictionary))) {
        logLine(QStringLiteral("%1 - the account dictionary was refused: %2")
                    .arg(QString::fromLatin1(importMethod), error.debugDescription()),
            __LINE__);
        return importerError(Localized("The account could not be imported."),
            (error.localizedFailureReason().isEmpty() ? error.localizedDescription() : error.localizedFailureReason())
                + QStringLiteral("\n\n") + Localized("Nothing was imported."),
            Localized("Nothing was imported."), error);
    }
    guard.commit();
    return {};
}
