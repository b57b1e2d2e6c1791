/*
 * Checks that decimal text survives a round trip through QKDecimal, both in its plain form and as
 * typed in two locales. FuzzInputs::run hands each mutant to checkDecimal, which treats NaN as a
 * refusal and asks nothing more of it.
 */
#include "FuzzInputs.h"

#include "QKCore/QKDecimal.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Text that parses gives a decimal whose own text parses to the same decimal and text.
void checkDecimal(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    const QKDecimal decimal = QKDecimal::fromString(text);
    if (!decimal.isNaN()) {
        const QString written = decimal.toString();
        const QKDecimal again = QKDecimal::fromString(written);
        ASSERT_FALSE(again.isNaN()) << written.toStdString();
        EXPECT_TRUE(again == decimal) << written.toStdString();
        // Equal value is not enough: the second writing must match the first character for
        // character, so the written form has to be stable.
        EXPECT_EQ(again.toString().toStdString(), written.toStdString());
    }
    // The same text is tried in both locales, as a comma or a point may be accepted in one and
    // refused in the other. Only the value is compared here.
    for (const char *name : {"cs_CZ", "en_US"}) {
        const QLocale locale {QLatin1String(name)};
        const QKDecimal typed = QKDecimal::fromLocaleString(text, locale);
        if (typed.isNaN())
            continue;
        const QKDecimal again = QKDecimal::fromString(typed.toString());
        EXPECT_TRUE(again == typed) << name << ": " << typed.toString().toStdString();
    }
}

} // namespace

TEST(DecimalFuzz, MutatedDecimalTextParsesCleanlyAndRoundTrips)
{
    QByteArrayList corpus = FuzzInputs::filesIn(QStringLiteral("corpus"), QStringLiteral("decimal"));
    // The operands of the decimal operation table, one input each.
    QFile operations(QStringLiteral(FIMBO_TEST_DATA_DIR "/decimal/operations.txt"));
    // Words 1 and 2 of the first 500 lines are taken, word 0 being skipped: "add 1.5 2 3.5" would
    // give "1.5" and "2". If the file does not open, the corpus folder alone supplies the seeds.
    if (operations.open(QIODevice::ReadOnly))
        for (const QByteArray &line : operations.readAll().split('\n').mid(0, 500))
            for (const QByteArray &word : line.split(' ').mid(1, 2))
                if (!word.isEmpty())
                    corpus.append(word);

    FuzzInputs::Options options;
    options.target = QStringLiteral("decimal");
    options.iterations = 600000;
    options.tokens = {"-", "+", ".", ",", "e", "E", "e-", "e+", " ", "\xC2\xA0", "\xE2\x80\xAF", "0", "9",
        "99999999999999999999999999999999999999999", "e2147483647", "e-2147483648",
        "0.000000000000000000000000000000000000001", "\xD9\xA3", QByteArray(1, '\0'), "nan", "inf"};
    options.maximumSize = 4096;
    FuzzInputs::run(options, corpus, checkDecimal);
}
