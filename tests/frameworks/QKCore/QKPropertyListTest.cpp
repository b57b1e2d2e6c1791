/*
 * Checks reading and writing of property lists in XML and binary form: both forms have to give the
 * same values, and malformed or oversized input has to end in an error. The helpers at the top
 * assemble binary files by hand: bytes encodes one object, binaryList lays objects out and records
 * their offsets, and binaryFile adds the header, offset table and trailer. That lets a test place
 * a defect exactly, without going through the writer. The sample map serves both the fixture test
 * and the round trip.
 */
#include "QKCore/QKPropertyList.h"
#include "QKCore/QKDecimal.h"

#include "FimboTest.h"

#include <QDateTime>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {

QString fixture(const char *name)
{
    return FimboTest::testDataDirectory() + QStringLiteral("/plist/") + QLatin1String(name);
}

// The content both sample files hold. Integers are spelled qint64 because that is the type the
// reader returns, and the date is in UTC.
QVariantMap expectedSample()
{
    return {
        {QStringLiteral("QKDropboxSetupFailedUploads"),
            QVariantList {QStringLiteral(
                "/home/eva/.local/share/Fimbo/DropBox.sync/Contents/Účetnictví 2024.fimbo/Document.sqlite")}},
        {QStringLiteral("QKDropboxSetupModificationDates"),
            QVariantMap {{QStringLiteral("/Firma.fimbo/Document.sqlite"),
                QDateTime(QDate(2024, 3, 15), QTime(9, 30), QTimeZone::utc())}}},
        {QStringLiteral("count"), qint64(-42)},
        {QStringLiteral("rate"), 21.5},
        {QStringLiteral("paysVAT"), true},
        {QStringLiteral("locked"), false},
        {QStringLiteral("logo"), QByteArray("\x89PNG\r\n\x1a\n")},
        {QStringLiteral("note"), QStringLiteral("A & B <s.r.o.>")},
    };
}

// A binary property list of the given object bytes (which follow the header) and offsets.
QByteArray binaryFile(const QByteArray &objectBytes, const QList<quint64> &offsets, int referenceSize, quint64 top)
{
    QByteArray bytes = "bplist00" + objectBytes;
    // Object offsets lie below the start of the table, so a width that holds that start holds them
    // too: a table at 300 gives two-byte offsets.
    const quint64 table = quint64(bytes.size());
    const int offsetSize = table <= 0xFF ? 1 : table <= 0xFFFF ? 2 : 4;
    // Appends the most significant byte first: 300 in two bytes becomes 0x01, 0x2C.
    auto bigEndian = [&](quint64 value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
    };
    for (const quint64 offset : offsets)
        bigEndian(offset, offsetSize);
    // The trailer is 32 bytes: six unused, the offset and reference widths at 6 and 7, then object
    // count at 8, top object at 16 and table start at 24, eight bytes each. The test that damages
    // the trailer relies on these positions.
    bytes += QByteArray(6, '\0');
    bytes += char(offsetSize);
    bytes += char(referenceSize);
    bigEndian(quint64(offsets.size()), 8);
    bigEndian(top, 8);
    bigEndian(table, 8);
    return bytes;
}

// A binary property list made of already encoded objects, in index order. References inside
// the objects must use `referenceSize` bytes.
QByteArray binaryList(const QList<QByteArray> &objects, int referenceSize = 1, quint64 top = 0)
{
    QByteArray objectBytes;
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        // Objects start after the 8-byte header. Taking the offset before the append gives the
        // object's first byte.
        offsets.append(quint64(8 + objectBytes.size()));
        objectBytes += object;
    }
    return binaryFile(objectBytes, offsets, referenceSize, top);
}

// Takes numbers because a string literal would end at the first zero byte, and values above 0x7F
// need the cast to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result += char(value);
    return result;
}

// Arrays nested `depth` levels below the top one, each holding the next; the innermost is empty.
QByteArray nestedBinaryArrays(int depth)
{
    QList<QByteArray> objects;
    // One-element arrays with a four-byte reference to the next object. For i = 299 the reference
    // is 300, written 0, 0, 0x01, 0x2C. The first byte stays 0, so indexes up to 0xFFFFFF fit.
    for (int i = 0; i < depth; ++i)
        objects.append(bytes({0xA1, 0, (i + 1) >> 16, ((i + 1) >> 8) & 0xFF, (i + 1) & 0xFF}));
    objects.append(bytes({0xA0}));
    return binaryList(objects, 4);
}

// Makes depth + 1 arrays, the top one included, so the same depth means the same nesting as in
// nestedBinaryArrays.
QByteArray nestedXmlArrays(int depth)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(depth + 1)
        + QByteArray("</array>").repeated(depth + 1) + "</plist>";
}

} // namespace

TEST(QKPropertyList, ReadsXmlAndBinaryFixturesToTheSameValues)
{
    for (const char *name : {"sample.plist", "sample.bplist"}) {
        const QKResult<QVariant> read = QKPropertyList::readFile(fixture(name));
        ASSERT_TRUE(read.ok()) << name << ": " << read.error().debugDescription().toStdString();
        const QVariantMap map = read->toMap();
        EXPECT_EQ(map, expectedSample()) << name;
        // QVariant compares numbers across integer types, so equal maps do not prove that count
        // came back as qint64.
        EXPECT_EQ(map.value(QStringLiteral("count")).metaType().id(), QMetaType::LongLong) << name;
        const QDateTime date
            = map.value(QStringLiteral("QKDropboxSetupModificationDates")).toMap().first().toDateTime();
        // QDateTime equality looks at the instant, so equal values can differ in time spec; the
        // spec is checked apart.
        EXPECT_EQ(date.timeSpec(), Qt::UTC) << name;
    }
}

TEST(QKPropertyList, RoundTripsBothFormats)
{
    QVariantMap value = expectedSample();
    value.insert(QStringLiteral("amount"), QVariant::fromValue(QKDecimal::fromString(u"1234.5600000001")));
    value.insert(QStringLiteral("big"), qint64(9000000000000000000));
    value.insert(QStringLiteral("empty"), QVariantMap());
    value.insert(
        QStringLiteral("list"), QVariantList {QVariantList {1, 2}, QVariantMap {{QStringLiteral("k"), QString()}}});
    // Sizes that need the longer forms: counts of 15 and more, two-byte references, four-byte
    // offsets, integers of every width, text beyond ASCII and beyond the basic plane.
    QVariantList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("item %1").arg(i));
    value.insert(QStringLiteral("many"), many);
    // 70000 bytes put the offset table beyond 0xFFFF, which calls for four-byte offsets, while the
    // 300 strings above take the object count past 255 and so past one-byte references.
    value.insert(QStringLiteral("blob"), QByteArray(70000, '\x01'));
    value.insert(QStringLiteral("text"), QStringLiteral("Příliš žluťoučký kůň \U0001F600"));
    value.insert(QStringLiteral("line\rends"), QStringLiteral("a\r\nb\rc\n")); // XML readers make CR into LF
    // The values step through one, two, four and eight bytes, then the lowest qint64 and a number
    // above the qint64 range.
    value.insert(QStringLiteral("widths"),
        QVariantList {qint64(255), qint64(256), qint64(65536), qint64(1) << 32, std::numeric_limits<qint64>::min(),
            std::numeric_limits<quint64>::max()});

    QVariantMap expected = value;
    expected.insert(QStringLiteral("amount"), QStringLiteral("1234.5600000001")); // decimals travel as text
    expected.insert(QStringLiteral("many"), many);
    expected.insert(QStringLiteral("list"),
        QVariantList {QVariantList {qint64(1), qint64(2)}, QVariantMap {{QStringLiteral("k"), QString()}}});

    for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
        const QKResult<QByteArray> bytes = QKPropertyList::write(value, format);
        ASSERT_TRUE(bytes.ok()) << bytes.error().debugDescription().toStdString();
        EXPECT_EQ(bytes->startsWith("bplist"), format == QKPropertyList::Format::Binary);
        // The format is not passed, so the reader has to recognise it from the bytes.
        const QKResult<QVariant> back = QKPropertyList::read(*bytes);
        ASSERT_TRUE(back.ok()) << back.error().debugDescription().toStdString();
        EXPECT_EQ(back->toMap(), expected);
    }
}

TEST(QKPropertyList, WriterRefusesWhatHasNoPropertyListForm)
{
    QObject object;
    // Apart from the null at the top, each refused value sits in a map or list: a scalar at the
    // top is refused in binary anyway, which would hide the reason under test.
    const struct
    {
        const char *what;
        QVariant value;
    } cases[] = {
        {"null at the top", QVariant()},
        {"null inside", QVariantMap {{QStringLiteral("a"), QVariantList {1, QVariant()}}}},
        {"object pointer", QVariantMap {{QStringLiteral("owner"), QVariant::fromValue(&object)}}},
        {"unsupported type", QVariantList {QVariant(QSize(1, 2))}},
        {"control character", QVariantList {QStringLiteral("bell\a")}},
    };
    for (const auto &c : cases) {
        for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
            const QKResult<QByteArray> bytes = QKPropertyList::write(c.value, format);
            ASSERT_FALSE(bytes.ok()) << c.what;
            EXPECT_EQ(bytes.error().code(), QKPropertyList::NotAPropertyListValue) << c.what;
        }
    }
    // The reason starts with the path to the value: key a, then index 1, as index 0 holds the
    // number 1. The entry is picked by its position, so the order of the table matters.
    const QKResult<QByteArray> inside = QKPropertyList::write(cases[1].value);
    EXPECT_TRUE(inside.error().localizedFailureReason().startsWith(QStringLiteral("a/1:")));
    // A scalar makes a valid XML property list but has no binary form here.
    EXPECT_TRUE(QKPropertyList::write(QStringLiteral("x")).ok());
    EXPECT_FALSE(QKPropertyList::write(QStringLiteral("x"), QKPropertyList::Format::Binary).ok());
}

TEST(QKPropertyList, BadInputIsAnErrorNotACrash)
{
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const QByteArray inputs[] = {
        "",
        "garbage",
        head + "<dict><key>a</key></dict></plist>", // key without value
        head + "<dict><key>a</key><integer>zz</integer></dict></plist>",
        head + "<dict><string>a</string></dict></plist>", // value without key
        head + "<array><date>yesterday</date></array></plist>",
        head + "<array><data>***</data></array></plist>",
        head + "<array><widget/></array></plist>",
        head + "<array><string>a</string>", // cut off
        head + "<string>a</string><string>b</string></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"boom\">]><plist><string>&e;</string></plist>",
        "<html><body/></html>",
        "bplist00",
        "bplist00\xd8\x01\x04\x08\x0a\x0c\x0e\x10\x12\x02\x05\x09\x0b\x0d\x0f\x11\x13\x5f\x10\x1b",
    };
    for (const QByteArray &input : inputs) {
        const QKResult<QVariant> read = QKPropertyList::read(input);
        EXPECT_FALSE(read.ok()) << input.toStdString();
        if (!read.ok()) {
            EXPECT_EQ(read.error().code(), QKPropertyList::NotAPropertyList);
        }
    }
    // Every truncation of the binary fixture fails cleanly.
    QFile file(fixture("sample.bplist"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray binary = file.readAll();
    // Steps of 7 bytes from 0, stopping short of the full size, since the whole file is readable.
    for (qsizetype length = 0; length < binary.size(); length += 7)
        EXPECT_FALSE(QKPropertyList::read(binary.left(length)).ok()) << length;
}

TEST(QKPropertyList, WriteFileReplacesOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setup_Fimbo.plist"));
    // The result converts to false on success, as a null error does.
    ASSERT_FALSE(QKPropertyList::writeFile(QVariantMap {{QStringLiteral("a"), 1}}, path));
    // Null cannot be written, so this fails, and the earlier file with a = 1 has to stay in place.
    EXPECT_TRUE(QKPropertyList::writeFile(QVariantMap {{QStringLiteral("a"), QVariant()}}, path));
    EXPECT_EQ(QKPropertyList::readFile(path)->toMap().value(QStringLiteral("a")), QVariant(qint64(1)));
    EXPECT_EQ(QKPropertyList::readFile(dir.filePath(QStringLiteral("missing.plist"))).error().code(),
        QKPropertyList::FileError);
}

TEST(QKPropertyList, BinaryReaderRefusesHostileBytes)
{
    const QByteArray stringA = bytes({0x51, 'a'});
    // For strings, data and containers the first byte gives the kind in its high half and the
    // count in its low half; a low half of F means the count follows as an integer object. Such
    // counts can be far larger than the file, so they must be checked before sizes are computed
    // from them. In the dictionary cycle, object 0 holds object 1, whose value is object 0 again,
    // so following references would never end.
    const struct
    {
        const char *what;
        QByteArray input;
    } cases[] = {
        {"UTF-16 key holding U+0000", binaryList({bytes({0xD1, 1, 2}), bytes({0x61, 0, 0}), stringA})},
        {"ASCII string holding NUL", binaryList({bytes({0xA1, 1}), bytes({0x53, 'a', 0, 'b'})})},
        {"UTF-16 string holding NUL", binaryList({bytes({0xA1, 1}), bytes({0x62, 0, 'a', 0, 0})})},
        {"unpaired surrogate", binaryList({bytes({0xA1, 1}), bytes({0x61, 0xD8, 0x00})})},
        {"control character", binaryList({bytes({0xA1, 1}), bytes({0x51, 0x07})})},
        {"non-ASCII byte in an ASCII string", binaryList({bytes({0xA1, 1}), bytes({0x51, 0xE9})})},
        {"array holding itself", binaryList({bytes({0xA1, 0})})},
        {"cycle through a dictionary", binaryList({bytes({0xA1, 1}), bytes({0xD1, 2, 0}), stringA})},
        {"key that is not a string", binaryList({bytes({0xD1, 1, 1}), bytes({0x10, 1})})},
        {"array count past the end", binaryList({bytes({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})},
        {"negative extended count", binaryList({bytes({0x4F, 0x13, 0x80, 0, 0, 0, 0, 0, 0, 1})})},
        {"data count past the end", binaryList({bytes({0xA1, 1}), bytes({0x4F, 0x12, 0xFF, 0xFF, 0xFF, 0xFF})})},
        {"UTF-16 count past the end", binaryList({bytes({0xA1, 1}), bytes({0x6F, 0x11, 0x80, 0x00, 0, 'a'})})},
        {"dictionary count past the end", binaryList({bytes({0xDF, 0x12, 0x40, 0, 0, 0, 1, 1})})},
        {"count that is no integer", binaryList({bytes({0xAF, 0x51, 'a'})})},
        {"reference past the objects", binaryList({bytes({0xA2, 0, 9})})},
        {"top object past the objects", binaryList({bytes({0xA0})}, 1, 5)},
        {"UID", binaryList({bytes({0xA1, 1}), bytes({0x80, 1})})},
        {"set", binaryList({bytes({0xC0})})},
        {"null", binaryList({bytes({0xA1, 1}), bytes({0x00})})},
        {"128-bit integer beyond 64 bits",
            binaryList({bytes({0xA1, 1}), bytes({0x14, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})})},
        {"real of two bytes", binaryList({bytes({0xA1, 1}), bytes({0x21, 0, 0})})},
        {"date of no finite time", binaryList({bytes({0xA1, 1}), bytes({0x33, 0x7F, 0xF0, 0, 0, 0, 0, 0, 0})})},
        {"other version", "bplist01" + binaryList({bytes({0xA0})}).mid(8)},
    };
    for (const auto &c : cases) {
        const QKResult<QVariant> read = QKPropertyList::read(c.input);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code(), QKPropertyList::NotAPropertyList) << c.what;
    }
    // The first case is the 54-byte file of the report, give or take the value it holds.
    EXPECT_LE(cases[0].input.size(), 54);

    // Damage to the trailer: each field in turn made huge or zero.
    const QByteArray good = binaryList({bytes({0xA1, 1}), stringA});
    // The undamaged file has to be readable, or the failures below would prove nothing.
    ASSERT_TRUE(QKPropertyList::read(good).ok());
    const qsizetype trailer = good.size() - 32;
    for (const int field : {6, 7, 8, 16, 24}) {
        for (const char fill : {'\0', '\xFF'}) {
            if (field == 16 && fill == '\0')
                continue; // the top object may well be the first
            QByteArray damaged = good;
            const int width = field < 8 ? 1 : 8;
            for (int i = 0; i < width; ++i)
                damaged[trailer + field + i] = fill;
            EXPECT_FALSE(QKPropertyList::read(damaged).ok()) << "trailer field " << field << " filled " << int(fill);
        }
    }
    // An offset pointing into the offset table or the trailer.
    QByteArray intoTrailer = good;
    // The byte before the trailer is the last object's one-byte offset. The trailer starts at 8 +
    // 4 + 2 = 14, so the string is now said to begin at 18, inside the trailer.
    intoTrailer[trailer - 1] = char(trailer + 4);
    EXPECT_FALSE(QKPropertyList::read(intoTrailer).ok());
}

TEST(QKPropertyList, NestingIsLimitedWhileReading)
{
    // The limit itself is accepted and one more is refused. 40000 levels have to be stopped during
    // the descent, where unbounded recursion could exhaust the stack.
    for (const int depth : {QKPropertyList::maximumDepth, QKPropertyList::maximumDepth + 1, 40000}) {
        const bool allowed = depth <= QKPropertyList::maximumDepth;
        EXPECT_EQ(QKPropertyList::read(nestedBinaryArrays(depth)).ok(), allowed) << "binary " << depth;
        EXPECT_EQ(QKPropertyList::read(nestedXmlArrays(depth)).ok(), allowed) << "XML " << depth;
    }
    // A subtree of `height` levels referenced from the top and again from the end of a chain
    // of `chain` arrays: its second use is deeper, and must count its height there too.
    auto sharedSubtree = [](int height, int chain) {
        auto array1 = [](int reference) { return bytes({0xA1, reference >> 8, reference & 0xFF}); };
        // The top array refers to the subtree at object 1 first and to the chain at object height
        // + 2 second, so the subtree has already been met at a shallow depth when the chain
        // reaches it.
        QList<QByteArray> objects {bytes({0xA2, 0, 1, (height + 2) >> 8, (height + 2) & 0xFF})};
        for (int i = 1; i <= height; ++i)
            objects.append(array1(i + 1));
        objects.append(bytes({0xA0}));
        for (int i = 0; i < chain - 1; ++i)
            objects.append(array1(height + 3 + i));
        objects.append(array1(1));
        return binaryList(objects, 2);
    };
    // The chain puts object 1 at depth chain + 1, so the innermost array lies 1 + 55 + 200 = 256
    // levels below the top and is accepted; 257 is not. The numbers go with a maximumDepth of 256
    // and must change with it.
    EXPECT_TRUE(QKPropertyList::read(sharedSubtree(200, 55)).ok());
    EXPECT_FALSE(QKPropertyList::read(sharedSubtree(200, 56)).ok());
}

TEST(QKPropertyList, SharedObjectsAreReadOnceAndWhatTheyUnfoldToIsCapped)
{
    // Strings shared by reference, as writers store repeated keys and values.
    const QByteArray shared = binaryList({bytes({0xA3, 1, 2, 1}), bytes({0x51, 'a'}), bytes({0xD1, 1, 1})});
    // Object 1 is the string a, used twice by the list and as both key and value in the
    // dictionary. Repeated use is not a cycle and has to be allowed.
    const QKResult<QVariant> read = QKPropertyList::read(shared);
    ASSERT_TRUE(read.ok()) << read.error().debugDescription().toStdString();
    const QVariantList expected {
        QStringLiteral("a"), QVariantMap {{QStringLiteral("a"), QStringLiteral("a")}}, QStringLiteral("a")};
    EXPECT_EQ(read->toList(), expected);

    // Each array holding the next twice: 40 objects that unfold to 2^40 values.
    QList<QByteArray> doubling;
    // Object i refers twice to object i + 1, and object 40 is a single true. The nesting is only
    // 40 levels, so the refusal has to come from the number of values, not from depth.
    for (int i = 0; i < 40; ++i)
        doubling.append(bytes({0xA2, i + 1, i + 1}));
    doubling.append(bytes({0x09}));
    EXPECT_FALSE(QKPropertyList::read(binaryList(doubling)).ok());

    // 256 objects whose offsets all point at one 64 KiB data object, each referenced once.
    auto aliases = [](bool distinct) {
        // 256 elements, with the count as a two-byte integer and references of two bytes. The two
        // variants differ only in the references: 1 to 256, or 1 each time.
        QByteArray top = bytes({0xAF, 0x11, 0x01, 0x00});
        for (int i = 1; i <= 256; ++i)
            top += distinct ? bytes({i >> 8, i & 0xFF}) : bytes({0, 1});
        const quint64 dataOffset = quint64(8 + top.size());
        const QByteArray data = bytes({0x4F, 0x12, 0x00, 0x01, 0x00, 0x00}) + QByteArray(0x10000, 'x');
        return binaryFile(top + data, QList<quint64> {8} + QList<quint64>(256, dataOffset), 2, 0);
    };
    // One object used 256 times can be read once and shared. 256 indexes at the same offset count
    // as separate objects: 256 x 64 KiB = 16 MiB from a file of about 67 KB, which is over the
    // cap.
    EXPECT_TRUE(QKPropertyList::read(aliases(false)).ok());
    EXPECT_FALSE(QKPropertyList::read(aliases(true)).ok());
}

TEST(QKPropertyList, XmlReaderRefusesWhatTheBinaryReaderRefuses)
{
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // The raw NUL is joined in as a QByteArray because a literal would end there. The parameter
    // entity stands beside plain text, so its refusal has to come from the DOCTYPE and not from
    // the content.
    const struct
    {
        const char *what;
        QByteArray input;
    } cases[] = {
        {"NUL by reference in a string", head + "<array><string>a&#0;b</string></array></plist>"},
        {"NUL by reference in a key", head + "<dict><key>&#x0;</key><true/></dict></plist>"},
        {"raw NUL", head + "<array><string>a" + QByteArray(1, '\0') + "b</string></array></plist>"},
        {"control character by reference", head + "<array><string>&#7;</string></array></plist>"},
        {"surrogate by reference", head + "<array><string>&#xD800;</string></array></plist>"},
        {"internal entity",
            "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\">]>"
            "<plist><string>&a;&a;</string></plist>"},
        {"external entity",
            "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
            "<plist><string>&e;</string></plist>"},
        {"parameter entity",
            "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY % p SYSTEM \"http://example.invalid/\"> %p;]>"
            "<plist><string>x</string></plist>"},
        {"undeclared entity", head + "<array><string>&nbsp;</string></array></plist>"},
    };
    for (const auto &c : cases) {
        const QKResult<QVariant> read = QKPropertyList::read(c.input);
        // The message is evaluated only when the read succeeded against expectation, so the value
        // is there to be printed.
        ASSERT_FALSE(read.ok()) << c.what << ": " << read->toList().value(0).toString().toStdString();
        EXPECT_EQ(read.error().code(), QKPropertyList::NotAPropertyList) << c.what;
    }
    // The public DOCTYPE every writer puts in is no entity and is read as before.
    EXPECT_TRUE(QKPropertyList::readFile(fixture("sample.plist")).ok());
}

TEST(QKPropertyList, BinaryWriterWritesTheStandardForm)
{
    const QKResult<QByteArray> written
        = QKPropertyList::write(QVariantMap {{QStringLiteral("a"), 1}}, QKPropertyList::Format::Binary);
    ASSERT_TRUE(written.ok());
    // The dictionary is at 8, the key at 8 + 3 = 11 and the number at 11 + 2 = 13; the offset
    // table starts at 13 + 2 = 15, the 0x0F at the end.
    const QByteArray expected = "bplist00"
        + bytes({0xD1, 0x01, 0x02, 0x51, 'a', 0x10, 0x01, // {"a": 1}
            0x08, 0x0B, 0x0D, // offsets
            0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, // widths, object count
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F}); // top object, table offset
    EXPECT_EQ(written->toHex(' '), expected.toHex(' '));
}

TEST(QKPropertyList, BinaryReaderReadsFormsOtherWritersUse)
{
    // The top array lists objects 1 to 5. The 16-byte integer is accepted because its value fits
    // 64 bits, unlike the one refused above; 1.5 has an exact float form, so it equals the double.
    const QByteArray file = binaryList({
        bytes({0xA5, 1, 2, 3, 4, 5}), bytes({0x22, 0x3F, 0xC0, 0x00, 0x00}), // 1.5 as float
        bytes({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF}), // -1
        bytes({0x33, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}), // 0.5 s after 2001
        bytes({0x5F, 0x10, 0x10}) + QByteArray(16, 'x'), // extended count
        bytes({0x11, 0x01, 0x00}), // 256 in two bytes
    });
    const QKResult<QVariant> read = QKPropertyList::read(file);
    ASSERT_TRUE(read.ok()) << read.error().debugDescription().toStdString();
    const QVariantList expected {1.5, qint64(-1), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), QTimeZone::utc()),
        QString(16, u'x'), qint64(256)};
    EXPECT_EQ(read->toList(), expected);
    // Milliseconds survive a binary round trip.
    const QKResult<QByteArray> again = QKPropertyList::write(*read, QKPropertyList::Format::Binary);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(QKPropertyList::read(*again)->toList(), expected);
}
