/*
 * Persists an object graph in one SQLite file, with one table per root entity that also holds the
 * columns of its subentities, and reads it back into a managed object context. The constructor
 * derives the table layout from the model; opening an existing file then checks it and marks which
 * of those tables and columns it has. Loading creates the objects row by row and links references
 * only once the rows of all tables are read, because a row may point to one that comes later.
 * Saving writes deletes, inserts, updates and the next object ID in a single transaction, and
 * updates the remembered list positions only after the commit. migrateIfNeeded() has to run before
 * the first save to an older file, because an insert names each column the model gives the entity.
 */
#include "FimboCore/store/QKSQLiteStore.h"
#include "FimboCore/store/QKStoreLock.h"

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKObject.h"
#include "FimboCore/store/QKObjectStoreState.h"
#include "QKCore/Localized.h"
#include "QKCore/QKFatalError.h"
#include "QKCore/QKLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Key and value rows about the store itself. readSchema() takes a file without this table, or
// without a "storeFormat" row in it, for something other than a store.
const char metadataTable[] = "QKStoreMetadata";
// Stands for a reference without a stored position. As the smallest qint64 it sorts ahead of real
// positions in linkReferences(), and it can never equal a list index, so changedPositions() sees
// such an element as needing a position.
constexpr qint64 noPosition = std::numeric_limits<qint64>::min();

// Makes a name usable as an SQL identifier by doubling the quotes inside it: a"b becomes "a""b".
// Names cannot be bound as parameters, so they have to go into the statement text this way.
QByteArray quoted(const QByteArray &identifier)
{
    QByteArray result = identifier;
    result.replace('"', "\"\"");
    return '"' + result + '"';
}

// Text as an SQL literal, needed where SQLite takes no bound parameter, as in a column's DEFAULT.
// O'Neil becomes 'O''Neil'.
QByteArray sqlString(const QString &text)
{
    QByteArray result = text.toUtf8();
    result.replace('\'', "''");
    return '\'' + result + '\'';
}

QString dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Converted to UTC first, so the text names the same instant whatever time zone the value was set
// in. The format keeps the milliseconds, and readAttribute() parses with the same one.
QString dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toUTC().toString(Qt::ISODateWithMs);
}

int digit(const unsigned char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1000;
}

// "yyyy-MM-dd" without the cost of a general parser: opening an account reads many.
QDate parseDate(const unsigned char *text, int length)
{
    // The length is tested first, so the two separators are never read past the end of a shorter
    // text. Text of any other shape goes to Qt's parser.
    if (length != 10 || text[4] != '-' || text[7] != '-')
        return QDate::fromString(QString::fromLatin1(reinterpret_cast<const char *>(text), length), Qt::ISODate);
    // "2024-03-09" gives 2 * 1000 + 0 * 100 + 2 * 10 + 4 = 2024, then month 3 and day 9.
    const int year = digit(text[0]) * 1000 + digit(text[1]) * 100 + digit(text[2]) * 10 + digit(text[3]);
    const int month = digit(text[5]) * 10 + digit(text[6]);
    const int day = digit(text[8]) * 10 + digit(text[9]);
    return QDate(year, month, day);
}

// Decimals are kept as text so that their digits survive exactly, where a REAL column would round
// them to binary floating point. Bool and the three integer widths share INTEGER, and
// readAttribute() restores the width from the model.
const char *sqlType(QKAttributeType type)
{
    switch (type) {
    case QKAttributeType::String:
    case QKAttributeType::Decimal:
    case QKAttributeType::Date:
    case QKAttributeType::DateTime:
        return "TEXT";
    case QKAttributeType::Data:
        return "BLOB";
    default:
        return "INTEGER";
    }
}

// The attribute's default as it stands in the table definition. When a migration adds the column,
// SQLite gives this value to the rows already in the table, so it must have the same form that
// bindAttribute() writes and readAttribute() reads.
QByteArray defaultLiteral(const QKAttributeDescription *attribute)
{
    const QVariant value = attribute->defaultValue();
    // A mandatory attribute can get NULL here too; readAttribute() turns that NULL back into the
    // attribute's default.
    if (attribute->isNothing(value))
        return "NULL";
    switch (attribute->type()) {
    case QKAttributeType::String:
        return sqlString(value.toString());
    case QKAttributeType::Bool:
        return value.toBool() ? "1" : "0";
    case QKAttributeType::Int16:
    case QKAttributeType::Int32:
    case QKAttributeType::Int64:
        return QByteArray::number(value.toLongLong());
    case QKAttributeType::Decimal:
        return sqlString(value.value<QKDecimal>().toString());
    case QKAttributeType::Date:
        return sqlString(dateText(value.toDate()));
    case QKAttributeType::DateTime:
        return sqlString(dateTimeText(value.toDateTime()));
    case QKAttributeType::Data:
        // A blob literal is written in hex: the bytes 0A FF become X'0aff'.
        return "X'" + value.toByteArray().toHex() + '\'';
    }
    return "NULL";
}

// Binds one value in its stored form and returns SQLite's result code, which bindRow() passes up
// to fail the save. Text and blobs are bound with SQLITE_TRANSIENT because the local byte arrays
// are gone before the statement is stepped; SQLite has to take its own copy.
int bindAttribute(sqlite3_stmt *statement, int index, const QKAttributeDescription *attribute, const QVariant &value)
{
    // Only an optional attribute is stored as NULL here. An empty mandatory string is stored as
    // empty text, since constData() of an empty byte array is not a null pointer, which SQLite
    // would bind as NULL.
    if (attribute->isOptional() && attribute->isNothing(value))
        return sqlite3_bind_null(statement, index);
    switch (attribute->type()) {
    case QKAttributeType::String: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QKAttributeType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QKAttributeType::Int16:
    case QKAttributeType::Int32:
    case QKAttributeType::Int64:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QKAttributeType::Decimal: {
        const QByteArray text = value.value<QKDecimal>().toString().toLatin1();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QKAttributeType::Date: {
        const QDate date = value.toDate();
        // A date without a value becomes NULL even when the attribute is mandatory, and then reads
        // back as the attribute's default. Date-times below follow the same rule.
        if (date.isNull())
            return sqlite3_bind_null(statement, index);
        const QByteArray text = dateText(date).toLatin1();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QKAttributeType::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            return sqlite3_bind_null(statement, index);
        const QByteArray text = dateTimeText(dateTime).toLatin1();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QKAttributeType::Data: {
        const QByteArray data = value.toByteArray();
        return sqlite3_bind_blob(statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    }
    // Reached only by a type outside the cases above. An error code stops the save instead of
    // leaving the parameter unbound, which SQLite would store as NULL.
    return SQLITE_MISUSE;
}

// The counterpart of bindAttribute(). The storage class is asked for first, because SQLite leaves
// the reported type undefined once a column has been converted.
QVariant readAttribute(sqlite3_stmt *statement, int column, const QKAttributeDescription *attribute)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        // NULL in a mandatory column means that no value was stored, so the model's default takes
        // its place.
        if (!attribute->isOptional())
            return attribute->defaultValue();
        // For an optional attribute NULL means "nothing" in the form its type has for that: a null
        // string, a decimal that is not a number, a null byte array.
        switch (attribute->type()) {
        case QKAttributeType::String:
            return QVariant(QString());
        case QKAttributeType::Decimal:
            return QVariant::fromValue(QKDecimal::notANumber());
        case QKAttributeType::Data:
            return QVariant(QByteArray());
        default:
            return QKAttributeDescription::emptyValue(attribute->type());
        }
    }
    switch (attribute->type()) {
    case QKAttributeType::String: {
        // The text is fetched before its length, because the fetch may convert the value and the
        // length counts the bytes of the converted form.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case QKAttributeType::Bool:
        return QVariant(sqlite3_column_int64(statement, column) != 0);
    case QKAttributeType::Int16:
        // The cast gives the variant the attribute's own integer type rather than SQLite's 64
        // bits, as in the two cases below.
        return QVariant::fromValue(qint16(sqlite3_column_int64(statement, column)));
    case QKAttributeType::Int32:
        return QVariant::fromValue(qint32(sqlite3_column_int64(statement, column)));
    case QKAttributeType::Int64:
        return QVariant::fromValue(qint64(sqlite3_column_int64(statement, column)));
    case QKAttributeType::Decimal: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant::fromValue(
            QKDecimal::fromString(QString::fromLatin1(text, sqlite3_column_bytes(statement, column))));
    }
    case QKAttributeType::Date:
        return QVariant::fromValue(
            parseDate(sqlite3_column_text(statement, column), sqlite3_column_bytes(statement, column)));
    case QKAttributeType::DateTime: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        QDateTime dateTime = QDateTime::fromString(
            QString::fromLatin1(text, sqlite3_column_bytes(statement, column)), Qt::ISODateWithMs);
        return QVariant::fromValue(dateTime);
    }
    case QKAttributeType::Data: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        // SQLite returns a null pointer for a blob of length zero. QByteArray("") is empty but not
        // null, which keeps stored empty data apart from the null array that NULL gives above.
        return QVariant(size > 0 ? QByteArray(data, size) : QByteArray(""));
    }
    }
    return {};
}

// SQLite's header stores its numbers with the high byte first on every platform: 00 00 01 02 gives
// 258. The bytes go through uchar because a signed char of 0xFF would spread its sign over the
// higher bits. The caller must make sure that four bytes exist at `offset`.
quint32 bigEndian32(const QByteArray &bytes, int offset)
{
    return (quint32(uchar(bytes[offset])) << 24) | (quint32(uchar(bytes[offset + 1])) << 16)
        | (quint32(uchar(bytes[offset + 2])) << 8) | quint32(uchar(bytes[offset + 3]));
}

// One to 128 ASCII letters, digits and underscores, not starting with a digit: "Item2" passes,
// "2Item" and an empty name do not. noteUnknownEntity() uses it to tell a plausible name from
// garbage.
bool isIdentifier(const QByteArray &name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && (i == 0 || c < '0' || c > '9'))
            return false;
    }
    return true;
}

// What one damaged byte or a damaged length makes of a name: the same length with one byte
// changed, or cut short.
bool isDamagedFormOf(const QByteArray &name, const QByteArray &known, bool sameTable)
{
    if (name.size() == known.size()) {
        // Counting stops at the second difference, which already decides the answer. "Accoxnt"
        // against "Account" has one and counts as damaged; an identical name has none and does
        // not.
        int differences = 0;
        for (qsizetype i = 0; i < name.size() && differences < 2; ++i)
            differences += name[i] != known[i];
        return differences == 1;
    }
    // "Acc" is a cut form of "Account". This holds only for an entity of the same table, so a new
    // entity whose name merely begins like one stored elsewhere is still accepted.
    return sameTable && name.size() < known.size() && known.startsWith(name);
}

QString openDescription()
{
    return Localized("The account cannot be opened.");
}

QString saveDescription()
{
    return Localized("The changes could not be saved.");
}

// `slot` is the slot of the to-one side in the element's own entity. Elements have few such pairs,
// each searched in turn; noPosition means that none is recorded.
qint64 storedPosition(const QKObjectStoreState &state, int slot)
{
    for (const auto &[s, position] : state.storedPositions()) {
        if (s == slot)
            return position;
    }
    return noPosition;
}

// The position a save gives the to-one side in `slot`, if it gives one.
qint64 positionIn(const QList<std::pair<int, qint64>> &positions, int slot, bool *known)
{
    for (const auto &[s, position] : positions) {
        if (s == slot) {
            *known = true;
            return position;
        }
    }
    *known = false;
    return noPosition;
}

} // namespace

QKSQLiteStore::QKSQLiteStore(const QString &path, const QKManagedObjectModel *model)
    : m_path(path)
    , m_model(model)
{
    // Needs a finished model, since the layout depends on resolved inverses and destinations. The
    // tables keep pointers to its descriptions, so the model has to outlive the store.
    buildTables();
}

// Statements have three owners: the cache holds updates and other shared ones, each table its
// delete, each entity its insert. They must all go before the connection, because sqlite3_close()
// refuses to close while a statement is left. Finalizing a null statement does nothing, so unused
// ones need no test.
QKSQLiteStore::~QKSQLiteStore()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    for (Table &table : m_tables) {
        sqlite3_finalize(table.remove);
        for (EntityColumns &columns : table.entities)
            sqlite3_finalize(columns.insert);
    }
    if (m_db)
        sqlite3_close(m_db);
}

// Returns a store whose schema is known but whose objects are not loaded, and does not migrate an
// older file. On a failed step the unique_ptr destroys the half-opened store and with it the
// connection.
QKResult<std::unique_ptr<QKSQLiteStore>> QKSQLiteStore::open(
    const QString &path, const QKManagedObjectModel *model, Access access)
{
    std::unique_ptr<QKSQLiteStore> store(new QKSQLiteStore(path, model));
    store->m_readOnly = access == Access::ReadOnly;
    const QFileInfo info(path);
    // The lock is taken before the file is examined or created, and the store keeps it. A missing
    // folder is passed over here so that the more exact error below can report it. Read-only
    // access takes no lock.
    if (!store->m_readOnly && info.dir().exists()) {
        QKResult<std::shared_ptr<QKStoreLock>> lock = QKStoreLock::acquire(path);
        if (!lock)
            return lock.error();
        store->m_lock = lock.value();
    }
    if (!info.exists()) {
        if (store->m_readOnly)
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
                openDescription(), Localized("The file %@ cannot be read.", path));
        if (!info.dir().exists())
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
                openDescription(), Localized("The folder %@ does not exist.", info.absolutePath()));
        // The file did not exist a moment ago, so removing it after a failure loses no earlier
        // data.
        if (QKError error = store->openFile(true)) {
            // The store goes first, which closes its connection; some platforms refuse to delete a
            // file that is still open.
            store.reset();
            QFile::remove(path);
            return error;
        }
        if (QKError error = store->createSchema()) {
            store.reset();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
            return error;
        }
        // The schema just written matches the model, so migrateIfNeeded() has nothing to do for
        // this store.
        store->m_createdNow = true;
        return store;
    }

    // Refuse what is not ours before SQLite touches the file.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
            openDescription(), Localized("The file %@ cannot be read.", path));
    // SQLite's file header is 100 bytes long; the fields read below all lie within it. The size is
    // taken in the same go for the truncation check.
    const QByteArray header = file.read(100);
    const qint64 size = file.size();
    file.close();
    // The length is given explicitly because the signature's sixteenth byte is the zero at its
    // end, where the plain constructor would stop after 15.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::NotAStoreError, openDescription(),
            Localized("The file %@ is not an account store.", path));
    // The page size is a two-byte number with the high byte first: 10 00 gives 16 * 256 = 4096.
    // The largest size, 65536, does not fit into two bytes, and the format writes it as 1.
    quint32 pageSize = (quint32(uchar(header[16])) << 8) | quint32(uchar(header[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian32(header, 28);
    // The page count in the header counts only if the change counter at offset 24 equals the one
    // at 92, which SQLite records together with the count. Otherwise the count may be stale and
    // the size test is left out. With a valid count of 10 pages of 4096 bytes, a file shorter than
    // 40960 bytes is refused as truncated.
    const bool sizeIsValid = bigEndian32(header, 24) == bigEndian32(header, 92) && pages > 0;
    // A hot journal means an interrupted save that SQLite rolls back: the size check would
    // wrongly refuse that store.
    if (!hasHotJournal(path) && (pageSize < 512 || (sizeIsValid && qint64(pages) * pageSize > size)))
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::DamagedStoreError,
            openDescription(), Localized("The account file %@ is damaged (truncated).", path));

    if (QKError error = store->openFile(false))
        return error;
    // Runs before the schema is read, so a broken file is reported as damaged rather than as some
    // failure further on.
    if (QKError error = store->quickCheck())
        return error;
    if (QKError error = store->readSchema())
        return error;
    return store;
}

// An empty journal holds nothing to roll back and does not count as hot.
bool QKSQLiteStore::hasHotJournal(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.exists() && journal.size() > 0;
}

// Loads the whole store into a context of its own and returns the first error, running the
// optional `check` only on a complete load. The file at `path` is not written: it is opened
// read-only, or a copy is used. No migration runs, so columns that an older file lacks are loaded
// with their defaults.
QKError QKSQLiteStore::verify(const QString &path, const QKManagedObjectModel *model, const Check &check)
{
    // SQLite rolls an interrupted save back on the first read, which a read-only connection
    // cannot do: check what the open would see on a copy instead.
    std::optional<QTemporaryDir> copyFolder;
    QString checkedPath = path;
    if (hasHotJournal(path)) {
        // Locals are destroyed in reverse order, so the context goes first, then the store with
        // its connection, and the temporary folder last, when its files are closed.
        copyFolder.emplace();
        // The journal copy must be named after the database copy, because SQLite finds a journal
        // by the database's name plus "-journal".
        const QString copy = copyFolder->filePath(QFileInfo(path).fileName());
        if (!copyFolder->isValid() || !QFile::copy(path, copy)
            || !QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal")))
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
                openDescription(), Localized("The file %@ cannot be read.", path));
        checkedPath = copy;
    }
    // The copy is opened for writing so that SQLite can perform the rollback on it; the real file
    // stays read-only.
    QKResult<std::unique_ptr<QKSQLiteStore>> store
        = open(checkedPath, model, checkedPath == path ? Access::ReadOnly : Access::ReadWrite);
    if (!store)
        return store.error();
    QKManagedObjectContext context(model);
    context.m_loading = true;
    QKError error = store.value()->load(&context);
    context.m_loading = false;
    if (!error && check)
        error = check(&context);
    // Done after a failed load as well, since that leaves behind the objects of the rows read
    // before the error.
    context.discardAllObjects();
    context.flushGraveyard();
    return error;
}

QKError QKSQLiteStore::quickCheck()
{
    // The argument 1 stops the check at the first problem. A sound file answers with a single row,
    // "ok"; any other text describes the problem.
    QKResult<sqlite3_stmt *> statement = prepare("PRAGMA quick_check(1)");
    if (!statement)
        return statement.error();
    const int rc = sqlite3_step(statement.value());
    // Copied now, because the column's text belongs to the statement and is gone once that is
    // finalized.
    const QByteArray answer = rc == SQLITE_ROW
        ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement.value(), 0)))
        : QByteArray();
    sqlite3_finalize(statement.value());
    // No row at all means that the check itself could not run, so the connection's own error is
    // reported.
    if (rc != SQLITE_ROW)
        return sqliteError(rc, QKManagedObjectContext::DamagedStoreError, openDescription());
    if (answer != "ok")
        return damaged(QStringLiteral("quick check: %1").arg(QString::fromUtf8(answer)));
    return {};
}

// The localized reason names only the file; the technical detail travels untranslated as the
// underlying error.
QKError QKSQLiteStore::damaged(const QString &detail) const
{
    return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::DamagedStoreError, openDescription(),
        Localized("The account file %@ is damaged.", m_path), QKError(QStringLiteral("QKSQLiteStore"), 0, detail),
        {{QStringLiteral("path"), m_path}});
}

// Fills m_tables and m_tableOfEntity from the model alone; which parts the file really has is
// marked later through the `exists` flags.
void QKSQLiteStore::buildTables()
{
    for (const QKEntityDescription *root : m_model->rootEntities()) {
        Table table;
        table.root = root;
        table.name = root->name().toLatin1();
        QList<const QKEntityDescription *> hierarchy {root};
        // The list grows while it is walked, which collects the hierarchy level by level: a root A
        // with children B and C, and D below B, gives A, B, C, D. An index is used because
        // appending may move the elements.
        for (qsizetype i = 0; i < hierarchy.size(); ++i)
            hierarchy.append(hierarchy.at(i)->subentities());

        // Returns the index of the named column, adding it on first use. Entities of one hierarchy
        // that use the same name share the column, so they must agree on its kind and type, and
        // for a reference also on the table it points to, as the column has one foreign key. A
        // conflict is a mistake in the model and ends the program.
        auto columnFor
            = [&table](const QByteArray &name, Column::Kind kind, QKAttributeType type,
                  const QKAttributeDescription *attribute, const QKRelationshipDescription *relationship) -> int {
            auto it = table.columnIndex.constFind(name);
            if (it != table.columnIndex.constEnd()) {
                const Column &existing = table.columns[size_t(it.value())];
                const bool sameDestination = kind != Column::ToOne
                    || existing.relationship->destination()->rootEntity() == relationship->destination()->rootEntity();
                if (existing.kind != kind || existing.type != type || !sameDestination)
                    QK_FATAL(QStringLiteral("Two entities of %1 store \"%2\" differently")
                                 .arg(QString::fromLatin1(table.name), QString::fromLatin1(name)));
                return it.value();
            }
            Column column;
            column.name = name;
            column.kind = kind;
            column.type = type;
            column.attribute = attribute;
            column.relationship = relationship;
            table.columns.push_back(column);
            const int index = int(table.columns.size() - 1);
            table.columnIndex.insert(name, index);
            return index;
        };

        // Maps each entity's slots to columns of the shared table. insertColumns is the flat list
        // of what an insert writes, and its order fixes the order of the placeholders in
        // prepareInsert() and of the values in bindRow().
        for (const QKEntityDescription *entity : std::as_const(hierarchy)) {
            EntityColumns columns;
            const auto &attributes = entity->attributes();
            for (const QKAttributeDescription *attribute : attributes) {
                const int index
                    = columnFor(attribute->name(), Column::Attribute, attribute->type(), attribute, nullptr);
                columns.attributeColumns.push_back(index);
                columns.insertColumns.push_back(index);
            }
            for (const QKRelationshipDescription *relationship : entity->relationships()) {
                if (relationship->isToMany()) {
                    // A to-many has no column of its own, since its elements carry the reference.
                    // The -1 entries keep both vectors as long as the entity's relationship list,
                    // so a relationship slot can index them directly.
                    columns.toOneColumns.push_back(-1);
                    columns.positionColumns.push_back(-1);
                    continue;
                }
                const int index = columnFor(
                    relationship->name() + "_id", Column::ToOne, QKAttributeType::Int64, nullptr, relationship);
                columns.toOneColumns.push_back(index);
                columns.insertColumns.push_back(index);
                // A position is needed only where the other side is an ordered list. A to-one
                // "owner" with such an inverse gets the columns "owner_id" and "owner_index"; with
                // a to-one inverse or none it gets just "owner_id".
                if (relationship->inverse() && relationship->inverse()->isToMany()) {
                    const int position = columnFor(relationship->name() + "_index", Column::Position,
                        QKAttributeType::Int64, nullptr, relationship);
                    columns.positionColumns.push_back(position);
                    columns.insertColumns.push_back(position);
                } else {
                    columns.positionColumns.push_back(-1);
                }
            }
            table.entities.insert(entity, columns);
        }
        // Taken before the push_back, so the current size is the index the table will have. An
        // index stays right when the vector grows, where a pointer would not.
        for (const QKEntityDescription *entity : std::as_const(hierarchy))
            m_tableOfEntity.insert(entity, int(m_tables.size()));
        m_tables.push_back(std::move(table));
    }
}

QKSQLiteStore::Table &QKSQLiteStore::tableOf(const QKEntityDescription *entity)
{
    // The entity must belong to the store's model. The returned reference stays usable because
    // tables are added only during construction.
    return m_tables[size_t(m_tableOfEntity.value(entity))];
}

QKError QKSQLiteStore::sqliteError(int code, int errorCode, const QString &description) const
{
    // Reads the message of the connection's latest failure, so call this before another SQLite
    // call replaces it. Without a connection the code's general text has to do.
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // Extended result codes keep the primary code in their low byte: 266, a failed read, gives 266
    // & 0xff = 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    // Corruption overrides the caller's error code so that it surfaces as a damaged store, except
    // during a save, which always reports that the save failed.
    if (errorCode != QKManagedObjectContext::SaveFailedError && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB))
        errorCode = QKManagedObjectContext::DamagedStoreError;
    QString reason;
    switch (primary) {
    case SQLITE_FULL:
        reason = Localized("The disk is full.");
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        reason = Localized("The account file or its folder cannot be written.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        reason = Localized("The account file %@ is damaged.", m_path);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = Localized("The account file is in use by another program.");
        break;
    default:
        reason = message;
        break;
    }
    // The full code goes into the underlying error; readSchema() takes it from there to tell
    // damage from a missing table.
    return QKError(QKManagedObjectContext::ErrorDomain, errorCode, description, reason,
        QKError(QStringLiteral("SQLite"), code, message), {{QStringLiteral("path"), m_path}});
}

QKError QKSQLiteStore::openFile(bool create)
{
    // SQLITE_OPEN_NOMUTEX drops SQLite's lock around the connection, so two threads must not use
    // this store at the same time.
    int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It holds the message, so
        // the error is built before the close, and the pointer is cleared so that the destructor
        // does not close it a second time.
        QKError error = sqliteError(rc, QKManagedObjectContext::CannotOpenStoreError, openDescription());
        sqlite3_close(m_db);
        m_db = nullptr;
        return error;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Waits up to five seconds for another connection's lock before a call gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    // SQLite leaves foreign keys off unless each connection turns them on; without this the
    // REFERENCES clauses would not be enforced.
    if (QKError error = execute("PRAGMA foreign_keys=ON"))
        return error;
    // Also a setting of the connection, not of the file. With FULL, SQLite syncs to disk at the
    // critical points of a commit, so a finished save can survive a power failure.
    return execute("PRAGMA synchronous=FULL");
}

QKError QKSQLiteStore::execute(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return sqliteError(rc, QKManagedObjectContext::CannotOpenStoreError, openDescription());
    return {};
}

// The caller owns the statement and has to finalize it or hand it to an owner that does. The
// PERSISTENT flag tells SQLite that it is likely to be kept and reused.
QKResult<sqlite3_stmt *> QKSQLiteStore::prepare(const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    const int rc
        = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return sqliteError(rc, QKManagedObjectContext::CannotOpenStoreError, openDescription());
    }
    return statement;
}

// The cache keeps ownership: callers reset the statement but must not finalize it. The key is the
// exact SQL text, so this suits statements whose values are bound, not written into the text. A
// failed prepare is not cached.
QKResult<sqlite3_stmt *> QKSQLiteStore::cachedStatement(const QByteArray &sql)
{
    if (sqlite3_stmt *statement = m_statements.value(sql))
        return statement;
    QKResult<sqlite3_stmt *> statement = prepare(sql);
    if (statement)
        m_statements.insert(sql, statement.value());
    return statement;
}

// Runs a statement for its effect, skipping any rows, and leaves it ready for the next use. The
// error is built before the reset, while the connection still describes this failure.
QKError QKSQLiteStore::stepToEnd(sqlite3_stmt *statement, int errorCode, const QString &description)
{
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    QKError error;
    if (rc != SQLITE_DONE)
        error = sqliteError(rc, errorCode, description);
    // A reset keeps the bindings, so they are cleared separately; otherwise a later use could
    // write a value left over from this row.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}

// Serves both CREATE TABLE and ALTER TABLE ADD COLUMN, so a new file and a migrated one get the
// same definitions.
QString QKSQLiteStore::columnDefinition(const Table &, const Column &column) const
{
    QByteArray definition = quoted(column.name);
    switch (column.kind) {
    case Column::Attribute:
        definition += ' ' + QByteArray(sqlType(column.type)) + " DEFAULT " + defaultLiteral(column.attribute);
        break;
    // The foreign key is checked at COMMIT rather than at each statement, so a save may insert a
    // row before its target or delete a target before the rows that refer to it. The column has no
    // default, which SQLite demands of a reference column added while foreign keys are on.
    case Column::ToOne:
        definition += " INTEGER REFERENCES "
            + quoted(column.relationship->destination()->rootEntity()->name().toLatin1())
            + "(\"id\") DEFERRABLE INITIALLY DEFERRED";
        break;
    case Column::Position:
        definition += " INTEGER";
        break;
    }
    return QString::fromUtf8(definition);
}

QStringList QKSQLiteStore::indexStatements(const Table &table) const
{
    // One index for each reference column, named after table and column, such as "Item_owner_id";
    // dropIndexesForBulkInsert() builds the same names. SQLite looks up referring rows by this
    // column when it deletes a target, and would scan the table without an index. IF NOT EXISTS
    // lets a migration run these on tables that have them already.
    QStringList statements;
    for (const Column &column : table.columns) {
        if (column.kind != Column::ToOne)
            continue;
        statements.append(QString::fromUtf8("CREATE INDEX IF NOT EXISTS " + quoted(table.name + '_' + column.name)
            + " ON " + quoted(table.name) + '(' + quoted(column.name) + ')'));
    }
    return statements;
}

QKError QKSQLiteStore::createSchema()
{
    // The whole schema is one transaction, so the file never holds only some of the tables.
    // IMMEDIATE takes the write lock at the start.
    QStringList statements {QStringLiteral("BEGIN IMMEDIATE"),
        QStringLiteral("CREATE TABLE \"%1\" (\"key\" TEXT PRIMARY KEY, \"value\" TEXT)")
            .arg(QString::fromLatin1(metadataTable))};
    for (Table &table : m_tables) {
        // An INTEGER PRIMARY KEY is SQLite's own row key, which is why ID order and row order are
        // the same in this store.
        QStringList definitions {
            QStringLiteral("\"id\" INTEGER PRIMARY KEY"), QStringLiteral("\"entity\" TEXT NOT NULL")};
        for (Column &column : table.columns) {
            definitions.append(columnDefinition(table, column));
            // Set before the SQL has run. That does no harm, because open() throws the whole store
            // away when this method fails.
            column.exists = true;
        }
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(QString::fromUtf8(quoted(table.name)), definitions.join(QStringLiteral(", "))));
        statements.append(indexStatements(table));
        table.exists = true;
    }
    // Object IDs start at 1. The values are stored as text, and readSchema() lets SQLite convert
    // them to integers.
    statements.append(QStringLiteral("INSERT INTO \"%1\" VALUES ('storeFormat', '%2'), ('modelVersion', '%3'), "
                                     "('nextObjectID', '1')")
                          .arg(QString::fromLatin1(metadataTable))
                          .arg(storeFormat)
                          .arg(m_model->version()));
    statements.append(QStringLiteral("COMMIT"));
    for (const QString &statement : std::as_const(statements)) {
        if (QKError error = execute(statement.toUtf8())) {
            // The error was built by execute() already, so the rollback cannot replace its
            // message. Its own result is ignored: if BEGIN was what failed, there is no
            // transaction to end.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
    }
    m_storedModelVersion = m_model->version();
    return {};
}

QKError QKSQLiteStore::readSchema()
{
    QKResult<sqlite3_stmt *> metadata = prepare(QByteArray("SELECT \"key\", \"value\" FROM ") + quoted(metadataTable));
    if (!metadata) {
        // The first real read of the schema. Corruption keeps its own error; any other failure,
        // such as a missing table, means that the file is a database but not a store.
        const int code = metadata.error().underlyingError().code() & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return metadata.error();
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::NotAStoreError, openDescription(),
            Localized("The file %@ is not an account store.", m_path));
    }
    int storedFormat = 0;
    qint64 nextObjectID = 1;
    int rc;
    while ((rc = sqlite3_step(metadata.value())) == SQLITE_ROW) {
        const QByteArray key(reinterpret_cast<const char *>(sqlite3_column_text(metadata.value(), 0)));
        const qint64 value = sqlite3_column_int64(metadata.value(), 1);
        if (key == "storeFormat")
            storedFormat = int(value);
        else if (key == "modelVersion")
            m_storedModelVersion = int(value);
        else if (key == "nextObjectID")
            nextObjectID = value;
    }
    sqlite3_finalize(metadata.value());
    if (rc != SQLITE_DONE)
        return sqliteError(rc, QKManagedObjectContext::DamagedStoreError, openDescription());
    // Zero is the value from before the loop, so the row was not there: another program's table
    // may happen to have the same name.
    if (storedFormat == 0)
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::NotAStoreError, openDescription(),
            Localized("The file %@ is not an account store.", m_path));
    // An older format or model version passes here and is left for migrateIfNeeded(). A newer one
    // is refused, since this version could not know what its data means.
    if (storedFormat > storeFormat || m_storedModelVersion > m_model->version())
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::NewerStoreError, openDescription(),
            Localized("The account was saved by a newer version of the program."));
    m_nextObjectID = std::max<qint64>(nextObjectID, 1);

    for (Table &table : m_tables) {
        QKResult<sqlite3_stmt *> info = prepare("PRAGMA table_info(" + quoted(table.name) + ')');
        if (!info)
            return info.error();
        while ((rc = sqlite3_step(info.value())) == SQLITE_ROW) {
            table.exists = true;
            const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(info.value(), 1)));
            auto it = table.columnIndex.constFind(name);
            // Columns the model does not have are ignored; neither loading nor saving names them.
            if (it != table.columnIndex.constEnd())
                table.columns[size_t(it.value())].exists = true;
        }
        sqlite3_finalize(info.value());
        if (rc != SQLITE_DONE)
            return sqliteError(rc, QKManagedObjectContext::DamagedStoreError, openDescription());
    }
    return {};
}

QKError QKSQLiteStore::load(QKManagedObjectContext *context)
{
    LoadState state;
    for (const Table &table : m_tables) {
        if (!table.exists)
            continue;
        if (QKError error = loadTable(context, table, state))
            return error;
    }
    if (QKError error = linkReferences(context, state))
        return error;
    // Guards against a stored counter that lags behind the rows: with a counter of 40 and a
    // highest ID of 57, the next ID is 58.
    m_nextObjectID = std::max(m_nextObjectID, state.maximumID + 1);
    return {};
}

QKError QKSQLiteStore::loadTable(QKManagedObjectContext *context, const Table &table, LoadState &state)
{
    std::vector<int> selected;
    QKResult<sqlite3_stmt *> prepared = prepare(selectStatement(table, selected));
    if (!prepared)
        return prepared.error();
    sqlite3_stmt *statement = prepared.value();
    TableLoadPlan plan = loadPlan(table, selected);
    int rc = SQLITE_DONE;
    // Two kinds of failure come back: `error` for a row whose content is refused, `rc` for SQLite
    // failing to read on. The statement is finalized before either is reported.
    QKError error = loadRows(context, table, statement, plan, state, rc);
    sqlite3_finalize(statement);
    if (error)
        return error;
    if (rc != SQLITE_DONE)
        return sqliteError(rc, QKManagedObjectContext::DamagedStoreError, openDescription());
    return {};
}

// Every column the file has, in the model's order after "id" and "entity"; `selected` gets
// their indexes in the table.
QByteArray QKSQLiteStore::selectStatement(const Table &table, std::vector<int> &selected)
{
    // "id" and "entity" take result columns 0 and 1, so the column at selected[k] arrives as
    // result column k + 2.
    QByteArray sql = "SELECT \"id\", \"entity\"";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (!table.columns[i].exists)
            continue;
        sql += ", " + quoted(table.columns[i].name);
        selected.push_back(int(i));
    }
    sql += " FROM " + quoted(table.name) + " ORDER BY \"id\"";
    return sql;
}

// Works out once per table where each entity's values lie in the result, so that loading a row
// needs no lookups by name.
QKSQLiteStore::TableLoadPlan QKSQLiteStore::loadPlan(const Table &table, const std::vector<int> &selected)
{
    TableLoadPlan result;
    for (auto it = table.entities.cbegin(); it != table.entities.cend(); ++it) {
        const QKEntityDescription *entity = it.key();
        // No row can be an instance of an abstract entity. One that names such an entity is not
        // found in entitiesByName and goes to noteUnknownEntity().
        if (entity->isAbstract())
            continue;
        result.entitiesByName.insert(entity->name().toLatin1(), entity);
        EntityLoadPlan plan;
        const EntityColumns &columns = it.value();
        for (size_t slot = 0; slot < columns.attributeColumns.size(); ++slot) {
            const Column &column = table.columns[size_t(columns.attributeColumns[slot])];
            // Happens when an older file is loaded without migration; loadObject() gives these
            // attributes their defaults.
            if (!column.exists) {
                plan.missing.push_back(entity->attributes()[slot]);
                continue;
            }
            const auto position = std::find(selected.begin(), selected.end(), columns.attributeColumns[slot]);
            // With columns 0, 2 and 5 selected, column 5 is found at place 2 and read from result
            // column 4.
            plan.attributes.emplace_back(int(position - selected.begin()) + 2, entity->attributes()[slot]);
        }
        for (size_t slot = 0; slot < columns.toOneColumns.size(); ++slot) {
            // The reference and its position take the same steps, so both run through one loop,
            // each with its own target list. A negative index means that the relationship has no
            // such column.
            for (const auto &[list, columnIndex] : {std::pair {&plan.toOnes, columns.toOneColumns[slot]},
                     std::pair {&plan.positions, columns.positionColumns[slot]}}) {
                if (columnIndex < 0 || !table.columns[size_t(columnIndex)].exists)
                    continue;
                const auto position = std::find(selected.begin(), selected.end(), columnIndex);
                list->emplace_back(int(position - selected.begin()) + 2, int(slot));
            }
        }
        result.entities.insert(entity, plan);
    }
    return result;
}

// Reads the rows until the first that refuses the store; `rc` gets the last step's code.
QKError QKSQLiteStore::loadRows(QKManagedObjectContext *context, const Table &table, sqlite3_stmt *statement,
    TableLoadPlan &plan, LoadState &state, int &rc) const
{
    // Rows come in runs of one entity: its name is looked up once per run.
    QByteArray lastName;
    const QKEntityDescription *lastEntity = nullptr;
    const EntityLoadPlan *lastPlan = nullptr;
    // Needed beside lastName, which starts out empty: without it an empty name in the first row
    // would look as if it had been examined already and would slip past noteUnknownEntity().
    bool lastKnown = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(statement, 0);
        // Counts unloaded rows too, so a new object never gets the ID of a row that is merely kept
        // in the file.
        state.maximumID = std::max(state.maximumID, id);
        // Tested before the text is fetched, because SQLite would turn a number or a blob into
        // text without complaint.
        if (sqlite3_column_type(statement, 1) != SQLITE_TEXT)
            return damaged(QStringLiteral("row %1 of %2 names no entity").arg(id).arg(QString::fromLatin1(table.name)));
        const auto *nameText = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const int nameLength = sqlite3_column_bytes(statement, 1);
        if (!lastKnown || lastName.size() != nameLength
            || memcmp(lastName.constData(), nameText, size_t(nameLength)) != 0) {
            lastName = QByteArray(nameText, nameLength);
            lastEntity = plan.entitiesByName.value(lastName);
            // The pointer stays valid through the run of rows: loadPlan() put this entity into
            // both maps, so the lookup adds nothing that could move the entries.
            lastPlan = lastEntity ? &plan.entities[lastEntity] : nullptr;
            lastKnown = true;
            if (!lastEntity) {
                if (QKError error = noteUnknownEntity(table, lastName, id, state))
                    return error;
            }
        }
        if (!lastEntity) {
            // Remembered so that linkReferences() can tell a reference to a kept row from one to a
            // row that does not exist.
            state.keptIDs.insert(id);
            continue;
        }
        if (QKError error = loadObject(context, statement, lastEntity, *lastPlan, id, state))
            return error;
    }
    return {};
}

// A row's entity is one of this table, one this version does not know (kept in the file,
// unloaded), or damaged: not a name at all, an entity of another table, or one byte away from
// (or cut short of) the name of a known entity.
QKError QKSQLiteStore::noteUnknownEntity(const Table &table, const QByteArray &name, qint64 id, LoadState &state) const
{
    if (!isIdentifier(name))
        return damaged(QStringLiteral("row %1 of %2 names no entity").arg(id).arg(QString::fromLatin1(table.name)));
    // The model knows the name, yet this table's plan did not accept it, so the row cannot belong
    // here.
    if (m_model->entity(QString::fromLatin1(name)))
        return damaged(QStringLiteral("row %1 of %2 holds a %3")
                           .arg(id)
                           .arg(QString::fromLatin1(table.name), QString::fromLatin1(name)));
    for (const QKEntityDescription *entity : m_model->entities()) {
        // The subtraction gives the table's index, which works only because `table` is an element
        // of m_tables and not a copy.
        const bool sameTable = m_tableOfEntity.value(entity, -1) == int(&table - m_tables.data());
        if (isDamagedFormOf(name, entity->name().toLatin1(), sameTable))
            return damaged(QStringLiteral("row %1 of %2 names a damaged entity \"%3\"")
                               .arg(id)
                               .arg(QString::fromLatin1(table.name), QString::fromLatin1(name)));
    }
    // Logged once per name and load, with the ID of the first row only, however many rows the
    // entity has.
    if (!state.unknownEntities.contains(name)) {
        state.unknownEntities.insert(name);
        QK_LOG(QStringLiteral("Keeping rows of unknown entity %1 unloaded (the first is %2)")
                   .arg(QString::fromLatin1(name))
                   .arg(id));
    }
    return {};
}

// The object of one row, with its values; its references wait for every row to be read.
QKError QKSQLiteStore::loadObject(QKManagedObjectContext *context, sqlite3_stmt *statement,
    const QKEntityDescription *entity, const EntityLoadPlan &plan, qint64 id, LoadState &state) const
{
    // IDs are unique across the whole store, not per table, since a reference is looked up by its
    // ID alone. Kept rows count as well.
    if (context->objectWithID(id) || state.keptIDs.contains(id))
        return damaged(QStringLiteral("object ID %1 is used twice").arg(id));
    QKObject *object = context->newLoadedObject(entity, id);
    for (const auto &[column, attribute] : plan.attributes)
        attribute->setPrimitiveValue(object, readAttribute(statement, column, attribute));
    for (const QKAttributeDescription *attribute : plan.missing)
        attribute->setPrimitiveValue(object, attribute->defaultValue());
    for (const auto &[column, slot] : plan.toOnes) {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL)
            continue;
        // Stays at noPosition when the file has no position column or the row has NULL there;
        // linkReferences() then puts the object ahead of those with a position.
        qint64 position = noPosition;
        for (const auto &[positionColumn, positionSlot] : plan.positions) {
            if (positionSlot == slot && sqlite3_column_type(statement, positionColumn) != SQLITE_NULL)
                position = sqlite3_column_int64(statement, positionColumn);
        }
        // SQLite would convert text or a blob to some number, which could point to a wrong object,
        // so only a true integer is accepted.
        if (sqlite3_column_type(statement, column) != SQLITE_INTEGER)
            return damaged(QStringLiteral("%1 of object %2 is not a reference")
                               .arg(entity->relationships()[size_t(slot)]->nameString())
                               .arg(id));
        state.references.push_back(
            {object, entity->relationships()[size_t(slot)], slot, sqlite3_column_int64(statement, column), position});
    }
    return {};
}

// Sets every reference read and fills the lists they belong to in their stored order.
QKError QKSQLiteStore::linkReferences(QKManagedObjectContext *context, const LoadState &state) const
{
    // One place in a to-many list, collected while the references are walked and inserted only
    // after sorting.
    struct Owned
    {
        QKObject *owner;
        const QKRelationshipDescription *list;
        qint64 position;
        QKObject *element;
    };
    std::vector<Owned> owned;
    bool reportedKept = false;
    for (const Reference &reference : state.references) {
        QKObject *target = context->objectWithID(reference.targetID);
        if (!target && state.keptIDs.contains(reference.targetID)) {
            // An object this version does not load: the file keeps the reference, memory not.
            if (!reportedKept)
                QK_LOG(QStringLiteral("%1 of object %2 points to the unloaded object %3")
                           .arg(reference.relationship->nameString())
                           .arg(reference.object->objectID())
                           .arg(reference.targetID));
            // One log line for the whole load is enough; later references of this kind are skipped
            // silently.
            reportedKept = true;
            continue;
        }
        if (!target)
            return damaged(QStringLiteral("%1 of object %2 points to the missing object %3")
                               .arg(reference.relationship->nameString())
                               .arg(reference.object->objectID())
                               .arg(reference.targetID));
        // This test has to come before setTarget(), whose accessor casts the target to the
        // destination class without checking it.
        if (!target->metaObject()->inherits(reference.relationship->destinationClass()))
            return damaged(QStringLiteral("%1 of object %2 points to object %3, a %4")
                               .arg(reference.relationship->nameString())
                               .arg(reference.object->objectID())
                               .arg(reference.targetID)
                               .arg(target->entity() ? target->entity()->name() : QString()));
        // Sets only the to-one side. The matching list of the target is filled below, when the
        // order of its elements is known.
        reference.relationship->toOne().setTarget(reference.object, target);
        const QKRelationshipDescription *inverse = reference.relationship->inverse();
        if (inverse && inverse->isToMany()) {
            owned.push_back({target, inverse, reference.position, reference.object});
            // Remembered as the file has it, including noPosition, so that changedPositions() can
            // later tell which elements really moved.
            reference.object->storeState().mutableStoredPositions().emplace_back(reference.slot, reference.position);
        }
    }
    // Comparing the pointers only groups the entries by owner and list; within a list the position
    // decides, and equal positions fall back to the object ID so that each load gives the same
    // order.
    std::sort(owned.begin(), owned.end(), [](const Owned &a, const Owned &b) {
        if (a.owner != b.owner)
            return a.owner < b.owner;
        if (a.list != b.list)
            return a.list < b.list;
        if (a.position != b.position)
            return a.position < b.position;
        return a.element->objectID() < b.element->objectID();
    });
    // Inserting at the current count appends. Stored positions 0, 2 and 5 become the indexes 0, 1
    // and 2; the file keeps its gaps until the list is next changed and saved.
    for (const Owned &entry : owned)
        entry.list->toMany().insert(entry.owner, entry.list->toMany().count(entry.owner), entry.element);
    return {};
}

QKError QKSQLiteStore::migrateIfNeeded()
{
    // A version that matches is not enough: a missing table or column also calls for an update.
    bool needed = m_storedModelVersion < m_model->version();
    for (const Table &table : m_tables) {
        needed = needed || !table.exists;
        for (const Column &column : table.columns)
            needed = needed || !column.exists;
    }
    if (m_readOnly || m_createdNow)
        return {};
    // Ours, checked and not newer: keep it a single self-contained file (no write-ahead log).
    sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (!needed)
        return {};

    // The store is ours and of an older version: bring it up to date, adding only.
    QStringList statements {QStringLiteral("BEGIN IMMEDIATE")};
    // Tables and columns that the model no longer has stay in the file with their data.
    for (const Table &table : m_tables) {
        if (!table.exists) {
            QStringList definitions {
                QStringLiteral("\"id\" INTEGER PRIMARY KEY"), QStringLiteral("\"entity\" TEXT NOT NULL")};
            for (const Column &column : table.columns)
                definitions.append(columnDefinition(table, column));
            statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                                  .arg(QString::fromUtf8(quoted(table.name)), definitions.join(QStringLiteral(", "))));
        } else {
            // Rows already in the table take the DEFAULT from the definition, so old objects start
            // with the attribute's default value; a new reference or position starts as NULL.
            for (const Column &column : table.columns) {
                if (!column.exists)
                    statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                          .arg(QString::fromUtf8(quoted(table.name)), columnDefinition(table, column)));
            }
        }
        statements.append(indexStatements(table));
    }
    // Replaces these two rows by their key and leaves "nextObjectID" as it is. Being part of the
    // transaction, the version cannot advance without the tables.
    statements.append(
        QStringLiteral("INSERT OR REPLACE INTO \"%1\" VALUES ('modelVersion', '%2'), ('storeFormat', '%3')")
            .arg(QString::fromLatin1(metadataTable))
            .arg(m_model->version())
            .arg(storeFormat));
    statements.append(QStringLiteral("COMMIT"));
    for (const QString &statement : std::as_const(statements)) {
        if (QKError error = execute(statement.toUtf8())) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::CannotOpenStoreError,
                openDescription(), Localized("The account could not be updated for this version."), error);
        }
    }
    // Marked only after the commit; after a failure the flags still describe the file as it is.
    for (Table &table : m_tables) {
        table.exists = true;
        for (Column &column : table.columns)
            column.exists = true;
    }
    m_storedModelVersion = m_model->version();
    return {};
}

// Writes one row. An insert sets all of its entity's columns, an update only those that changed.
// The columns in `written` decide both the statement's text and the order of the bound values, so
// the two always match.
QKError QKSQLiteStore::writeObject(QKObject *object, bool insert, const Positions &positions)
{
    const QKObjectStoreState &state = object->storeState();
    const QKEntityDescription *entity = state.entity();
    Table &table = tableOf(entity);
    EntityColumns &columns = table.entities[entity];
    const QList<std::pair<int, qint64>> newPositions = positions.value(object);

    // Column index → what goes in it, in statement order. An insert writes its entity's fixed
    // list, read in place: one allocation less for each of a large save's rows.
    std::vector<int> changed;
    if (!insert) {
        changed = changedColumns(object, columns, newPositions);
        // A change to a to-many alone ends here: it is stored in the rows of the elements, not in
        // the owner's.
        if (changed.empty())
            return {};
    }
    const std::vector<int> &written = insert ? columns.insertColumns : changed;

    sqlite3_stmt *statement = insert ? columns.insert : nullptr;
    if (!statement) {
        QKResult<sqlite3_stmt *> prepared = insert ? prepareInsert(table, columns) : updateStatement(table, written);
        if (!prepared)
            return prepared.error();
        statement = prepared.value();
    }
    // The statement is kept for reuse, so after a failed bind it must not carry part of this row's
    // values over to the next object.
    if (const int rc = bindRow(statement, object, insert, table, columns, written, newPositions); rc != SQLITE_OK) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return sqliteError(rc, QKManagedObjectContext::SaveFailedError, saveDescription());
    }
    return stepToEnd(statement, QKManagedObjectContext::SaveFailedError, saveDescription());
}

// An update's columns: the changed values, to-ones and positions, in table order.
std::vector<int> QKSQLiteStore::changedColumns(
    QKObject *object, const EntityColumns &columns, const QList<std::pair<int, qint64>> &newPositions)
{
    const QKObjectStoreState &state = object->storeState();
    std::vector<int> changed;
    for (int slot : state.dirtyAttributes())
        changed.push_back(columns.attributeColumns[size_t(slot)]);
    for (int slot : state.dirtyRelationships()) {
        // A negative column marks a to-many, which has nothing to write in this row.
        if (columns.toOneColumns[size_t(slot)] < 0)
            continue;
        changed.push_back(columns.toOneColumns[size_t(slot)]);
        const QKRelationshipDescription *relationship = state.entity()->relationships()[size_t(slot)];
        // The object has left its list. No new position exists for it, so bindRow() writes NULL
        // and the old position does not stay behind without an owner.
        if (columns.positionColumns[size_t(slot)] >= 0 && !relationship->toOne().target(object))
            changed.push_back(columns.positionColumns[size_t(slot)]);
    }
    for (const auto &[slot, position] : newPositions) {
        Q_UNUSED(position);
        changed.push_back(columns.positionColumns[size_t(slot)]);
    }
    // Sorting gives the same set of columns the same SQL text, which lets updateStatement() find
    // it in the cache; unique() drops a column named by two of the loops: 5, 2, 5 becomes 2, 5.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

// Prepared once per entity and kept with its columns.
QKResult<sqlite3_stmt *> QKSQLiteStore::prepareInsert(const Table &table, EntityColumns &columns)
{
    // Placeholders stand in the order bindRow() fills them: ID, entity, then insertColumns. Two
    // such columns give VALUES (?, ?, ?, ?).
    QByteArray sql = "INSERT INTO " + quoted(table.name) + " (\"id\", \"entity\"";
    QByteArray values = "?, ?";
    for (int index : columns.insertColumns) {
        sql += ", " + quoted(table.columns[size_t(index)].name);
        values += ", ?";
    }
    sql += ") VALUES (" + values + ')';
    QKResult<sqlite3_stmt *> prepared = prepare(sql);
    if (prepared)
        columns.insert = prepared.value();
    return prepared;
}

// Cached by its text, so each set of changed columns is prepared once.
QKResult<sqlite3_stmt *> QKSQLiteStore::updateStatement(const Table &table, const std::vector<int> &written)
{
    // `written` must not be empty, or the text would be no valid SQL; writeObject() returns before
    // that can happen. Two columns give: UPDATE "Item" SET "name" = ?, "owner_id" = ? WHERE "id" =
    // ?.
    QByteArray sql = "UPDATE " + quoted(table.name) + " SET ";
    for (size_t i = 0; i < written.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += quoted(table.columns[size_t(written[i])].name) + " = ?";
    }
    sql += " WHERE \"id\" = ?";
    return cachedStatement(sql);
}

// Binds the object's values in statement order: an insert's "id" and "entity" first, an
// update's "id" last.
int QKSQLiteStore::bindRow(sqlite3_stmt *statement, QKObject *object, bool insert, const Table &table,
    EntityColumns &columns, const std::vector<int> &written, const QList<std::pair<int, qint64>> &newPositions)
{
    const QKObjectStoreState &state = object->storeState();
    const QKEntityDescription *entity = state.entity();
    int parameter = 1;
    int rc = SQLITE_OK;
    if (insert) {
        rc = sqlite3_bind_int64(statement, parameter++, state.objectID());
        // Bound without a copy, so the bytes have to outlive the step. That is why the name is
        // kept with the entity's columns rather than in a local variable.
        if (columns.entityName.isEmpty())
            columns.entityName = entity->name().toLatin1();
        const QByteArray &name = columns.entityName;
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(statement, parameter++, name.constData(), int(name.size()), SQLITE_STATIC);
    }
    const auto &attributes = entity->attributes();
    const auto &relationships = entity->relationships();
    for (int index : written) {
        if (rc != SQLITE_OK)
            break;
        const Column &column = table.columns[size_t(index)];
        switch (column.kind) {
        case Column::Attribute: {
            // Looked up by name in the object's own entity, because a shared column holds the
            // description of whichever entity named it first, and the slot may differ between the
            // two. The two cases below do the same for relationships.
            const int slot = entity->attributeSlot(column.name);
            const QKAttributeDescription *attribute = attributes[size_t(slot)];
            rc = bindAttribute(statement, parameter++, attribute, attribute->value(object));
            break;
        }
        case Column::ToOne: {
            const int slot = entity->relationshipSlot(column.relationship->name());
            QKObject *target = relationships[size_t(slot)]->toOne().target(object);
            // The target's row may not be in the file yet when both are new; the deferred foreign
            // key allows that until the commit.
            rc = target ? sqlite3_bind_int64(statement, parameter++, target->objectID())
                        : sqlite3_bind_null(statement, parameter++);
            break;
        }
        case Column::Position: {
            const int slot = entity->relationshipSlot(column.relationship->name());
            bool known = false;
            const qint64 position = positionIn(newPositions, slot, &known);
            // Without a new position the column becomes NULL, as for an object that is in no list.
            rc = known ? sqlite3_bind_int64(statement, parameter++, position)
                       : sqlite3_bind_null(statement, parameter++);
            break;
        }
        }
    }
    if (!insert && rc == SQLITE_OK)
        rc = sqlite3_bind_int64(statement, parameter++, state.objectID());
    return rc;
}

// Sees the table as it is inside the running transaction, so rows that this save has deleted no
// longer count. A failure counts as not empty, which keeps the indexes in place.
bool QKSQLiteStore::isTableEmpty(const Table &table)
{
    QKResult<sqlite3_stmt *> statement = cachedStatement("SELECT 1 FROM " + quoted(table.name) + " LIMIT 1");
    if (!statement)
        return false;
    const bool empty = sqlite3_step(statement.value()) == SQLITE_DONE;
    // A statement that stopped on a row stays active, and SQLite refuses to drop an index while
    // one is. The reset ends it.
    sqlite3_reset(statement.value());
    return empty;
}

QKError QKSQLiteStore::save(QKManagedObjectContext *context)
{
    // A transaction whose pages outgrow SQLite's page cache (2 MB by default) spills them to the
    // file and reads them back while it runs, a cost that grows faster than the save. The cache
    // is widened (to 512 MB at most) for a large save and given back after it.
    const qsizetype changed = context->m_inserted.size() + context->m_updated.size() + context->m_deleted.size();
    const bool largeSave = changed > 2000;
    if (largeSave)
        sqlite3_exec(m_db, "PRAGMA cache_size=-524288", nullptr, nullptr, nullptr);
    // Runs on each way out below, including a failed BEGIN. Negative sizes count KiB, so -524288
    // is 512 MB and -2000 is the default again.
    const auto restoreCache = qScopeGuard([this, largeSave] {
        if (largeSave)
            sqlite3_exec(m_db, "PRAGMA cache_size=-2000", nullptr, nullptr, nullptr);
    });
    // IMMEDIATE asks for the write lock now, so a busy file is noticed before any row is written.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return sqliteError(rc, QKManagedObjectContext::SaveFailedError, saveDescription());

    // In ID order, which is row order and near enough allocation order: walked in the set's hash
    // order instead, every object of a large save is a cache miss, a cost growing with the save.
    const QList<QKObject *> inserted = context->insertedObjects();
    const Positions positions = changedPositions(context, inserted);
    QList<Table *> rebuiltIndexes;
    // Deletes run before the bulk check, so a table that this save empties can still take the
    // faster path.
    QKError error = deleteRows(context);
    if (!error && largeSave)
        error = dropIndexesForBulkInsert(inserted, rebuiltIndexes);
    if (!error)
        error = writeObjects(context, inserted, positions);
    if (!error)
        error = rebuildIndexes(rebuiltIndexes);
    const qint64 nextObjectID = context->m_nextObjectID;
    if (!error)
        error = writeNextObjectID(nextObjectID);
    if (!error) {
        // The deferred foreign keys are checked here, so a reference to a missing row fails the
        // commit. The transaction then stays open and needs the rollback below.
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            error = sqliteError(rc, QKManagedObjectContext::SaveFailedError, saveDescription());
    }
    if (error) {
        // After some errors, such as a full disk, SQLite may have rolled back by itself; another
        // ROLLBACK would then fail for want of a transaction.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }

    // Memory follows the file only after the commit. After a failure nothing is noted, so the next
    // save works out the same changes again.
    m_nextObjectID = nextObjectID;
    rememberPositions(context, positions);
    return {};
}

QKSQLiteStore::Positions QKSQLiteStore::changedPositions(
    QKManagedObjectContext *context, const QList<QKObject *> &inserted)
{
    Positions positions;
    // Every new owned object gets one: grown once, not rehashed over and over in a large save.
    positions.reserve(context->m_inserted.size());
    // Compares a list with the positions last stored and notes the elements that differ, under the
    // slot of their to-one side. That inverse must exist, since the element's row is the only
    // place where the position is kept.
    auto collect = [&positions](QKObject *owner, const QKRelationshipDescription *relationship) {
        const QKRelationshipDescription *inverse = relationship->inverse();
        const int inverseSlot = inverse->entity()->slotOf(inverse);
        const int count = relationship->toMany().count(owner);
        for (int i = 0; i < count; ++i) {
            QKObject *element = relationship->toMany().at(owner, i);
            // Stored as A 0, B 1, C 2: appending D writes only D; removing A writes B as 0 and C
            // as 1; moving C to the front writes all three.
            if (element->isInserted() || storedPosition(element->storeState(), inverseSlot) != i)
                positions[element].append({inverseSlot, i});
        }
    };
    for (QKObject *object : inserted) {
        for (const QKRelationshipDescription *relationship : object->storeState().entity()->relationships()) {
            if (relationship->isToMany())
                collect(object, relationship);
        }
    }
    for (QKObject *object : std::as_const(context->m_updated)) {
        const QKObjectStoreState &state = object->storeState();
        // Only lists that were changed are walked; the others still match their stored positions
        // or keep gaps that do not alter their order.
        for (int slot : state.dirtyRelationships()) {
            const QKRelationshipDescription *relationship = state.entity()->relationships()[size_t(slot)];
            if (relationship->isToMany())
                collect(object, relationship);
        }
    }
    return positions;
}

// The deferred foreign keys make the order of the deletes unimportant, so the set is walked as it
// comes. Each table's statement is prepared at its first delete and kept.
QKError QKSQLiteStore::deleteRows(QKManagedObjectContext *context)
{
    for (QKObject *object : std::as_const(context->m_deleted)) {
        Table &table = tableOf(object->storeState().entity());
        if (!table.remove) {
            QKResult<sqlite3_stmt *> prepared = prepare("DELETE FROM " + quoted(table.name) + " WHERE \"id\" = ?");
            if (!prepared)
                return prepared.error();
            table.remove = prepared.value();
        }
        sqlite3_bind_int64(table.remove, 1, object->objectID());
        if (QKError error = stepToEnd(table.remove, QKManagedObjectContext::SaveFailedError, saveDescription()))
            return error;
    }
    return {};
}

// A table that starts empty and takes many rows gets its indexes built once after the rows
// instead of kept up row by row: each indexed row would otherwise land on a random leaf of
// every index, a cost per row that grows with the table. Dropped inside the transaction, so a
// failed save gives them back with the rollback.
QKError QKSQLiteStore::dropIndexesForBulkInsert(const QList<QKObject *> &inserted, QList<Table *> &rebuiltIndexes)
{
    // Counted per table, so the objects of a root entity and of its subentities add up.
    QHash<Table *, qsizetype> insertedRows;
    for (QKObject *object : inserted)
        ++insertedRows[&tableOf(object->storeState().entity())];
    QKError error;
    for (auto it = insertedRows.cbegin(); it != insertedRows.cend() && !error; ++it) {
        Table *table = it.key();
        // The save as a whole being large is not enough: the table itself must get more than 2000
        // rows and hold none yet.
        if (it.value() <= 2000 || !isTableEmpty(*table))
            continue;
        for (const Column &column : table->columns) {
            if (column.kind == Column::ToOne
                && (error = execute("DROP INDEX IF EXISTS " + quoted(table->name + '_' + column.name))))
                break;
        }
        // Remembered for rebuildIndexes(), which has to run in the same transaction, or the commit
        // would leave the table without its indexes.
        rebuiltIndexes.append(table);
    }
    return error;
}

QKError QKSQLiteStore::writeObjects(
    QKManagedObjectContext *context, const QList<QKObject *> &inserted, const Positions &positions)
{
    // In ID order, which is row order: each row lands beside the one before instead of on a
    // random page of a table larger than the page cache.
    for (QKObject *object : inserted) {
        if (QKError error = writeObject(object, true, positions))
            return error;
    }
    // An updated object that also moved in a list gets its new position in the same UPDATE as its
    // other changes.
    for (QKObject *object : context->updatedObjects()) {
        if (QKError error = writeObject(object, false, positions))
            return error;
    }
    // Objects moved in a list but otherwise unchanged.
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        QKObject *object = it.key();
        // Inserted and updated objects already had their positions written above. For what is left
        // the UPDATE sets just the position column.
        if (object->storeState().lifecycle() == QKObjectStoreState::Lifecycle::Registered
            && !context->m_updated.contains(object)) {
            if (QKError error = writeObject(object, false, positions))
                return error;
        }
    }
    return {};
}

QKError QKSQLiteStore::rebuildIndexes(const QList<Table *> &tables)
{
    for (const Table *table : tables) {
        for (const QString &statement : indexStatements(*table)) {
            if (QKError error = execute(statement.toUtf8()))
                return error;
        }
    }
    return {};
}

QKError QKSQLiteStore::writeNextObjectID(qint64 nextObjectID)
{
    // Written in the same transaction as the rows, so the counter in the file cannot fall behind
    // the IDs this save has used.
    QKResult<sqlite3_stmt *> metadata = cachedStatement(QByteArray("INSERT OR REPLACE INTO ") + quoted(metadataTable)
        + " (\"key\", \"value\") VALUES ('nextObjectID', ?)");
    if (!metadata)
        return metadata.error();
    sqlite3_bind_int64(metadata.value(), 1, nextObjectID);
    return stepToEnd(metadata.value(), QKManagedObjectContext::SaveFailedError, saveDescription());
}

// After the commit: the stored positions are now the written ones.
void QKSQLiteStore::rememberPositions(QKManagedObjectContext *context, const Positions &positions)
{
    // An element's new position replaces the remembered one for the same slot, or is added if
    // there was none. Positions that were not written already match the file.
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        auto &stored = it.key()->storeState().mutableStoredPositions();
        for (const auto &[slot, position] : it.value()) {
            auto existing
                = std::find_if(stored.begin(), stored.end(), [slot = slot](const auto &e) { return e.first == slot; });
            if (existing != stored.end())
                existing->second = position;
            else
                stored.emplace_back(slot, position);
        }
    }
    // Objects that left a list: their stored position is gone with their owner.
    for (QKObject *object : std::as_const(context->m_updated)) {
        QKObjectStoreState &state = object->storeState();
        for (int slot : state.dirtyRelationships()) {
            const QKRelationshipDescription *relationship = state.entity()->relationships()[size_t(slot)];
            // The save has written NULL for this position. If the old number stayed, an object
            // that left at index 2 and later came back at index 2 would look unchanged in
            // changedPositions(), and its row would keep the NULL.
            if (!relationship->isToMany() && !relationship->toOne().target(object)) {
                auto &stored = state.mutableStoredPositions();
                stored.erase(
                    std::remove_if(stored.begin(), stored.end(), [slot](const auto &e) { return e.first == slot; }),
                    stored.end());
            }
        }
    }
}
