// Cost of the decimal operations every document line goes through (add, multiply, round to
// hundredths), next to the same loops on int64_t cents. Target: under 50 ns per operation.
#include "QKCore/QKDecimal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Compares QKDecimal arithmetic with plain int64_t arithmetic on the same numbers. A shared data
// set, built on first use, holds each price, rate and product both as a decimal and as a scaled
// integer. Each benchmark hands two small bodies to a common driver, which runs the decimal one in
// the library's loop and then the integer one as many times, and reports nanoseconds for both and
// their ratio.
constexpr std::size_t Count = 1024; // a power of two, so the index wraps with a mask

// Prices like 1234.56 with two decimals, and VAT-like rates.
struct Data
{
    std::vector<QKDecimal> prices, rates, products;
    std::vector<std::int64_t> cents, percent, products4;

    Data()
    {
        std::mt19937 random(42);
        std::uniform_int_distribution<std::int64_t> price(1, 999999);
        const std::int64_t rateChoices[] = {21, 15, 12, 10};
        for (std::size_t i = 0; i < Count; ++i) {
            const std::int64_t c = price(random);
            const std::int64_t r = rateChoices[i % 4];
            cents.push_back(c);
            percent.push_back(r);
            // Cents times percent has four decimals: 1234.56 at 21 percent is 123456 * 21 =
            // 2592576, meaning 259.2576.
            products4.push_back(c * r);
            prices.emplace_back(c, 2);
            rates.emplace_back(r, 2);
            products.push_back(QKDecimal(c, 2).multiplying(QKDecimal(r, 2)));
        }
    }
};

// A function-local static is built at the first call. The benchmarks fetch it before they enter
// compare, so building it is not timed.
const Data &data()
{
    static const Data d;
    return d;
}

// Times `body` over `iterations` passes of the arrays, in nanoseconds per operation.
template <typename Body> double nanosecondsPerOperation(std::int64_t iterations, Body body)
{
    // Each iteration is one call on one index, so 2,048 iterations go through the arrays twice.
    // The count must not be zero, because the result is divided by it.
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < iterations; ++i)
        body(std::size_t(i) & (Count - 1));
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / double(iterations);
}

template <typename DecimalBody, typename IntegerBody>
void compare(benchmark::State &state, DecimalBody decimal, IntegerBody integer)
{
    // Set on the class and not on a value, so each benchmark sets it again and does not depend on
    // which ones ran before it.
    QKDecimal::setDefaultBehavior({QKDecimal::RoundingMode::Bankers, 8});
    std::size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        decimal(i);
        // Wraps from 1023 to 0 without a division, which would weigh on a loop of a few
        // nanoseconds.
        i = (i + 1) & (Count - 1);
    }
    const auto end = std::chrono::steady_clock::now();
    const double decimalNs = std::chrono::duration<double, std::nano>(end - start).count() / double(state.iterations());
    // Runs after the library's loop, so the time column of the library covers the decimal body
    // alone, and the integer figure appears just as a counter.
    const double integerNs = nanosecondsPerOperation(std::int64_t(state.iterations()), integer);
    state.counters["decimal_ns"] = decimalNs;
    state.counters["int64_ns"] = integerNs;
    state.counters["ratio"] = integerNs > 0 ? decimalNs / integerNs : 0;
}

void BM_DecimalAdd(benchmark::State &state)
{
    const Data &d = data();
    QKDecimal total;
    std::int64_t cents = 0;
    compare(
        state,
        [&](std::size_t i) {
            // Adds neighbouring prices; the last one, at index 1023, is paired with index 0.
            total = d.prices[i] + d.prices[(i + 1) & (Count - 1)];
            benchmark::DoNotOptimize(total);
        },
        [&](std::size_t i) {
            cents = d.cents[i] + d.cents[(i + 1) & (Count - 1)];
            benchmark::DoNotOptimize(cents);
        });
}
BENCHMARK(BM_DecimalAdd);

void BM_DecimalMultiply(benchmark::State &state)
{
    const Data &d = data();
    QKDecimal product;
    std::int64_t product4 = 0;
    compare(
        state,
        [&](std::size_t i) {
            product = d.prices[i] * d.rates[i];
            benchmark::DoNotOptimize(product);
        },
        [&](std::size_t i) {
            product4 = d.cents[i] * d.percent[i];
            benchmark::DoNotOptimize(product4);
        });
}
BENCHMARK(BM_DecimalMultiply);

void BM_DecimalRoundToHundredths(benchmark::State &state)
{
    const Data &d = data();
    QKDecimal rounded;
    std::int64_t cents = 0;
    compare(
        state,
        [&](std::size_t i) {
            rounded = d.products[i].rounded(2, QKDecimal::RoundingMode::Plain);
            benchmark::DoNotOptimize(rounded);
        },
        [&](std::size_t i) {
            // Half away from zero, from four decimals to two.
            const std::int64_t v = d.products4[i];
            // Integer division truncates towards zero, so half the divisor is added first: 2592576
            // becomes 2592626 / 100 = 25926, or 259.26.
            cents = v >= 0 ? (v + 50) / 100 : (v - 50) / 100;
            benchmark::DoNotOptimize(cents);
        });
}
BENCHMARK(BM_DecimalRoundToHundredths);

// Not part of the target, shown for scale: a line's share of a total.
void BM_DecimalDivide(benchmark::State &state)
{
    const Data &d = data();
    QKDecimal quotient;
    std::int64_t cents = 0;
    compare(
        state,
        [&](std::size_t i) {
            quotient = d.products[i] / QKDecimal(100);
            benchmark::DoNotOptimize(quotient);
        },
        [&](std::size_t i) {
            // Truncates 2592576 to 25925, while the decimal side divides the full value, so the
            // two are compared by speed and not by result.
            cents = d.products4[i] / 100;
            benchmark::DoNotOptimize(cents);
        });
}
BENCHMARK(BM_DecimalDivide);

} // namespace

BENCHMARK_MAIN();
