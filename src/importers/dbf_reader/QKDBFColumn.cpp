/*
 * Turns a dBase type letter and decimal count into the kind of value a column holds, settled once
 * in the constructor and unchanged afterwards. The readers choose their conversion by that kind,
 * not by the stored letter, and description() shows it as one letter.
 */
#include "importers/dbf_reader/QKDBFColumn.h"

#include <utility>

namespace {

QKDBFColumnType typeForNativeType(char nativeType, int decimalCount)
{
    switch (nativeType) {
    case 'C':
        return QKDBFColumnType::String;
    case 'N':
        // An "N" field with 2 decimals becomes Double, with 0 it becomes Integer; the decimal
        // count has no say for the other letters.
        return decimalCount > 0 ? QKDBFColumnType::Double : QKDBFColumnType::Integer;
    case 'F':
        return QKDBFColumnType::Double;
    case 'D':
        return QKDBFColumnType::Date;
    case 'L':
        return QKDBFColumnType::Boolean;
    default:
        // An unfamiliar letter is no error here: the column stays in the list as Unknown.
        return QKDBFColumnType::Unknown;
    }
}

} // namespace

QKDBFColumn::QKDBFColumn(QString columnName, char nativeType, int width, int decimalCount, int index)
    : m_columnName(std::move(columnName))
    , m_columnType(typeForNativeType(nativeType, decimalCount))
    , m_nativeType(nativeType)
    , m_width(width)
    , m_decimalCount(decimalCount)
    , m_index(index)
{ }

QString QKDBFColumn::description() const
{
    return QStringLiteral("QKDBFColumn(0x%1) %2 [%3:%4]")
        .arg(quintptr(this), 0, 16)
        .arg(m_columnName, letterForType(m_columnType))
        .arg(m_index);
}

QChar QKDBFColumn::letterForType(QKDBFColumnType type)
{
    switch (type) {
    case QKDBFColumnType::String:
        return u'S';
    case QKDBFColumnType::Integer:
        return u'I';
    case QKDBFColumnType::Double:
        return u'D';
    case QKDBFColumnType::Date:
        // T, since D already stands for Double.
        return u'T';
    case QKDBFColumnType::Boolean:
        return u'B';
    case QKDBFColumnType::Unknown:
        break;
    }
    return u'U';
}
