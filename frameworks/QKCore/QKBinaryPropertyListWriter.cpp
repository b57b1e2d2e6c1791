/*
 * Turns a tree of property values into the bytes of a binary property list in two passes. The
 * first, add(), flattens the tree into m_objects, where containers hold indexes instead of values
 * and equal strings share one entry. The second, encode(), turns each entry into bytes in index
 * order while write() notes where it starts. The reference width depends on the final object
 * count, so all adding must end before any encoding begins. The table of offsets and a 32-byte
 * trailer close the output.
 */
#include "QKCore/QKBinaryPropertyListWriter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <cstring>
#include <limits>

namespace {

void appendBigEndian(QByteArray *output, quint64 value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        output->append(char((value >> shift) & 0xFF));
}

// The smallest of the widths the format allows (1, 2, 4 or 8 bytes) that holds `value`.
int widthFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

int log2Width(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// 1-, 2- and 4-byte integers are unsigned in the format, 8-byte ones signed; a larger
// unsigned value takes 16 bytes.
void appendInteger(QByteArray *output, qint64 value)
{
    // A negative value keeps its two's complement form over the full width: -1 is 0x13 and eight
    // 0xFF bytes, while 255 is 0x10 0xFF and 256 is 0x11 0x01 0x00.
    const int width = value < 0 ? 8 : widthFor(quint64(value));
    output->append(char(0x10 | log2Width(width)));
    appendBigEndian(output, quint64(value), width);
}

void appendUnsignedInteger(QByteArray *output, quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max())) {
        appendInteger(output, qint64(value));
        return;
    }
    // The low half of the marker is the base-2 logarithm of the width, so 4 means 16 bytes. The
    // zero upper half keeps the signed number positive.
    output->append(char(0x14));
    appendBigEndian(output, 0, 8);
    appendBigEndian(output, value, 8);
}

void appendMarker(QByteArray *output, int type, quint64 count)
{
    // 0xF in the low half announces a separate integer with the count, so 14 is the largest that
    // fits: 14 ASCII characters start with 0x5E, 15 with 0x5F 0x10 0x0F.
    if (count < 0xF) {
        output->append(char((type << 4) | int(count)));
        return;
    }
    output->append(char((type << 4) | 0xF));
    appendInteger(output, qint64(count));
}

void appendDouble(QByteArray *output, int type, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    output->append(char((type << 4) | 3));
    appendBigEndian(output, bits, 8);
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

QByteArray QKBinaryPropertyListWriter::write(const QVariant &value)
{
    QKBinaryPropertyListWriter writer;
    writer.add(value);
    const quint64 count = writer.m_objects.size();
    // Indexes run from 0 to count - 1, so 256 objects still need only one byte per reference.
    // add() has stored at least one object, so the subtraction cannot wrap.
    writer.m_referenceSize = widthFor(count - 1);

    QByteArray output("bplist00");
    std::vector<quint64> offsets;
    offsets.reserve(count);
    for (const Object &object : writer.m_objects) {
        offsets.push_back(quint64(output.size()));
        writer.encode(object, &output);
    }
    const quint64 offsetTable = quint64(output.size());
    // Output only grows, so the last offset is the largest and its width fits them all.
    const int offsetSize = widthFor(offsets.back());
    for (const quint64 offset : offsets)
        appendBigEndian(&output, offset, offsetSize);

    output.append(6, '\0'); // unused, and the sort version
    output.append(char(offsetSize));
    output.append(char(writer.m_referenceSize));
    appendBigEndian(&output, count, 8);
    appendBigEndian(&output, 0, 8); // the top object is the first
    appendBigEndian(&output, offsetTable, 8);
    return output;
}

quint64 QKBinaryPropertyListWriter::addString(const QString &text)
{
    if (const auto known = m_strings.constFind(text); known != m_strings.cend())
        return *known;
    const quint64 index = m_objects.size();
    m_objects.push_back(Object {QVariant(text), {}, false});
    m_strings.insert(text, index);
    return index;
}

quint64 QKBinaryPropertyListWriter::add(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return addString(value.toString());
    case QMetaType::QVariantList: {
        const quint64 index = m_objects.size();
        // The slot is taken before the children are added, which puts the outermost value at index
        // 0, as the trailer states. It is filled in later by index, because adding children can
        // reallocate m_objects and invalidate a reference to it.
        m_objects.emplace_back();
        const QVariantList list = value.toList();
        QList<quint64> references;
        references.reserve(list.size());
        for (const QVariant &item : list)
            references.append(add(item));
        m_objects[index].references = std::move(references);
        return index;
    }
    case QMetaType::QVariantMap: {
        const quint64 index = m_objects.size();
        m_objects.emplace_back();
        const QVariantMap map = value.toMap();
        QList<quint64> references;
        references.reserve(map.size() * 2);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            references.append(addString(it.key()));
        // Same map order as the keys, so key i pairs with reference i + size. {a: 1, b: "a"} gives
        // [1, 2, 3, 1], its last value sharing the key's string.
        for (const QVariant &item : map)
            references.append(add(item));
        m_objects[index].references = std::move(references);
        m_objects[index].isDictionary = true;
        return index;
    }
    default: {
        const quint64 index = m_objects.size();
        m_objects.push_back(Object {value, {}, false});
        return index;
    }
    }
}

void QKBinaryPropertyListWriter::encode(const Object &object, QByteArray *output) const
{
    // add() leaves a container's value invalid, which is what tells it from a scalar here, even
    // when it has no references.
    if (!object.value.isValid()) {
        const quint64 count = quint64(object.references.size()) / (object.isDictionary ? 2 : 1);
        appendMarker(output, object.isDictionary ? 0xD : 0xA, count);
        for (const quint64 reference : object.references)
            appendBigEndian(output, reference, m_referenceSize);
        return;
    }
    const QVariant &value = object.value;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (isAscii(text)) {
            appendMarker(output, 0x5, quint64(text.size()));
            output->append(text.toLatin1());
        } else {
            // The count is in UTF-16 units, not bytes or characters: a surrogate pair counts as
            // two.
            appendMarker(output, 0x6, quint64(text.size()));
            for (const QChar c : text)
                appendBigEndian(output, c.unicode(), 2);
        }
        return;
    }
    case QMetaType::Bool:
        output->append(char(value.toBool() ? 0x09 : 0x08));
        return;
    case QMetaType::ULongLong:
        appendUnsignedInteger(output, value.toULongLong());
        return;
    case QMetaType::Double:
        appendDouble(output, 0x2, value.toDouble());
        return;
    case QMetaType::QDateTime: {
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        // Dates are seconds from the start of 2001 UTC, negative before it; one minute and 500 ms
        // after it is 60.5.
        appendDouble(output, 0x3, double(reference.msecsTo(value.toDateTime())) / 1000.0);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        appendMarker(output, 0x4, quint64(data.size()));
        output->append(data);
        return;
    }
    default: // qint64, the one plain type left
        appendInteger(output, value.toLongLong());
        return;
    }
}
