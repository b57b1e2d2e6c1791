#include "FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

// Counts, headers and offsets of binary formats such as dBase are little-endian: the mutations
// write interesting numbers in that order too, or those fields are never reached.
TEST(FuzzInputs, MutantsCarryInterestingNumbersInBothByteOrders)
{
    int littleEndian = 0;
    int bigEndian = 0;
    FuzzInputs::Options options;
    options.target = QStringLiteral("byte-order-probe");
    options.iterations = 4000;
    FuzzInputs::run(options, {QByteArray(16, '\0')}, [&](const QByteArray &input) {
        littleEndian += input.contains(QByteArray("\xFF\xFF\xFF\x7F", 4));
        bigEndian += input.contains(QByteArray("\x7F\xFF\xFF\xFF", 4));
    });
    EXPECT_GT(littleEndian, 0);
    EXPECT_GT(bigEndian, 0);
}

} // namespace
