#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>

// A deterministic mutation loop for the readers of outside bytes. Each target has a corpus
// (tests/fuzz/corpus/<target>, plus real files the test names) that seeds the mutations, and
// a folder of regression inputs (tests/fuzz/regressions/<target>) that is replayed as it is:
// inputs that once broke a reader. The seed is fixed, so a run repeats exactly; the
// environment variables FIMBO_FUZZ_SEED and FIMBO_FUZZ_ITERATIONS explore further by hand.
//
// An input that fails is written to "fuzz-find-<target>.bin" in the working folder, by a
// signal handler when it crashes, so that it can be added to the regressions.
namespace FuzzInputs {

// The files of tests/fuzz/<folder>/<target>, in name order; missing folders give none.
QByteArrayList filesIn(const QString &folder, const QString &target);
// The files of `directory` whose names end in one of `suffixes` (all when empty).
QByteArrayList filesOf(const QString &directory, const QStringList &suffixes = {});

struct Options
{
    QString target;
    int iterations = 0; // scaled by FIMBO_FUZZ_ITERATIONS when set
    QByteArrayList tokens; // spliced in whole: syntax of the format at hand
    qsizetype maximumSize = 1 << 20; // mutations never grow an input beyond this
};

// Runs `check` on every regression input and every corpus input, then on `iterations` mutants
// of corpus inputs. `check` asserts with GoogleTest; the loop stops at the first failure and
// prints the seed, the iteration and the input in hex (shortened) to reproduce it.
void run(const Options &options, const QByteArrayList &corpus, const std::function<void(const QByteArray &)> &check);

} // namespace FuzzInputs
