/*
 * Turns an account into an XML property list on disk. The account's export dictionary is first
 * copied without its secret entries, then searched for values of unsupported types, which are
 * logged, and finally serialised and written through QSaveFile. The search is diagnostic: its
 * result does not stop the export, and a failure is reported by the serialiser or the file. Errors
 * from either step come back under one common description, with the specific reason beside it.
 */
#include "ui/export/PalvoroExport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPropertyList.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

bool isSecretKey(const QString &key)
{
    // Matching ignores case and looks anywhere in the key, so "smtpPassword" and "passwordHash"
    // both count, and so would a harmless "tokenCount".
    const QString lower = key.toLower();
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("secret"))
        || lower.contains(QLatin1String("token"));
}

// The locale data is JSON inside one value; its EET certificate is a PKCS#12 file with the
// private key, which no export carries.
QVariant withoutCertificate(const QVariant &representation)
{
    // Remembered so that cleaned data goes back as the type it came in, text or bytes.
    const bool isText = representation.metaType().id() == QMetaType::QString;
    const QByteArray bytes = isText ? representation.toString().toUtf8() : representation.toByteArray();
    QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Data that does not parse as a JSON object cannot be edited. If the word "certificate" occurs
    // in it the whole value is replaced by empty bytes, otherwise it passes unchanged.
    if (!document.isObject())
        return bytes.contains("certificate") ? QVariant(QByteArray()) : representation;
    QJsonObject object = document.object();
    QJsonObject eet = object.value(QStringLiteral("eet")).toObject();
    // Without a certificate the original value is returned, not a reserialised one, so its
    // formatting and key order stay as they were.
    if (!eet.contains(QStringLiteral("certificate")))
        return representation;
    eet.remove(QStringLiteral("certificate"));
    // toObject gave a copy, so the shortened object has to be put back into its parent.
    object.insert(QStringLiteral("eet"), eet);
    const QByteArray cleaned = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return isText ? QVariant(QString::fromUtf8(cleaned)) : QVariant(cleaned);
}

// Works on copies and returns the result, leaving the caller's value untouched. A secret key is
// dropped together with everything beneath it.
QVariant withoutSecrets(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end();) {
            if (isSecretKey(it.key())) {
                // erase returns the entry after the removed one, so the iterator must not be
                // advanced again.
                it = map.erase(it);
                continue;
            }
            // This value is a single string or byte array to the recursion, which would return it
            // as it is; its JSON needs its own treatment.
            if (it.key() == QLatin1String("localeSpecificDataRepresentation")) {
                *it = withoutCertificate(*it);
                ++it;
                continue;
            }
            *it = withoutSecrets(*it);
            ++it;
        }
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = withoutSecrets(item);
        return list;
    }
    default:
        return value;
    }
}

bool isAcceptedLeaf(const QVariant &value)
{
    // Invalid and null values are accepted and so never logged. QKDecimal is compared by meta type
    // because it has no built-in type id to use in the switch.
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>()
        || value.metaType() == QMetaType::fromType<QKDecimal>())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

QString printed(const QVariant &value)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its output
    // into text before the return.
    QDebug(&text).noquote().nospace() << value;
    return text;
}

// Descends depth first and adds one line for each leaf of a type not accepted. The key is null for
// the top value and for list items, whose lines then start with the type name: a QPoint under
// "origin" begins "origin - QPoint - ", in a list "QPoint - ".
void walk(const QVariant &value, const QString *key, QStringList &lines)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        const QVariantMap map = type == QMetaType::QVariantMap ? value.toMap() : [&] {
            // Copied into a map so that a hash is walked in key order, which gives its lines a
            // stable order.
            QVariantMap sorted;
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                sorted.insert(it.key(), it.value());
            return sorted;
        }();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            walk(it.value(), &it.key(), lines);
        return;
    }
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        for (const QVariant &item : list)
            walk(item, nullptr, lines);
        return;
    }
    if (isAcceptedLeaf(value))
        return;
    QString line = key ? *key + QStringLiteral(" - ") : QString();
    line += QString::fromLatin1(value.metaType().name()) + QStringLiteral(" - ") + printed(value);
    lines.append(line);
}

} // namespace

QVariantMap PalvoroExport::exportedDictionary(const QKAccount *account)
{
    return account ? withoutSecrets(account->exportDictionary()).toMap() : QVariantMap();
}

QStringList PalvoroExport::_findOffensiveValue(const QVariant &value)
{
    QStringList lines;
    walk(value, nullptr, lines);
    for (const QString &line : std::as_const(lines))
        QKLog(line, "_findOffensiveValue()", __FILE__, __LINE__);
    return lines;
}

QKError PalvoroExport::exportAccount() const
{
    const QString exportFailed = Localized("The account could not be exported.");
    if (!account || !url.isLocalFile())
        return QKError(QKPropertyList::errorDomain(), QKPropertyList::FileError, exportFailed,
            Localized("Only files on this computer can be written."));
    const QVariantMap dictionary = exportedDictionary(account);
    QKLog(QStringLiteral("Got dictionary."), "export()", __FILE__, __LINE__);
    // Runs before the write, so the log already names the unsupported values if serialising fails.
    _findOffensiveValue(dictionary);

    QKResult<QByteArray> data = QKPropertyList::write(dictionary, QKPropertyList::Format::XML);
    // Domain and code of the serialiser's error are kept and the error itself is attached. Its
    // failure reason is shown, or its description when the reason is empty.
    if (!data)
        return QKError(data.error().domain(), data.error().code(), exportFailed,
            data.error().localizedFailureReason().isEmpty() ? data.error().localizedDescription()
                                                            : data.error().localizedFailureReason(),
            data.error());
    const QString path = url.toLocalFile();
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. A write of fewer bytes than given
    // counts as one, and the target file is replaced only by commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(data.value()) != data.value().size() || !file.commit())
        return QKError(QKPropertyList::errorDomain(), QKPropertyList::FileError, exportFailed,
            Localized("“%@” could not be written: %@", path, file.errorString()));
    return {};
}
