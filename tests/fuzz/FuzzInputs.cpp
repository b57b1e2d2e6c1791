/*
 * Replays stored inputs, then feeds mutated ones to a check, and leaves the input that failed on
 * disk. run installs the signal handler, points the globals at each input before checking it, and
 * removes the handler on every way out once it is installed. Mutator supplies the mutants from one
 * random sequence, so an iteration is reproduced by running the same seed from the start with the
 * same corpus and tokens. The globals hold one input at a time, which makes run unfit for nesting
 * or for several threads.
 */
#include "FuzzInputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What the signal handler writes: set before each input runs. Only async-signal-safe calls
// touch these from the handler.
const char *g_currentData = nullptr;
size_t g_currentSize = 0;
// Filled before any input runs, because building a path with Qt allocates, which a signal handler
// must not do.
char g_findPath[512] = {};

// Saves the current input from inside the signal, then lets the process die of that same signal.
void writeFindAndDie(int signalNumber)
{
    const int fd = ::open(g_findPath, O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
        size_t written = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // error or 0 ends it and leaves a partial file.
        while (g_currentData && written < g_currentSize) {
            const ssize_t n = ::write(fd, g_currentData + written, g_currentSize - written);
            if (n <= 0)
                break;
            written += size_t(n);
        }
        ::close(fd);
    }
    // With the default action back in place, the raised signal ends the process and the test
    // runner still sees the true cause. Without the reset, the handler would be entered again.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void installCrashHandler(const QString &target)
{
    const QByteArray path
        = QDir::current().absoluteFilePath(QStringLiteral("fuzz-find-%1.bin").arg(target)).toLocal8Bit();
    // At most 511 bytes are copied into the zeroed buffer, so the last byte stays 0 and ends the
    // string; a longer path is cut.
    std::strncpy(g_findPath, path.constData(), sizeof g_findPath - 1);
    // Its own stack, so that a stack overflow still writes the input.
    static char alternateStack[1 << 16];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action
    { };
    action.sa_handler = writeFindAndDie;
    // Without SA_ONSTACK the alternate stack would be registered but not used.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(signalNumber, &action, nullptr);
}

void uninstallCrashHandler()
{
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signalNumber, SIG_DFL);
    // The input has been given up by the time run ends, so the pointer must not outlive it.
    g_currentData = nullptr;
    g_currentSize = 0;
}

// Gives each target its own number from its name. It mixes in whole UTF-16 units rather than
// bytes; what matters is that the result stays the same, since a change here would change every
// target's mutants.
quint64 stableHash(const QString &text)
{
    quint64 hash = 14695981039346656037ULL; // FNV-1a, the same on every platform and Qt
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    return hash;
}

// An unset variable or text that is no number gives the fallback. A plain "0" is a valid number
// and is returned as 0.
quint64 environmentNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Makes mutants from the corpus by drawing on a single generator. Adding, removing or reordering a
// draw changes all mutants after it, so a noted seed and iteration would then lead to another
// input. The corpus must not be empty, as mutant and the splice take an element without asking.
class Mutator
{
public:
    Mutator(quint64 seed, const QByteArrayList &corpus, const QByteArrayList &tokens, qsizetype maximumSize)
        : m_random(seed)
        , m_corpus(corpus)
        , m_tokens(tokens)
        , m_maximumSize(maximumSize)
    { }

    // Copies a random seed input and applies 1 to 4 mutations to it. The size limit is applied
    // after the last one, so steps in between may exceed it: four repeats can add up to 4 * 512 =
    // 2048 bytes first.
    QByteArray mutant()
    {
        QByteArray input = m_corpus.at(qsizetype(below(quint64(m_corpus.size()))));
        const int steps = 1 + int(below(4));
        for (int i = 0; i < steps; ++i)
            mutate(input);
        if (input.size() > m_maximumSize)
            input.truncate(m_maximumSize);
        return input;
    }

private:
    // Gives 0 to bound - 1; a bound of 0 gives 0 and draws nothing, which avoids a division by
    // zero.
    quint64 below(quint64 bound) { return bound == 0 ? 0 : m_random() % bound; }
    // The end itself is a valid position, hence the + 1: an input of 3 bytes gives 0 to 3, and an
    // empty one gives 0.
    qsizetype position(const QByteArray &input) { return qsizetype(below(quint64(input.size()) + 1)); }

    void mutate(QByteArray &input)
    {
        static const quint64 interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000,
            0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0x8000000000000000, ~quint64(0), 15, 16, 255, 256};
        // Numbers 9 and 10 have no case of their own and fall to the default, so tokens are chosen
        // 2 times in 11 and each other mutation once in 11.
        switch (below(11)) {
        case 0: // flip a bit
            if (!input.isEmpty()) {
                const qsizetype at = qsizetype(below(quint64(input.size())));
                input[at] = char(input[at] ^ (1 << below(8)));
            }
            return;
        case 1: // a random byte
            if (!input.isEmpty())
                input[qsizetype(below(quint64(input.size())))] = char(below(256));
            return;
        case 2: { // an interesting number of 1, 2, 4 or 8 bytes, big-endian, overwriting
            const int width = 1 << below(4);
            // The value is chosen apart from the width and cut to its low bytes: 0x7FFFFFFF gives
            // 7F FF FF FF in 4 bytes but FF FF in 2.
            const quint64 value = interesting[below(std::size(interesting))];
            QByteArray bytes;
            for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
                bytes += char((value >> shift) & 0xFF);
            const qsizetype at = position(input);
            // Near the end fewer bytes are replaced than written, so the input grows: 4 bytes at
            // the last position replace 1 and add 3. A length larger than what is left is never
            // asked for.
            input.replace(at, std::min<qsizetype>(width, input.size() - at), bytes);
            return;
        }
        case 8: { // the same, little-endian, as dBase headers and other Intel-born formats store them
            const int width = 1 << below(4);
            const quint64 value = interesting[below(std::size(interesting))];
            QByteArray bytes;
            // The lowest byte goes first: 0x8000 gives 00 80 in 2 bytes and 00 80 00 00 in 4.
            for (int shift = 0; shift < width * 8; shift += 8)
                bytes += char((value >> shift) & 0xFF);
            const qsizetype at = position(input);
            input.replace(at, std::min<qsizetype>(width, input.size() - at), bytes);
            return;
        }
        case 3: { // delete a range
            const qsizetype at = position(input);
            // Removes 0 to 64 bytes, and no more than are left after the position.
            input.remove(at, qsizetype(below(quint64(std::min<qsizetype>(64, input.size() - at)) + 1)));
            return;
        }
        case 4: { // repeat a range
            const qsizetype at = position(input);
            // Takes 1 to 64 bytes, fewer near the end, and inserts them 1 to 8 times at a position
            // drawn anew, so the copies need not follow the original.
            const QByteArray range = input.mid(at, qsizetype(below(64) + 1));
            input.insert(position(input), range.repeated(int(below(8) + 1)));
            return;
        }
        case 5: // cut the end off
            // Position 0 empties the input, so a check has to cope with no bytes at all.
            input.truncate(position(input));
            return;
        case 6: { // splice in a part of another corpus input
            // The part comes from an untouched corpus input, which may be the very one being
            // mutated.
            const QByteArray &other = m_corpus.at(qsizetype(below(quint64(m_corpus.size()))));
            const qsizetype from = position(other);
            const QByteArray part = other.mid(from, qsizetype(below(256) + 1));
            const qsizetype at = position(input);
            // Inserting shifts what follows and upsets stored offsets, while overwriting keeps
            // them in place unless the part runs past the end.
            if (below(2))
                input.insert(at, part);
            else
                input.replace(at, std::min(part.size(), input.size() - at), part);
            return;
        }
        case 7: // swap two bytes
            if (input.size() > 1) {
                // Both draws may give the same place, which leaves the input as it was.
                const qsizetype a = qsizetype(below(quint64(input.size())));
                const qsizetype b = qsizetype(below(quint64(input.size())));
                std::swap(input[a], input[b]);
            }
            return;
        default: // a token of the format, inserted or overwriting
            if (!m_tokens.isEmpty()) {
                const QByteArray &token = m_tokens.at(qsizetype(below(quint64(m_tokens.size()))));
                const qsizetype at = position(input);
                if (below(2))
                    input.insert(at, token);
                else
                    input.replace(at, std::min(token.size(), input.size() - at), token);
            }
            return;
        }
    }

    std::mt19937_64 m_random;
    // References, not copies: both lists must outlive the mutator and stay unchanged while it is
    // used.
    const QByteArrayList &m_corpus;
    const QByteArrayList &m_tokens;
    qsizetype m_maximumSize;
};

// Shortens the failure message to the first 200 bytes, that is 400 hex digits; the file on disk
// holds the whole input.
QString described(const QByteArray &input)
{
    const QByteArray hex = input.left(200).toHex();
    return QStringLiteral("%1 bytes: %2%3")
        .arg(input.size())
        .arg(QString::fromLatin1(hex), input.size() > 200 ? QStringLiteral("...") : QString());
}

} // namespace

namespace FuzzInputs {

QByteArrayList filesOf(const QString &directory, const QStringList &suffixes)
{
    QByteArrayList contents;
    // The order by name matters, as the mutator picks its seeds by index; another order would give
    // other mutants. Folders below this one are not entered.
    const QFileInfoList entries = QDir(directory).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The comparison is case-sensitive, so ".dbf" does not take "A.DBF".
        if (!suffixes.isEmpty() && std::none_of(suffixes.cbegin(), suffixes.cend(), [&](const QString &suffix) {
                return entry.fileName().endsWith(suffix);
            }))
            continue;
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            contents.append(file.readAll());
    }
    return contents;
}

QByteArrayList filesIn(const QString &folder, const QString &target)
{
    return filesOf(QStringLiteral(FIMBO_FUZZ_DIR "/") + folder + QLatin1Char('/') + target);
}

void run(const Options &options, const QByteArrayList &corpus, const std::function<void(const QByteArray &)> &check)
{
    // Stands before the handler is installed, so this return has nothing to undo.
    ASSERT_FALSE(corpus.isEmpty()) << options.target.toStdString() << ": an empty corpus";
    installCrashHandler(options.target);
    auto runOne = [&](const QByteArray &input, const QString &what) {
        // Set before check runs, since a crash inside it never comes back here.
        g_currentData = input.constData();
        g_currentSize = size_t(input.size());
        check(input);
        // A fatal assertion in check returns only from check, so the test's state is asked
        // instead. It covers the whole current test: a failure recorded before run was called also
        // stops the loop at its first input.
        if (::testing::Test::HasFailure()) {
            QFile find(QString::fromLocal8Bit(g_findPath));
            if (find.open(QIODevice::WriteOnly))
                find.write(input);
            ADD_FAILURE() << options.target.toStdString() << ", " << what.toStdString() << ": "
                          << described(input).toStdString() << "\nwritten to " << g_findPath;
            return false;
        }
        return true;
    };

    const QByteArrayList regressions = filesIn(QStringLiteral("regressions"), options.target);
    // Regressions and corpus inputs run unmutated and are not cut to maximumSize.
    for (qsizetype i = 0; i < regressions.size(); ++i)
        if (!runOne(regressions.at(i), QStringLiteral("regression input %1").arg(i)))
            return uninstallCrashHandler();
    for (qsizetype i = 0; i < corpus.size(); ++i)
        if (!runOne(corpus.at(i), QStringLiteral("corpus input %1").arg(i)))
            return uninstallCrashHandler();

    const quint64 seed = environmentNumber("FIMBO_FUZZ_SEED", 20240315);
    // The variable is a factor, not a count: 20000 iterations with a value of 5 make 100000, and a
    // value of 0 leaves just the regressions and the corpus.
    const quint64 iterations = quint64(options.iterations) * environmentNumber("FIMBO_FUZZ_ITERATIONS", 1);
    // The target's hash is mixed in so that targets sharing one seed still draw different
    // sequences.
    Mutator mutator(seed ^ stableHash(options.target), corpus, options.tokens, options.maximumSize);
    for (quint64 i = 0; i < iterations; ++i) {
        const QByteArray input = mutator.mutant();
        if (!runOne(input, QStringLiteral("seed %1, iteration %2").arg(seed).arg(i)))
            break;
    }
    uninstallCrashHandler();
}

} // namespace FuzzInputs
