/*
 * Mutates CSV files and checks that reading and writing agree. Each input is read in four ways,
 * with and without a header line and with a comma or a semicolon, and each document that results
 * is written out and read again. The two written texts are compared, not the input, so the input's
 * own layout need not survive.
 */
#include "FuzzInputs.h"

#include "FimboTest.h"
#include "QKCore/QKCSVDocument.h"

#include <gtest/gtest.h>

namespace {

// Whatever reads writes text that reads back to the same text.
void checkCSV(const QByteArray &input)
{
    for (const bool headerless : {false, true}) {
        for (const QChar separator : {QChar(u','), QChar(u';')}) {
            const QKResult<QKCSVDocument> read = QKCSVDocument::fromData(input, headerless, separator);
            if (!read) {
                EXPECT_EQ(read.error().domain(), QStringLiteral("QKCSVDocumentErrorDomain"));
                continue;
            }
            const QString written = read->stringRepresentation();
            // Read with a header line even when the input was read without one: the titles must
            // match, so the written text has to carry them itself.
            const QKResult<QKCSVDocument> again = QKCSVDocument::fromData(written.toUtf8(), false, separator);
            // A failure has to leave the function here, because the lines below dereference the
            // result.
            ASSERT_TRUE(again.ok()) << again.error().debugDescription().toStdString();
            EXPECT_EQ(again->columnTitles(), read->columnTitles());
            EXPECT_EQ(again->stringRepresentation().toStdString(), written.toStdString())
                << "headerless " << headerless << ", separator " << char(separator.unicode());
        }
    }
}

} // namespace

TEST(CSVFuzz, MutatedCSVReadsCleanlyAndRoundTrips)
{
    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("csv"));
    corpus += FuzzInputs::filesOf(FimboTest::testDataDirectory() + QStringLiteral("/csv"));

    FuzzInputs::Options options;
    options.target = QStringLiteral("csv");
    options.iterations = 60000;
    options.tokens = {"\"", "\"\"", ",", ";", "\r\n", "\r", "\n", "\n\n", QByteArray(1, '\0'), "\xEF\xBB\xBF",
        "\xFF\xFE", "\xFE\xFF", "\x00\x00\xFE\xFF", "\x3D\xD8", "\xD8\x3D", "\x9E\x9A", "=SUM(A1)"};
    options.maximumSize = 64 << 10;
    FuzzInputs::run(options, corpus, checkCSV);
}
