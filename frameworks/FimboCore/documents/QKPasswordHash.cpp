/*
 * Turns a password into a self-describing text and checks a password against such a text. Hashing
 * draws a fresh salt, so the same password gives a different text each time; verifying takes the
 * salt, iteration count and key length from the stored text, derives a key again and compares.
 * Because of that, raising Iterations leaves older hashes verifiable.
 */
#include "FimboCore/documents/QKPasswordHash.h"

#include "QKCore/Localized.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

const QString QKPasswordHash::ErrorDomain = QStringLiteral("QKPasswordHashErrorDomain");

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltLength = 16;
// 32 bytes is exactly one SHA-256 output; a longer key would make PBKDF2 repeat all its iterations
// for a second block.
constexpr int HashLength = 32;
// Stored hashes are read from account files: bound the work one of them can ask for.
constexpr qint64 MaximumIterations = 100000000;

// Composed and decomposed spellings of "č" are one password.
QByteArray passwordBytes(const QString &password)
{
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

// The size of key on entry decides how many bytes are derived, so the caller must size it first.
bool deriveKey(const QByteArray &password, const QByteArray &salt, int iterations, QByteArray &key)
{
    return PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
               reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations, EVP_sha256(),
               int(key.size()), reinterpret_cast<unsigned char *>(key.data()))
        == 1;
}

void wipe(QByteArray &bytes)
{
    // OPENSSL_cleanse is not optimised away as a plain memset before destruction could be. data()
    // detaches a shared array, so pass the sole owner of the bytes.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

} // namespace

QKResult<QString> QKPasswordHash::hashPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();

    QByteArray salt(SaltLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltLength) != 1)
        return QKError(ErrorDomain, 1, Localized("The password could not be stored."),
            Localized("The system has no source of random numbers."));

    QByteArray bytes = passwordBytes(password);
    QByteArray key(HashLength, Qt::Uninitialized);
    const bool derived = deriveKey(bytes, salt, Iterations, key);
    wipe(bytes);
    if (!derived)
        return QKError(ErrorDomain, 2, Localized("The password could not be stored."));

    // "$" is not in the base64 alphabet, so splitting gives back four parts. With 600000
    // iterations the text has 90 characters: 13 + 6 + 24 + 44 and three separators.
    return QStringList {
        Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool QKPasswordHash::verifyPassword(const QString &password, const QString &encodedHash)
{
    if (encodedHash.isEmpty())
        return password.isEmpty();

    const QStringList parts = encodedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool numeric = false;
    const qint64 iterations = parts.at(1).toLongLong(&numeric);
    // The upper bound also fits an int, so the cast passed to deriveKey loses nothing.
    if (!numeric || iterations < 1 || iterations > MaximumIterations)
        return false;
    const auto saltResult
        = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expectedResult
        = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!saltResult || !expectedResult)
        return false;
    const QByteArray &salt = saltResult.decoded;
    const QByteArray &expected = expectedResult.decoded;
    // An empty expected key would compare equal to any password's key, since zero bytes always
    // match.
    if (salt.isEmpty() || expected.size() < 16 || expected.size() > 64)
        return false;

    QByteArray bytes = passwordBytes(password);
    QByteArray key(expected.size(), Qt::Uninitialized);
    const bool derived = deriveKey(bytes, salt, int(iterations), key);
    wipe(bytes);
    if (!derived)
        return false;
    // Both arrays have the same length, because key was sized from expected.
    const bool matches = CRYPTO_memcmp(key.constData(), expected.constData(), size_t(key.size())) == 0;
    wipe(key);
    return matches;
}
