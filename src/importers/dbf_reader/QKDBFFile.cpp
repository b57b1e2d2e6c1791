/*
 * Reads a whole dBase table from memory into records keyed by column name, or gives an error and
 * no table at all. Both entry points, a path or a byte array, end in parse(), which checks the
 * header itself, opens the same bytes in shapelib through in-memory hooks and compares the two
 * views of the columns. shapelib then hands over raw records, and the fields are cut out, trimmed
 * and converted here by column type. The hooks share one thread-local pointer, which has to be set
 * just before the open and cleared after it.
 */
#include "importers/dbf_reader/QKDBFFile.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <utility>

const QString QKDBFFile::ErrorDomain = QStringLiteral("QKDBFFileErrorDomain");

namespace {

// The field descriptors start right after these 32 bytes, each as long as FieldDescriptorSize.
constexpr int FileHeaderSize = 32;
constexpr int FieldDescriptorSize = 32;
constexpr unsigned char HeaderTerminator = 0x0D;
// dBase IV and FoxPro allow 255 fields; a header claiming more is not a table.
constexpr int MaximumFieldCount = 255;

// The table's bytes as shapelib's file hooks see them: it reads through these, never the disk.
struct MemoryFile
{
    // Borrowed: the byte array it points into has to stay alive and unchanged while a handle is
    // open.
    const char *data = nullptr;
    SAOffset size = 0;
    // Kept between 0 and `size` by the read and seek hooks, so `size - position` cannot wrap
    // round.
    SAOffset position = 0;
};

// shapelib's hooks carry no context: the file being opened is handed over here, on the thread
// that opens it, and taken by the first open of a ".dbf" name (the ".cpg" it also tries finds
// nothing).
thread_local MemoryFile *t_fileToOpen = nullptr;

// The handle shapelib passes back is the very pointer memoryOpen() returned, merely cast.
MemoryFile *memoryFile(SAFile file)
{
    return reinterpret_cast<MemoryFile *>(file);
}

SAFile memoryOpen(const char *fileName, const char *)
{
    const std::size_t length = std::strlen(fileName);
    // The length test comes first because the suffix is compared from `length - 4`, which would
    // wrap for a shorter name.
    if (!t_fileToOpen || length < 4 || qstrnicmp(fileName + length - 4, ".dbf", 4) != 0)
        return nullptr;
    // Taking the pointer also clears it, so a second open cannot get the same MemoryFile and share
    // its position.
    MemoryFile *file = std::exchange(t_fileToOpen, nullptr);
    file->position = 0;
    return reinterpret_cast<SAFile>(file);
}

// Follows fread: counts in items and returns how many whole ones were copied, 0 at the end of the
// data.
SAOffset memoryRead(void *buffer, SAOffset size, SAOffset count, SAFile handle)
{
    MemoryFile *file = memoryFile(handle);
    // A zero `size` has to leave here, since the next step divides by it.
    if (size == 0 || count == 0 || file->position >= file->size)
        return 0;
    // Only whole items are given: with 10 bytes left, a request for 5 items of 4 bytes yields 2
    // and moves the position by 8. Dividing first also avoids multiplying an unchecked `count` by
    // `size`.
    const SAOffset available = (file->size - file->position) / size;
    const SAOffset items = count < available ? count : available;
    std::memcpy(buffer, file->data + file->position, items * size);
    file->position += items * size;
    return items;
}

// Reports no items written, which to shapelib is a failed write; the bytes are const and stay as
// they are.
SAOffset memoryWrite(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

// Follows fseek: 0 on success, nonzero on failure, and a failed seek leaves the position alone.
SAOffset memorySeek(SAFile handle, SAOffset offset, int whence)
{
    MemoryFile *file = memoryFile(handle);
    SAOffset base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->size;
    // SAOffset is unsigned, so a negative offset arrives as a huge number and the first test
    // refuses it before the sum could wrap. Landing exactly on the end is allowed: with size 100
    // and position 60, moving on by 40 works and by 41 fails.
    if (offset > file->size || base + offset > file->size)
        return SAOffset(-1);
    file->position = base + offset;
    return 0;
}

SAOffset memoryTell(SAFile handle)
{
    return memoryFile(handle)->position;
}

int memoryFlush(SAFile)
{
    return 0;
}

// Nothing to free: the MemoryFile belongs to whoever called openInMemory().
int memoryClose(SAFile)
{
    return 0;
}

// Always a failure, so shapelib cannot delete a file on disk through these hooks.
int memoryRemove(const char *)
{
    return -1;
}

// The text goes to the log only; the callers learn of a failure from what shapelib's functions
// return.
void libraryError(const char *message)
{
    QK_LOG(QStringLiteral("shapelib: %1").arg(QString::fromLocal8Bit(message)));
}

// Values are parsed from the raw record text, so shapelib's own conversion is not wanted.
// DBFReadDoubleAttribute() on such a handle would give 0; do not use it here.
double noAtof(const char *)
{
    return 0;
}

struct HandleCloser
{
    // unique_ptr skips the deleter for a null handle, so a refused open needs no special care.
    void operator()(DBFInfo *handle) const { DBFClose(handle); }
};
using Handle = std::unique_ptr<DBFInfo, HandleCloser>;

// Put together byte by byte, so neither the machine's byte order nor alignment matters: 2C 01 00
// 00 gives 44 + 256 = 300. Each byte is widened before its shift, as a high byte shifted by 24
// would not fit an int.
quint32 littleEndian32(const uchar *bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

quint16 littleEndian16(const uchar *bytes)
{
    return quint16(bytes[0] | bytes[1] << 8);
}

// A closed list: a file whose first byte is not here is refused before any other header field is
// looked at.
bool isKnownVersion(unsigned char version)
{
    switch (version) {
    case 0x02: // FoxBase
    case 0x03: // dBase III
    case 0x04: // dBase IV
    case 0x05: // dBase V
    case 0x30: // Visual FoxPro
    case 0x31: // Visual FoxPro with auto-increment
    case 0x32: // Visual FoxPro with varchar
    case 0x43: // dBase IV SQL table
    case 0x63: // dBase IV SQL system file
    case 0x83: // dBase III with memo
    case 0x8B: // dBase IV with memo
    case 0x8E: // dBase IV with SQL table
    case 0xCB: // dBase IV SQL table with memo
    case 0xE5: // HiPer-Six with memo
    case 0xF5: // FoxPro with memo
    case 0xFB: // FoxBase with memo
        return true;
    default:
        return false;
    }
}

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\0';
}

// The field's text without surrounding blanks (dBase pads with spaces, some writers with NUL).
QByteArrayView trimmed(QByteArrayView field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlank(field[begin]))
        ++begin;
    while (end > begin && isBlank(field[end - 1]))
        --end;
    // A view into the caller's bytes, not a copy; a field of blanks alone gives an empty one.
    return field.sliced(begin, end - begin);
}

// An optional sign, digits with at most one ".", and for "F" an exponent.
bool isNumberText(QByteArrayView text, bool allowExponent)
{
    // “-12.5”, “.5” and “5.” pass; “-”, “.”, “1.2.3” and “1 2” do not, since one digit is required
    // and blanks inside are refused.
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if ((c == 'e' || c == 'E') && allowExponent && digits) {
            // The exponent must run to the end of the text and have a digit of its own: “1.5E+03”
            // passes, “1E” and “1E+” fail.
            ++i;
            if (i < text.size() && (text[i] == '-' || text[i] == '+'))
                ++i;
            if (i == text.size())
                return false;
            for (; i < text.size(); ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return false;
            }
            return true;
        } else {
            return false;
        }
    }
    return digits;
}

// The caller must have checked that these are all digits, and few enough for an int; dateValue()
// passes at most four.
int digitsValue(QByteArrayView digits)
{
    int value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

QString shown(QByteArrayView text)
{
    // Only for messages: what the field holds, readable whatever its bytes.
    QString shown = QString::fromLatin1(text.first(qMin<qsizetype>(text.size(), 40)));
    for (QChar &c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(u' ');
    }
    return shown;
}

QKError tableError(int code, const QString &reason)
{
    return QKError(QKDBFFile::ErrorDomain, code, Localized("The table cannot be read."), reason);
}

// Where a field lies in a record, in bytes. Offsets count from the deletion flag at 0, so the
// first field starts at 1.
struct FieldLayout
{
    char nativeType = 0;
    int offset = 0;
    int width = 0;
};

SAHooks memoryHooks()
{
    SAHooks hooks;
    // The defaults fill the whole structure first, so a hook not replaced below still holds
    // something valid.
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = memoryOpen;
    hooks.FRead = memoryRead;
    hooks.FWrite = memoryWrite;
    hooks.FSeek = memorySeek;
    hooks.FTell = memoryTell;
    hooks.FFlush = memoryFlush;
    hooks.FClose = memoryClose;
    hooks.Remove = memoryRemove;
    hooks.Error = libraryError;
    hooks.Atof = noAtof;
    return hooks;
}

// What the values of one table are read with, for their messages too.
struct FieldContext
{
    // A reference to the table's own name: the context must not outlive the parse() call that
    // builds it.
    const QString &fileName;
    QKDBFStringEncoding encoding;
    unsigned char languageDriver;
    // Marked with a code page we do not read: only ASCII text is the same in every one.
    bool foreignCodePage;
};

QKError stringValue(const QKDBFColumn &column, QByteArrayView text, const QString &recordText,
    const FieldContext &context, QVariant &value)
{
    // trimmed() has already taken the NULs off both ends, so one found here stands between other
    // characters.
    if (text.contains('\0'))
        return tableError(QKDBFFile::TextError,
            Localized("%@, record %@, column %@: the text holds a NUL character.", context.fileName, recordText,
                column.columnName()));
    // Pure ASCII is let through even here; a byte from 0x80 up could be a different letter in each
    // code page, so the import stops instead of storing a wrong one.
    if (context.foreignCodePage && std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80; })) {
        return tableError(QKDBFFile::TextError,
            Localized("%@ is in a code page that cannot be read (language driver 0x%@): record %@, column "
                      "%@ holds letters outside ASCII.",
                context.fileName, QString::number(context.languageDriver, 16).toUpper(), recordText,
                column.columnName()));
    }
    const std::optional<QString> decoded = QKDBFStringEncodings::decode(text, context.encoding);
    if (!decoded) {
        return tableError(QKDBFFile::TextError,
            Localized("%@, record %@, column %@: the text is not in code page %@.", context.fileName, recordText,
                column.columnName(), QKDBFStringEncodings::name(context.encoding)));
    }
    value = *decoded;
    return {};
}

QKError numberValue(const QKDBFColumn &column, QByteArrayView text, const QString &recordText,
    const FieldContext &context, QVariant &value)
{
    // dBase fills a field with asterisks when the number did not fit. That counts as no value, not
    // as an error, and the column is left out of the entry.
    if (text.startsWith('*'))
        return {};
    const auto notANumber = [&] {
        return tableError(QKDBFFile::BadValueError,
            Localized("%@, record %@, column %@: “%@” is not a number.", context.fileName, recordText,
                column.columnName(), shown(text)));
    };
    if (!isNumberText(text, column.nativeType() == 'F'))
        return notANumber();
    const QString number = QString::fromLatin1(text);
    // “12.5” in a column without decimals, or a number beyond 64 bits, fails toLongLong() and goes
    // on to the decimal below. Code that reads an Integer column must therefore expect either
    // type.
    if (column.columnType() == QKDBFColumnType::Integer) {
        bool ok = false;
        const qlonglong integer = number.toLongLong(&ok);
        if (ok) {
            value = integer;
            return {};
        }
    }
    const QKDecimal decimal = QKDecimal::fromString(number);
    if (decimal.isNaN())
        return notANumber();
    value = QVariant::fromValue(decimal);
    return {};
}

QKError dateValue(const QKDBFColumn &column, QByteArrayView text, const QString &recordText,
    const FieldContext &context, QVariant &value)
{
    // A date of zeros marks an empty field: success, with `value` left invalid.
    if (text == "00000000")
        return {};
    // digitsValue() does no checking, so exactly eight digits are required before the text is
    // split as YYYYMMDD.
    const bool digits
        = text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    QDate date;
    if (digits) {
        // “19050314” gives 1905, then 2005, so the date is 14 March 2005; “19200101” stays in
        // 1920.
        int year = digitsValue(text.first(4));
        // Writers that kept two-digit years stored 2005 as 1905.
        if (year < 1920)
            year += 100;
        // A stored year below 900 is still under 1000 after the shift and leaves the date null:
        // “00050314” gives 105 and ends as the error below.
        if (year >= 1000)
            date = QDate(year, digitsValue(text.sliced(4, 2)), digitsValue(text.sliced(6, 2)));
    }
    // Also catches days the calendar lacks, such as “20230230”, for which QDate is invalid.
    if (!date.isValid())
        return tableError(QKDBFFile::BadValueError,
            Localized("%@, record %@, column %@: “%@” is not a date.", context.fileName, recordText,
                column.columnName(), shown(text)));
    value = date;
    return {};
}

// Reads one field's trimmed, non-empty text into `value`; leaves `value` invalid for the markers
// of an empty field.
QKError fieldValue(
    const QKDBFColumn &column, QByteArrayView text, int recordNumber, const FieldContext &context, QVariant &value)
{
    const QString recordText = QString::number(recordNumber);
    switch (column.columnType()) {
    case QKDBFColumnType::String:
        return stringValue(column, text, recordText, context, value);
    case QKDBFColumnType::Integer:
    case QKDBFColumnType::Double:
        return numberValue(column, text, recordText, context, value);
    case QKDBFColumnType::Date:
        return dateValue(column, text, recordText, context, value);
    case QKDBFColumnType::Boolean:
        // “?” is a logical field never filled in, so it gives no value. Other letters are kept as
        // stored, with no mapping of T, Y or their lower case to true.
        if (text != "?")
            value = QString::fromLatin1(text.first(1));
        return {};
    case QKDBFColumnType::Unknown:
        value = QStringLiteral("UNKNOWN TYPE DATA");
        return {};
    }
    return {};
}

struct TableHeader
{
    // As announced by the header; parse() compares it with the file's real size before relying on
    // it.
    quint32 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    QList<FieldLayout> layout;
};

// Reads the header and the fields' layout, checked within the file's size before shapelib
// allocates by them; an empty text, or why the bytes are no dBase table.
QString readHeader(const QByteArray &data, TableHeader &header)
{
    // Read as unsigned, since a version such as 0x83 would be negative in a signed char and match
    // no case.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    if (size < FileHeaderSize + 1)
        return QStringLiteral("%1 bytes").arg(size);
    if (!isKnownVersion(bytes[0]))
        return QStringLiteral("version byte 0x%1").arg(bytes[0], 2, 16, QChar(u'0'));
    // Bytes 1 to 3 hold the last update as year, month and day. Only impossible months and days
    // are refused; zeros pass, as some writers leave them.
    if (bytes[2] > 12 || bytes[3] > 31)
        return QStringLiteral("last update %1-%2").arg(bytes[2]).arg(bytes[3]);
    header.recordCount = littleEndian32(bytes + 4);
    const int headerLength = header.headerLength = littleEndian16(bytes + 8);
    const int recordLength = header.recordLength = littleEndian16(bytes + 10);
    // With the header inside the file, the descriptor loop cannot read past the data, and parse()
    // gets no negative number for the space left to records.
    if (headerLength < FileHeaderSize + 1 || headerLength > size)
        return QStringLiteral("header length %1 of %2 bytes").arg(headerLength).arg(size);
    // parse() divides by this length.
    if (recordLength < 1)
        return QStringLiteral("record length 0");

    QList<FieldLayout> &layout = header.layout;
    int offset = 1; // after the deletion flag
    for (int descriptor = FileHeaderSize; descriptor + FieldDescriptorSize <= headerLength;
         descriptor += FieldDescriptorSize) {
        // The header may run on past the terminator, as Visual FoxPro's does, so its length alone
        // does not tell the number of fields. With a length of 97 the descriptors stand at 32 and
        // 64, and the loop ends before 96.
        if (bytes[descriptor] == HeaderTerminator)
            break;
        if (layout.size() == MaximumFieldCount)
            return QStringLiteral("more than %1 fields").arg(MaximumFieldCount);
        // The descriptor has its type letter at byte 11, the width at 16 and the decimals at 17. A
        // “C” field with 44 and 1 in the last two is 44 + 256 = 300 bytes wide.
        const char type = char(bytes[descriptor + 11]);
        // As shapelib reads it: character fields keep a high byte of their width in the
        // decimals byte.
        const int width = (type == 'N' || type == 'F') ? bytes[descriptor + 16]
                                                       : bytes[descriptor + 16] + 256 * bytes[descriptor + 17];
        if (width < 1)
            return QStringLiteral("field %1 of width 0").arg(layout.size());
        layout.append({type, offset, width});
        offset += width;
    }
    // `offset` is now the flag plus all widths: fields of 10 and 8 bytes need records of at least
    // 19. Longer records are accepted, shorter ones would let readEntry() cut a field out of the
    // next record.
    if (offset > recordLength)
        return QStringLiteral("fields of %1 bytes in records of %2").arg(offset).arg(recordLength);
    return {};
}

// shapelib's handle on the table's bytes in `memory`, which must outlive it.
Handle openInMemory(MemoryFile &memory)
{
    SAHooks hooks = memoryHooks(); // the handle keeps a copy
    t_fileToOpen = &memory;
    // The name is only a label: no such file exists, but its suffix is what memoryOpen() looks
    // for.
    Handle handle(DBFOpenLL("table.dbf", "rb", &hooks));
    // Cleared even when the open failed before taking it; otherwise a pointer to the caller's
    // local would stay behind for the next open on this thread.
    t_fileToOpen = nullptr;
    return handle;
}

// The columns as shapelib reads them, each checked against the header's own layout; why the
// file is no table when they differ or a column has no name.
QString readColumns(DBFHandle handle, const QList<FieldLayout> &layout, QList<QKDBFColumn> &columns)
{
    const int fieldCount = int(layout.size());
    columns.reserve(fieldCount);
    for (int field = 0; field < fieldCount; ++field) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle, field, name, &width, &decimals);
        const char nativeType = DBFGetNativeFieldType(handle, field);
        // The offsets come from our layout, the names and types from shapelib. If the two
        // disagreed, values would be cut at the wrong place and stored under the wrong column.
        if (width != layout[field].width || nativeType != layout[field].nativeType)
            return QStringLiteral("shapelib reads field %1 differently").arg(field);
        const QString columnName = QString::fromUtf8(name).trimmed();
        if (columnName.isEmpty()
            || std::any_of(columnName.cbegin(), columnName.cend(), [](QChar c) { return c.unicode() < 0x20; }))
            return QStringLiteral("field %1 has no name").arg(field);
        // The index equals the position in `layout`, which readEntry() relies on to find the
        // field's bytes.
        columns.append(QKDBFColumn(columnName, nativeType, width, decimals, field));
    }
    return {};
}

// The values of one record by column name; blank fields are left out.
QKError readEntry(const char *tuple, const QList<QKDBFColumn> &columns, const QList<FieldLayout> &layout,
    int recordNumber, const FieldContext &context, QVariantMap &entry)
{
    for (const QKDBFColumn &column : columns) {
        const FieldLayout &field = layout[column.index()];
        // Not NUL-terminated: the next field follows at once, so the width is the only bound.
        const QByteArrayView raw(tuple + field.offset, field.width);
        const QByteArrayView text = trimmed(raw);
        if (text.isEmpty())
            continue;
        QVariant value;
        if (QKError error = fieldValue(column, text, recordNumber, context, value))
            return error;
        // Markers such as “00000000” or asterisks end here, so for the caller they look the same
        // as a blank field: the key is absent.
        if (!value.isValid())
            continue;
        entry.insert(column.columnName(), value);
    }
    return {};
}

} // namespace

// Gives a table without columns or entries; parse() fills them in.
QKDBFFile::QKDBFFile(QString filePath, QString fileName, QKDBFStringEncoding encoding)
    : m_filePath(std::move(filePath))
    , m_fileName(std::move(fileName))
    , m_stringEncoding(encoding)
{ }

QKResult<QKDBFFile> QKDBFFile::readFile(const QString &path, QKDBFStringEncoding encoding)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    // Opened without blocking and checked to be a regular file: a named pipe under a table's
    // name would otherwise wait for a writer forever.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status
    { };
    // The open descriptor is examined, not the path, so what is checked is what gets read. QFile
    // does not own it yet, hence the explicit close.
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return QKError(ErrorDomain, CannotOpenError, Localized("Failed to open file."),
            Localized("%@ is not a regular file.", fileName), QKError(), {{QStringLiteral("NSURLErrorKey"), path}});
    }
    // From a successful open on, QFile owns the descriptor and closes it on every return.
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        QK_LOG(QStringLiteral("%1 - cannot open %2: %3").arg(QLatin1String(Q_FUNC_INFO), path, file.errorString()));
        return QKError(ErrorDomain, CannotOpenError, Localized("Failed to open file."),
            Localized("%@: the file cannot be opened.", fileName), QKError(),
            {{QStringLiteral("NSURLErrorKey"), path}});
    }
    // Checked before reading, so an oversized file is not loaded just to be refused. The shift by
    // 20 rounds down to whole MB: 5767168 bytes show as 5.
    const qint64 size = file.size();
    if (size > MaximumFileSize) {
        return tableError(TooLargeError,
            Localized("%@ is too large (%@ MB); at most %@ MB can be read.", fileName, QString::number(size >> 20),
                QString::number(MaximumFileSize >> 20)));
    }
    // One byte more than allowed is asked for, so a file that grew after the size check is still
    // noticed.
    const QByteArray data = file.read(MaximumFileSize + 1);
    if (data.size() > MaximumFileSize) {
        return tableError(TooLargeError,
            Localized("%@ is too large (%@ MB); at most %@ MB can be read.", fileName,
                QString::number(data.size() >> 20), QString::number(MaximumFileSize >> 20)));
    }
    QKDBFFile table(path, fileName, encoding);
    if (QKError error = table.parse(data, encoding))
        return error;
    return table;
}

// `fileName` serves the messages only. The bytes are needed just for the call, as the entries hold
// converted copies.
QKResult<QKDBFFile> QKDBFFile::readData(const QByteArray &data, const QString &fileName, QKDBFStringEncoding encoding)
{
    if (data.size() > MaximumFileSize) {
        return tableError(TooLargeError,
            Localized("%@ is too large (%@ MB); at most %@ MB can be read.", fileName,
                QString::number(data.size() >> 20), QString::number(MaximumFileSize >> 20)));
    }
    QKDBFFile table(QString(), fileName, encoding);
    if (QKError error = table.parse(data, encoding))
        return error;
    return table;
}

// Ignores case and returns null when nothing matches. The pointer goes into this table's own list
// and must not outlive it. Entries are keyed by the stored name, so look values up by the found
// column's columnName(), not by `name`.
const QKDBFColumn *QKDBFFile::columnNamed(QStringView name) const
{
    for (const QKDBFColumn &column : m_availableColumns) {
        if (column.columnName().compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

QKError QKDBFFile::parse(const QByteArray &data, QKDBFStringEncoding requested)
{
    // The exact reason goes to the log; the user gets only the plain message.
    const auto notATable = [this](const QString &why) {
        QK_LOG(QStringLiteral("%1 - %2 is not a dBase table: %3").arg(QLatin1String(Q_FUNC_INFO), m_fileName, why));
        return tableError(NotATableError, Localized("%@ is not a dBase table.", m_fileName));
    };

    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    TableHeader header;
    if (const QString reason = readHeader(data, header); !reason.isEmpty())
        return notATable(reason);
    const quint32 recordCount = header.recordCount;
    const int headerLength = header.headerLength;
    const int recordLength = header.recordLength;
    const QList<FieldLayout> &layout = header.layout;
    // Whole records only, which leaves out an end-of-file mark: 498 bytes with a header of 97 and
    // records of 20 leave 401, so 20 records. More than announced is fine and the rest is not
    // read; the check below also keeps the reserve() calls within what the file can hold.
    const qint64 recordsPresent = (size - headerLength) / recordLength;
    if (recordCount > recordsPresent) {
        return tableError(TruncatedError,
            Localized("%@ is truncated: its header announces %@ records, the file holds %@.", m_fileName,
                QString::number(recordCount), QString::number(recordsPresent)));
    }

    const unsigned char languageDriver = bytes[29];
    const std::optional<QKDBFStringEncoding> marked = QKDBFStringEncodings::encodingForLanguageDriver(languageDriver);
    // A code page marked in the table wins over the one the caller asked for. A nonzero mark we do
    // not know falls back to the request too, but then foreignCodePage limits the text to ASCII.
    m_stringEncoding = marked.value_or(requested);
    const FieldContext context {m_fileName, m_stringEncoding, languageDriver, languageDriver != 0 && !marked};

    // Declared before the handle so that it is destroyed after it: closing still goes through the
    // hooks.
    MemoryFile memory {data.constData(), SAOffset(size), 0};
    const Handle handle = openInMemory(memory);
    if (!handle)
        return notATable(QStringLiteral("refused by shapelib"));

    const int fieldCount = DBFGetFieldCount(handle.get());
    // Both counts must agree, since the loops below use one index for shapelib's records and
    // fields and for our layout.
    if (fieldCount != layout.size() || DBFGetRecordCount(handle.get()) != int(recordCount))
        return notATable(QStringLiteral("shapelib sees %1 fields").arg(fieldCount));
    if (fieldCount == 0)
        return {};

    if (const QString reason = readColumns(handle.get(), layout, m_availableColumns); !reason.isEmpty())
        return notATable(reason);

    m_entries.reserve(recordCount);
    m_recordNumbers.reserve(recordCount);
    for (int record = 0; record < int(recordCount); ++record) {
        // Points into a buffer shapelib reuses, so it is good only until the next record is read;
        // readEntry() converts everything before that.
        const char *tuple = DBFReadTuple(handle.get(), record);
        if (!tuple) {
            return tableError(TruncatedError,
                Localized("%@ is truncated: its header announces %@ records, the file holds %@.", m_fileName,
                    QString::number(recordCount), QString::number(record)));
        }
        // An asterisk in the first byte marks a deleted record. It is skipped but still counted:
        // with the second of three deleted, the entries carry the numbers 1 and 3, which match the
        // file.
        if (tuple[0] == '*')
            continue;
        const int recordNumber = record + 1;

        QVariantMap entry;
        if (QKError error = readEntry(tuple, m_availableColumns, layout, recordNumber, context, entry))
            return error;
        // The two lists grow together: the number at an index belongs to the entry at the same
        // index.
        m_entries.append(std::move(entry));
        m_recordNumbers.append(recordNumber);
    }
    return {};
}
