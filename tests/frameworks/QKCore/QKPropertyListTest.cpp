#include "QKCore/QKDecimal.h"
#include "QKCore/QKPropertyList.h"

#include "FimboTest.h"

#include <QDateTime>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return FimboTest::testDataDirectory() + QStringLiteral("/plist/") + QLatin1String(name);
}

QVariantMap expectedSample()
{
    return {
        {QStringLiteral("QKDropboxSetupFailedUploads"),
         QVariantList{QStringLiteral("/home/eva/.local/share/Fimbo/DropBox.sync/Contents/Účetnictví 2024.fimbo/Document.sqlite")}},
        {QStringLiteral("QKDropboxSetupModificationDates"),
         QVariantMap{{QStringLiteral("/Firma.fimbo/Document.sqlite"),
                      QDateTime(QDate(2024, 3, 15), QTime(9, 30), QTimeZone::utc())}}},
        {QStringLiteral("count"), qint64(-42)},
        {QStringLiteral("rate"), 21.5},
        {QStringLiteral("paysVAT"), true},
        {QStringLiteral("locked"), false},
        {QStringLiteral("logo"), QByteArray("\x89PNG\r\n\x1a\n")},
        {QStringLiteral("note"), QStringLiteral("A & B <s.r.o.>")},
    };
}

} // namespace

TEST(QKPropertyList, ReadsXmlAndBinaryFixturesToTheSameValues)
{
    for (const char *name : {"sample.plist", "sample.bplist"}) {
        const QKResult<QVariant> read = QKPropertyList::readFile(fixture(name));
        ASSERT_TRUE(read.ok()) << name << ": " << read.error().debugDescription().toStdString();
        const QVariantMap map = read->toMap();
        EXPECT_EQ(map, expectedSample()) << name;
        EXPECT_EQ(map.value(QStringLiteral("count")).metaType().id(), QMetaType::LongLong) << name;
        const QDateTime date = map.value(QStringLiteral("QKDropboxSetupModificationDates")).toMap().first().toDateTime();
        EXPECT_EQ(date.timeSpec(), Qt::UTC) << name;
    }
}

TEST(QKPropertyList, RoundTripsBothFormats)
{
    QVariantMap value = expectedSample();
    value.insert(QStringLiteral("amount"), QVariant::fromValue(QKDecimal::fromString(u"1234.5600000001")));
    value.insert(QStringLiteral("big"), qint64(9000000000000000000));
    value.insert(QStringLiteral("empty"), QVariantMap());
    value.insert(QStringLiteral("list"), QVariantList{QVariantList{1, 2}, QVariantMap{{QStringLiteral("k"), QString()}}});

    QVariantMap expected = value;
    expected.insert(QStringLiteral("amount"), QStringLiteral("1234.5600000001")); // decimals travel as text
    expected.insert(QStringLiteral("list"), QVariantList{QVariantList{qint64(1), qint64(2)},
                                                         QVariantMap{{QStringLiteral("k"), QString()}}});

    for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
        const QKResult<QByteArray> bytes = QKPropertyList::write(value, format);
        ASSERT_TRUE(bytes.ok()) << bytes.error().debugDescription().toStdString();
        EXPECT_EQ(bytes->startsWith("bplist"), format == QKPropertyList::Format::Binary);
        const QKResult<QVariant> back = QKPropertyList::read(*bytes);
        ASSERT_TRUE(back.ok()) << back.error().debugDescription().toStdString();
        EXPECT_EQ(back->toMap(), expected);
    }
}

TEST(QKPropertyList, WriterRefusesWhatHasNoPropertyListForm)
{
    QObject object;
    const struct {
        const char *what;
        QVariant value;
    } cases[] = {
        {"null at the top", QVariant()},
        {"null inside", QVariantMap{{QStringLiteral("a"), QVariantList{1, QVariant()}}}},
        {"object pointer", QVariantMap{{QStringLiteral("owner"), QVariant::fromValue(&object)}}},
        {"unsupported type", QVariantList{QVariant(QSize(1, 2))}},
        {"control character", QVariantList{QStringLiteral("bell\a")}},
    };
    for (const auto &c : cases) {
        for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
            const QKResult<QByteArray> bytes = QKPropertyList::write(c.value, format);
            ASSERT_FALSE(bytes.ok()) << c.what;
            EXPECT_EQ(bytes.error().code(), QKPropertyList::NotAPropertyListValue) << c.what;
        }
    }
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
        head + "<dict><key>a</key></dict></plist>",                 // key without value
        head + "<dict><key>a</key><integer>zz</integer></dict></plist>",
        head + "<dict><string>a</string></dict></plist>",           // value without key
        head + "<array><date>yesterday</date></array></plist>",
        head + "<array><data>***</data></array></plist>",
        head + "<array><widget/></array></plist>",
        head + "<array><string>a</string>",                         // cut off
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
    for (qsizetype length = 0; length < binary.size(); length += 7)
        EXPECT_FALSE(QKPropertyList::read(binary.left(length)).ok()) << length;
}

TEST(QKPropertyList, WriteFileReplacesOnlyOnSuccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setup_Fimbo.plist"));
    ASSERT_FALSE(QKPropertyList::writeFile(QVariantMap{{QStringLiteral("a"), 1}}, path));
    EXPECT_TRUE(QKPropertyList::writeFile(QVariantMap{{QStringLiteral("a"), QVariant()}}, path));
    EXPECT_EQ(QKPropertyList::readFile(path)->toMap().value(QStringLiteral("a")), QVariant(qint64(1)));
    EXPECT_EQ(QKPropertyList::readFile(dir.filePath(QStringLiteral("missing.plist"))).error().code(),
              QKPropertyList::FileError);
}
