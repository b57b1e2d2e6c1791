/*
 * Checks that any property list the reader accepts can be written and read again without loss of
 * form. FuzzInputs::run passes each mutant to checkPropertyList, which makes the round trip once
 * per format. The test first widens the corpus by writing the readable lists in both formats.
 */
#include "FuzzInputs.h"

#include "FimboTest.h"
#include "QKCore/QKPropertyList.h"

#include <gtest/gtest.h>

namespace {

// Whatever reads must write again in each format it has, and what that writes must read and
// write back to the same bytes.
void checkPropertyList(const QByteArray &input)
{
    const QKResult<QVariant> read = QKPropertyList::read(input);
    if (!read) {
        // Damage of any kind has to be reported with this one code; another code counts as a
        // failure.
        EXPECT_EQ(read.error().code(), QKPropertyList::NotAPropertyList);
        return;
    }
    const int type = read->typeId();
    const bool container = type == QMetaType::QVariantMap || type == QMetaType::QVariantList;
    for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary}) {
        // A bare value such as a string or a number at the top is tried in XML only; the binary
        // round trip is asked of dictionaries and arrays.
        if (format == QKPropertyList::Format::Binary && !container)
            continue;
        const QKResult<QByteArray> written = QKPropertyList::write(*read, format);
        ASSERT_TRUE(written.ok()) << written.error().debugDescription().toStdString();
        const QKResult<QVariant> again = QKPropertyList::read(*written);
        ASSERT_TRUE(again.ok()) << again.error().debugDescription().toStdString();
        const QKResult<QByteArray> rewritten = QKPropertyList::write(*again, format);
        ASSERT_TRUE(rewritten.ok());
        // The two writings are compared with each other, not with the input, whose spacing or
        // layout may differ from what the writer produces.
        EXPECT_EQ(rewritten->toStdString(), written->toStdString());
    }
}

} // namespace

TEST(PropertyListFuzz, MutatedPropertyListsReadCleanlyAndRoundTrip)
{
    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("plist"));
    corpus += FuzzInputs::filesOf(FimboTest::testDataDirectory() + QStringLiteral("/plist"));
    // Both forms of every corpus list, so that mutations reach the binary reader as often.
    const QByteArrayList given = corpus;
    for (const QByteArray &input : given) {
        const QKResult<QVariant> read = QKPropertyList::read(input);
        if (read && (read->typeId() == QMetaType::QVariantMap || read->typeId() == QMetaType::QVariantList))
            for (const auto format : {QKPropertyList::Format::XML, QKPropertyList::Format::Binary})
                corpus.append(QKPropertyList::write(*read, format).valueOr(QByteArray()));
    }
    // A failed write was appended as an empty array; these are dropped here together with any
    // empty files.
    corpus.removeAll(QByteArray());

    FuzzInputs::Options options;
    options.target = QStringLiteral("plist");
    options.iterations = 300000;
    options.tokens = {"bplist00", "<dict>", "</dict>", "<array>", "</array>", "<key>", "</key>", "<string>",
        "</string>", "<integer>", "<real>", "<date>", "<data>", "<true/>", "&#0;", "&amp;", "<![CDATA[", "]]>",
        "<!DOCTYPE plist [<!ENTITY a \"b\">]>", "\xEF\xBB\xBF", QByteArray("\xD1\x01\x02", 3),
        QByteArray("\xAF\x13", 2), QByteArray("\x6F\x10", 2), QByteArray("\x00\x00\x00\x00\x00\x00\x00", 7)};
    options.maximumSize = 256 << 10;
    FuzzInputs::run(options, corpus, checkPropertyList);
}
