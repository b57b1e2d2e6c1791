/*
 * Decodes a binary property list held in memory into nested variants. read() checks the header and
 * the trailer, then decode() follows object numbers through the offset table, starting at the top
 * object. decodeAt() picks the decoder from the marker byte, and arrays and dictionaries come back
 * to decode() through readReferences(). Finished objects are cached by number, while the set of
 * open ones reveals cycles. Limits on depth, on the number of values and on bytes keep the work
 * bounded for any input. Every error ends in fail(), and its false result unwinds the recursion.
 */
#include "QKCore/QKBinaryPropertyListReader.h"

#include "QKCore/Localized.h"
#include "QKCore/QKPropertyList.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr quint64 HeaderSize = 8;
constexpr quint64 TrailerSize = 32;
// Seconds either side of the reference date beyond which a date is refused before it is
// turned into milliseconds (about 31,000 years).
constexpr double LargestDateOffset = 1e12;

bool isValidIntegerSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Dates are stored as seconds before or after this moment.
QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

// `m_data` points into the buffer of `m_bytes`, so `m_bytes` must not be modified while the reader
// is in use.
QKBinaryPropertyListReader::QKBinaryPropertyListReader(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_data(reinterpret_cast<const uchar *>(m_bytes.constData()))
{ }

QKResult<QVariant> QKBinaryPropertyListReader::read()
{
    // Resets the state of an earlier call, so read() can be repeated on the same reader.
    m_decoded.clear();
    m_open.clear();
    m_valueCount = 0;
    m_failure.clear();

    QVariant value;
    const quint64 size = quint64(m_bytes.size());
    // The smallest possible file has the header, one byte of object, one byte of offset table and
    // the trailer: 8 + 2 + 32 = 42 bytes. This check also keeps the trailer reads below inside the
    // buffer.
    if (size < HeaderSize + 2 + TrailerSize) {
        fail(QStringLiteral("too short for a binary property list"));
    } else if (std::memcmp(m_data, "bplist00", HeaderSize) != 0) {
        fail(QStringLiteral("an unknown binary property-list version"));
    } else {
        const quint64 trailer = size - TrailerSize;
        m_offsetSize = m_data[trailer + 6];
        m_referenceSize = m_data[trailer + 7];
        m_objectCount = bigEndian(trailer + 8, 8);
        const quint64 top = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        // The order of these checks matters. The sizes are known to be nonzero before one of them
        // divides, and the table is known to start at or before the trailer before the unsigned
        // subtraction, which would otherwise wrap round.
        if (!isValidIntegerSize(m_offsetSize) || !isValidIntegerSize(m_referenceSize))
            fail(QStringLiteral("the trailer gives offsets or references of %1 and %2 bytes")
                     .arg(m_offsetSize)
                     .arg(m_referenceSize));
        else if (m_offsetTable <= HeaderSize || m_offsetTable > trailer)
            fail(QStringLiteral("the offset table at %1 lies outside the file").arg(m_offsetTable));
        else if (m_objectCount == 0 || m_objectCount > (trailer - m_offsetTable) / quint64(m_offsetSize))
            fail(QStringLiteral("%1 objects do not fit the offset table").arg(m_objectCount));
        else if (top >= m_objectCount)
            fail(QStringLiteral("the top object %1 is not one of the %2 objects").arg(top).arg(m_objectCount));
        else {
            m_objectsEnd = m_offsetTable;
            // Objects of a sound file do not overlap, so decoding never needs more bytes than
            // the objects take; more means the offsets make one region count many times.
            m_byteBudget = m_objectsEnd - HeaderSize;
            int height = 0;
            // The result is not needed here: each failing path has set `m_failure`, which is
            // tested below.
            decode(top, 0, &value, &height);
        }
    }
    m_decoded.clear();
    if (!m_failure.isEmpty())
        return QKError(QKPropertyList::errorDomain(), QKPropertyList::NotAPropertyList,
            Localized("The file is not a readable property list."), m_failure);
    return value;
}

// Reads `width` bytes, most significant first: 01 02 gives 258. It does no bounds check, so
// callers must have shown that the range lies inside the buffer, and `width` must not exceed 8.
quint64 QKBinaryPropertyListReader::bigEndian(quint64 position, int width) const
{
    quint64 result = 0;
    for (int i = 0; i < width; ++i)
        result = (result << 8) | m_data[position + quint64(i)];
    return result;
}

bool QKBinaryPropertyListReader::fail(const QString &reason)
{
    // Only the first reason is kept, as it is nearest to the cause. Returning false lets callers
    // write `return fail(...)`.
    if (m_failure.isEmpty())
        m_failure = reason;
    return false;
}

bool QKBinaryPropertyListReader::chargeBytes(quint64 bytes)
{
    // Compared before subtracting, since the unsigned budget would wrap to a huge number if it
    // went below zero.
    if (bytes > m_byteBudget)
        return fail(QStringLiteral("objects overlap: the file unfolds to more bytes than it holds"));
    m_byteBudget -= bytes;
    return true;
}

// Decodes the object with this number, or takes it from the cache. `height` returns the levels of
// containers beneath it: 0 for a plain value or an empty container, 1 for an array of numbers.
bool QKBinaryPropertyListReader::decode(quint64 index, int depth, QVariant *value, int *height)
{
    if (depth > QKPropertyList::maximumDepth)
        return fail(QStringLiteral("nested too deeply"));
    if (index >= m_objectCount)
        return fail(QStringLiteral("a reference to object %1 of %2").arg(index).arg(m_objectCount));
    if (const auto known = m_decoded.constFind(index); known != m_decoded.cend()) {
        // The object was first decoded at another depth. Its stored height shows whether its
        // deepest content still fits here, without walking it again.
        if (depth + known->height > QKPropertyList::maximumDepth)
            return fail(QStringLiteral("nested too deeply"));
        // A shared object counts in full at every use. An array of ten different numbers counts
        // 11; ten references to that array count 110, and the array around them makes 111. Small
        // files that unfold into huge trees are stopped this way.
        m_valueCount += known->valueCount;
        if (m_valueCount > maximumValueCount)
            return fail(QStringLiteral("more than %1 values").arg(maximumValueCount));
        *value = known->value;
        *height = known->height;
        return true;
    }
    // Holds just the objects on the current path, so one that refers back to an ancestor is
    // refused, while one used in two places is fine.
    if (m_open.contains(index))
        return fail(QStringLiteral("object %1 contains itself").arg(index));
    // The index check above, together with the count check in read(), keeps this read inside the
    // table.
    const quint64 offset = bigEndian(m_offsetTable + index * quint64(m_offsetSize), m_offsetSize);
    // An accepted offset leaves at least the marker byte before the table, so `offset + 1` never
    // passes `m_objectsEnd` and the subtractions in the decoders cannot wrap.
    if (offset < HeaderSize || offset >= m_objectsEnd)
        return fail(QStringLiteral("object %1 at %2 lies outside the objects").arg(index).arg(offset));

    // Nested objects raise the counter during decodeAt(); the difference, taken after the object
    // itself is counted, is the size of its whole subtree.
    const quint64 countBefore = m_valueCount;
    m_open.insert(index);
    const bool decoded = decodeAt(offset, depth, value, height);
    m_open.remove(index);
    if (!decoded)
        return false;
    if (++m_valueCount > maximumValueCount)
        return fail(QStringLiteral("more than %1 values").arg(maximumValueCount));
    m_decoded.insert(index, Decoded {*value, m_valueCount - countBefore, *height});
    return true;
}

// Gets the length of a data, string or container object and moves `position` to its first item.
// Lengths up to 14 sit in the marker's low half; 15 means that an integer object follows. For
// example, 11 01 00 is a two-byte integer, giving the length 256 and moving `position` by 3.
bool QKBinaryPropertyListReader::readCount(quint64 *position, quint8 low, quint64 itemSize, quint64 *count)
{
    quint64 n = low;
    if (low == 0xF) {
        if (*position >= m_objectsEnd)
            return fail(QStringLiteral("a length at %1 reaches past the objects").arg(*position));
        const quint8 marker = m_data[*position];
        if ((marker >> 4) != 0x1 || (marker & 0xF) > 3)
            return fail(QStringLiteral("a length at %1 is not an integer").arg(*position));
        const int width = 1 << (marker & 0xF);
        // The extra 1 is the integer's own marker byte. `position` was just checked to lie below
        // the end, so the subtraction cannot wrap.
        if (quint64(width) > m_objectsEnd - *position - 1)
            return fail(QStringLiteral("a length at %1 reaches past the objects").arg(*position));
        n = bigEndian(*position + 1, width);
        *position += 1 + quint64(width);
    }
    // Dividing the room left avoids the overflow that `n * itemSize` could have with a 64-bit
    // length. Callers rely on this when they multiply `count` and reserve memory for it.
    if (n > (m_objectsEnd - *position) / itemSize)
        return fail(QStringLiteral("a length of %1 at %2 reaches past the objects").arg(n).arg(*position));
    *count = n;
    return true;
}

// Decodes `count` references lying side by side, in file order. It only ever raises `height`, so a
// dictionary can call it for keys and then for values and end up with the larger of the two.
bool QKBinaryPropertyListReader::readReferences(
    quint64 position, quint64 count, int depth, QVariantList *values, int *height)
{
    values->reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        QVariant value;
        int childHeight = 0;
        if (!decode(
                bigEndian(position + i * quint64(m_referenceSize), m_referenceSize), depth + 1, &value, &childHeight))
            return false;
        *height = std::max(*height, childHeight + 1);
        values->append(std::move(value));
    }
    return true;
}

bool QKBinaryPropertyListReader::decodeAt(quint64 offset, int depth, QVariant *value, int *height)
{
    // The high half of the marker selects the type; the low half holds a size, a length or, for
    // 0x0, the value itself.
    const quint8 marker = m_data[offset];
    const quint8 low = marker & 0xF;
    *height = 0;
    switch (marker >> 4) {
    case 0x0:
        return decodeBoolean(marker, offset, value);
    case 0x1:
        return decodeInteger(low, offset, value);
    case 0x2:
        return decodeReal(low, offset, value);
    case 0x3:
        return decodeDate(low, offset, value);
    case 0x4:
        return decodeData(low, offset, value);
    case 0x5:
    case 0x6:
        return decodeString(marker, offset, value);
    case 0xA:
        return decodeArray(low, offset, depth, value, height);
    case 0xD:
        return decodeDictionary(low, offset, depth, value, height);
    case 0x8:
        return fail(QStringLiteral("the object at %1 is an archive reference, not a property-list value").arg(offset));
    case 0xC:
        return fail(QStringLiteral("the object at %1 is a set, which has no value here").arg(offset));
    default:
        return fail(QStringLiteral("an unknown object 0x%1 at %2").arg(marker, 2, 16, QLatin1Char('0')).arg(offset));
    }
}

bool QKBinaryPropertyListReader::decodeBoolean(quint8 marker, quint64 offset, QVariant *value)
{
    const quint8 low = marker & 0xF;
    // In this group just 0x08 (false) and 0x09 (true) are accepted.
    if (low != 0x8 && low != 0x9)
        return fail(QStringLiteral("object 0x%1 at %2 has no value").arg(marker, 2, 16, QLatin1Char('0')).arg(offset));
    *value = QVariant(low == 0x9);
    return chargeBytes(1);
}

bool QKBinaryPropertyListReader::decodeInteger(quint8 low, quint64 offset, QVariant *value)
{
    const quint64 position = offset + 1;
    // The low half is the exponent of the width, so 0 to 4 stand for 1, 2, 4, 8 and 16 bytes.
    // Testing it first keeps the shift small.
    if (low > 4 || quint64(1) << low > m_objectsEnd - position)
        return fail(QStringLiteral("a bad integer at %1").arg(offset));
    const int width = 1 << low;
    if (!chargeBytes(1 + quint64(width)))
        return false;
    if (width <= 8) {
        // Unsigned below eight bytes, signed at eight.
        *value = QVariant(qint64(bigEndian(position, width)));
        return true;
    }
    // Sixteen bytes: only what 64 bits can carry.
    const quint64 high = bigEndian(position, 8);
    const quint64 lowPart = bigEndian(position + 8, 8);
    // Values that fit are stored signed; from 2^63 up to 2^64 - 1 they stay unsigned. A high half
    // of all ones marks a negative number, accepted only if the low half has its top bit set too,
    // because otherwise cutting off the high half would change the value.
    if (high == 0 && lowPart <= quint64(std::numeric_limits<qint64>::max()))
        *value = QVariant(qint64(lowPart));
    else if (high == 0)
        *value = QVariant(lowPart);
    else if (high == ~quint64(0) && (lowPart >> 63) != 0)
        *value = QVariant(qint64(lowPart));
    else
        return fail(QStringLiteral("the integer at %1 needs more than 64 bits").arg(offset));
    return true;
}

bool QKBinaryPropertyListReader::decodeReal(quint8 low, quint64 offset, QVariant *value)
{
    const quint64 position = offset + 1;
    const quint64 available = m_objectsEnd - position;
    if (low == 2 && available >= 4) {
        const quint32 bits = quint32(bigEndian(position, 4));
        float number;
        // Copying the bits reinterprets them as a float without breaking the aliasing rules that a
        // pointer cast would.
        std::memcpy(&number, &bits, sizeof number);
        *value = QVariant(double(number));
        return chargeBytes(5);
    }
    if (low == 3 && available >= 8) {
        const quint64 bits = bigEndian(position, 8);
        double number;
        std::memcpy(&number, &bits, sizeof number);
        *value = QVariant(number);
        return chargeBytes(9);
    }
    return fail(QStringLiteral("a bad real number at %1").arg(offset));
}

bool QKBinaryPropertyListReader::decodeDate(quint8 low, quint64 offset, QVariant *value)
{
    const quint64 position = offset + 1;
    if (low != 3 || m_objectsEnd - position < 8)
        return fail(QStringLiteral("a bad date at %1").arg(offset));
    const quint64 bits = bigEndian(position, 8);
    double seconds;
    std::memcpy(&seconds, &bits, sizeof seconds);
    // NaN and infinity have to be refused before rounding. The limit keeps the product below at
    // 1e15 milliseconds or less, well within 64 bits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > LargestDateOffset)
        return fail(QStringLiteral("the date at %1 is out of range").arg(offset));
    // Fractions are kept to the millisecond: 86400.5 seconds become 86400500 ms, which is
    // 2001-01-02 00:00:00.500 UTC.
    const QDateTime date = referenceDate().addMSecs(qRound64(seconds * 1000.0)).toUTC();
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return fail(QStringLiteral("the date at %1 is out of range").arg(offset));
    *value = QVariant(date);
    return chargeBytes(9);
}

bool QKBinaryPropertyListReader::decodeData(quint8 low, quint64 offset, QVariant *value)
{
    quint64 position = offset + 1;
    quint64 count = 0;
    // `position - offset` covers the marker and any separate length integer, so the charge is the
    // object's full size in the file. It is made before the bytes are copied.
    if (!readCount(&position, low, 1, &count) || !chargeBytes(position - offset + count))
        return false;
    *value = QVariant(QByteArray(reinterpret_cast<const char *>(m_data + position), qsizetype(count)));
    return true;
}

bool QKBinaryPropertyListReader::decodeString(quint8 marker, quint64 offset, QVariant *value)
{
    // Type 0x6 holds 16-bit units and 0x5 single bytes. The length counts units, so it is
    // multiplied by `unit` to get bytes; a surrogate pair takes two units and passes through
    // unchanged.
    const bool wide = marker >> 4 == 0x6;
    const quint64 unit = wide ? 2 : 1;
    quint64 position = offset + 1;
    quint64 count = 0;
    if (!readCount(&position, marker & 0xF, unit, &count) || !chargeBytes(position - offset + count * unit))
        return false;
    QString text(qsizetype(count), Qt::Uninitialized);
    QChar *characters = text.data();
    for (quint64 i = 0; i < count; ++i) {
        const quint64 code = bigEndian(position + i * unit, int(unit));
        if (!wide && code > 0x7F)
            return fail(QStringLiteral("the ASCII string at %1 holds other bytes").arg(offset));
        characters[i] = QChar(char16_t(code));
    }
    if (!QKPropertyList::canHoldText(text))
        return fail(QStringLiteral("the string at %1 holds characters that a property list cannot hold").arg(offset));
    *value = QVariant(text);
    return true;
}

bool QKBinaryPropertyListReader::decodeArray(quint8 low, quint64 offset, int depth, QVariant *value, int *height)
{
    quint64 position = offset + 1;
    quint64 count = 0;
    if (!readCount(&position, low, quint64(m_referenceSize), &count)
        || !chargeBytes(position - offset + count * quint64(m_referenceSize)))
        return false;
    // Charging came first, so overlapping arrays use up the budget before their children are
    // decoded.
    QVariantList list;
    if (!readReferences(position, count, depth, &list, height))
        return false;
    *value = QVariant(std::move(list));
    return true;
}

bool QKBinaryPropertyListReader::decodeDictionary(quint8 low, quint64 offset, int depth, QVariant *value, int *height)
{
    quint64 position = offset + 1;
    quint64 count = 0;
    const quint64 referenceSize = quint64(m_referenceSize);
    // An entry takes two references, one for the key and one for the value, hence the doubled item
    // size.
    if (!readCount(&position, low, 2 * referenceSize, &count)
        || !chargeBytes(position - offset + 2 * count * referenceSize))
        return false;
    QVariantList keys;
    QVariantList values;
    // All the key references come first and the value references follow. With 3 entries and
    // two-byte references, the values start 6 bytes after the keys.
    if (!readReferences(position, count, depth, &keys, height)
        || !readReferences(position + count * referenceSize, count, depth, &values, height))
        return false;
    QVariantMap map;
    for (quint64 i = 0; i < count; ++i) {
        const QVariant &key = keys.at(qsizetype(i));
        if (key.typeId() != QMetaType::QString)
            return fail(QStringLiteral("the dictionary at %1 has a key that is not a string").arg(offset));
        // The map sorts by key, so the order in the file is lost, and a repeated key keeps its
        // last value.
        map.insert(key.toString(), values.at(qsizetype(i)));
    }
    *value = QVariant(std::move(map));
    return true;
}
