/*
 * Creates a table through shapelib, adds its columns, writes the records in list order and finally
 * gives the file the exact name asked for. A refused column or an unencodable value stops the
 * writing, yet the handle is still closed and the rename still tried, so a false result can leave
 * a partial file.
 */
#include "DBFTableWriter.h"

#include "importers/dbf_reader/QKDBFStringEncoding.h"

#include <QFile>

#include <gtest/gtest.h>
#include <shapefil.h>

namespace DBFTableWriter {

bool write(
    const QString &path, const QList<DBFField> &fields, const QList<QStringList> &records, const Options &options)
{
    QFile::remove(path);
    // Cutting four characters assumes a dot and a three-letter extension: "sf.DBF" gives "sf.dbf".
    // A leftover under either name is removed, as QFile::rename() does not overwrite.
    QFile::remove(path.left(path.size() - 4) + QStringLiteral(".dbf"));
    // The number is written in decimal, so the default 0x64 gives "LDID/100".
    const QByteArray codePage = "LDID/" + QByteArray::number(options.languageDriver);
    DBFHandle handle = DBFCreateEx(QFile::encodeName(path).constData(), codePage.constData());
    if (!handle) {
        ADD_FAILURE() << "cannot create " << path.toStdString();
        return false;
    }
    bool ok = true;
    for (const DBFField &field : fields) {
        if (DBFAddNativeFieldType(handle, field.name.toLatin1().constData(), field.type, field.width, field.decimals)
            < 0) {
            ADD_FAILURE() << "cannot add field " << field.name.toStdString();
            ok = false;
        }
    }
    for (int record = 0; ok && record < records.size(); ++record) {
        // A record comes to exist when its first field is written.
        if (!fields.isEmpty()) {
            // Even a record of nulls, or an empty list, gets written this way, which keeps record
            // numbers equal to list indexes.
            QByteArray blank(fields.first().width, ' ');
            DBFWriteAttributeDirectly(handle, record, 0, blank.data());
        }
        const QStringList &values = records[record];
        for (int field = 0; field < values.size() && field < fields.size(); ++field) {
            if (values[field].isNull())
                continue;
            const std::optional<QByteArray> bytes
                = QKDBFStringEncodings::encode(values[field], QKDBFStringEncoding::DOSLatin2);
            if (!bytes) {
                ADD_FAILURE() << "not in code page 852: " << values[field].toStdString();
                ok = false;
                break;
            }
            QByteArray padded = *bytes;
            // Padding goes on the right for numbers too: "123" in a field of width 6 gets three
            // trailing spaces.
            if (padded.size() < fields[field].width)
                padded.append(QByteArray(fields[field].width - padded.size(), ' '));
            DBFWriteAttributeDirectly(handle, record, field, padded.data());
        }
        if (options.deletedRecords.contains(record))
            DBFMarkRecordDeleted(handle, record, 1);
    }
    DBFClose(handle);
    // shapelib names what it writes "….dbf"; the test may want another spelling.
    const QString written = path.left(path.size() - 4) + QStringLiteral(".dbf");
    if (written != path && !QFile::rename(written, path)) {
        ADD_FAILURE() << "cannot rename " << written.toStdString();
        return false;
    }
    return ok;
}

} // namespace DBFTableWriter
