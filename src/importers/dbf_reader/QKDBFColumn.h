#pragma once

#include <QString>

// How a column's values read. Numbers never pass through floating point: "N" columns with
// decimals and "F" columns give exact decimals, so money and quantities keep every digit.
enum class QKDBFColumnType : unsigned {
    String = 0, // "C": QString
    Integer = 1, // "N" without decimals: qint64 (a decimal when the text holds a fraction)
    Double = 2, // "F", and "N" with decimals: QKDecimal
    Date = 3, // "D": QDate
    Boolean = 4, // "L": the stored character as a one-letter QString
    Unknown = 5, // anything else (memo, binary): the string "UNKNOWN TYPE DATA"
};

// One field of a dBase table's header.
class QKDBFColumn
{
public:
    QKDBFColumn(QString columnName, char nativeType, int width, int decimalCount, int index);

    const QString &columnName() const { return m_columnName; }
    QKDBFColumnType columnType() const { return m_columnType; }
    // The dBase type letter as stored ("C", "N", "M", ...).
    char nativeType() const { return m_nativeType; }
    int width() const { return m_width; }
    int decimalCount() const { return m_decimalCount; }
    // The field's position in the table, from 0.
    int index() const { return m_index; }

    // "QKDBFColumn(0x…) NAZEV [S:3]": the object, its name, its type's letter and its index.
    QString description() const;

    // S, I, D, T, B or U.
    static QChar letterForType(QKDBFColumnType type);

private:
    QString m_columnName;
    QKDBFColumnType m_columnType;
    char m_nativeType;
    int m_width;
    int m_decimalCount;
    int m_index;
};
