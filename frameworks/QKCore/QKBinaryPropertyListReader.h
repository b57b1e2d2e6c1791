#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

// Reads a binary property list ("bplist00") into the values QKPropertyList describes.
//
// The bytes come from outside, so nothing in them is trusted: every offset, count and
// reference is checked against the data before it is used, nesting is limited while reading,
// a container that contains itself is refused, and text a property list cannot hold (NUL
// above all) is refused as the XML reader refuses it. An object referenced many times is
// decoded once and shared; what a file may unfold to is capped, in values and in bytes, so a
// small file cannot make a large tree.
class QKBinaryPropertyListReader
{
public:
    // More values than this (counting each reference to a shared object again) are refused.
    static constexpr quint64 maximumValueCount = quint64(1) << 22;

    explicit QKBinaryPropertyListReader(const QByteArray &bytes);

    // The error is QKPropertyList::NotAPropertyList, its failure reason saying what is wrong.
    QKResult<QVariant> read();

private:
    struct Decoded
    {
        QVariant value;
        quint64 valueCount = 0; // of the whole tree below, itself included
        int height = 0; // levels of containers below
    };

    bool decode(quint64 index, int depth, QVariant *value, int *height);
    bool decodeAt(quint64 offset, int depth, QVariant *value, int *height);
    // One per kind of object, read from its marker byte at offset.
    bool decodeBoolean(quint8 marker, quint64 offset, QVariant *value);
    bool decodeInteger(quint8 low, quint64 offset, QVariant *value);
    bool decodeReal(quint8 low, quint64 offset, QVariant *value);
    bool decodeDate(quint8 low, quint64 offset, QVariant *value);
    bool decodeData(quint8 low, quint64 offset, QVariant *value);
    bool decodeString(quint8 marker, quint64 offset, QVariant *value);
    bool decodeArray(quint8 low, quint64 offset, int depth, QVariant *value, int *height);
    bool decodeDictionary(quint8 low, quint64 offset, int depth, QVariant *value, int *height);
    bool readCount(quint64 *position, quint8 low, quint64 itemSize, quint64 *count);
    bool readReferences(quint64 position, quint64 count, int depth, QVariantList *values, int *height);
    bool chargeBytes(quint64 bytes);
    bool fail(const QString &reason);

    quint64 bigEndian(quint64 position, int width) const;

    QByteArray m_bytes;
    const uchar *m_data = nullptr;
    quint64 m_objectsEnd = 0; // the offset table starts here; objects lie before it
    quint64 m_offsetTable = 0;
    quint64 m_objectCount = 0;
    int m_offsetSize = 0;
    int m_referenceSize = 0;

    QHash<quint64, Decoded> m_decoded;
    QSet<quint64> m_open; // containers being read, to refuse cycles
    quint64 m_valueCount = 0;
    quint64 m_byteBudget = 0;
    QString m_failure;
};
