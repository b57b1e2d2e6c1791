/*
 * Exercises password hashing end to end: text is hashed into a four-part string separated by
 * dollar signs, and that string is handed back for verification. Hashing yields a result that has
 * to be checked with ok() before it is dereferenced, while verification answers a plain bool, so a
 * damaged string simply counts as a mismatch.
 */
#include "FimboCore/documents/QKPasswordHash.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(QKPasswordHash, RoundTripWithoutClearText)
{
    const QString password = QStringLiteral("tajné heslo 42");
    const QKResult<QString> first = QKPasswordHash::hashPassword(password);
    const QKResult<QString> second = QKPasswordHash::hashPassword(password);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());

    // The two lengths fix the byte counts: 22 characters plus two padding signs are a 16-byte
    // salt, and 43 plus one are a 32-byte hash.
    const QRegularExpression format(
        QStringLiteral("^pbkdf2-sha256\\$600000\\$[A-Za-z0-9+/]{22}==\\$[A-Za-z0-9+/]{43}=$"));
    EXPECT_TRUE(format.match(*first).hasMatch()) << first->toStdString();
    EXPECT_FALSE(first->contains(password));
    EXPECT_FALSE(first->contains(QString::fromLatin1(password.toUtf8().toBase64())));
    // A fresh salt each time: equal passwords never give equal hashes.
    EXPECT_NE(*first, *second);

    EXPECT_TRUE(QKPasswordHash::verifyPassword(password, *first));
    EXPECT_TRUE(QKPasswordHash::verifyPassword(password, *second));
    EXPECT_FALSE(QKPasswordHash::verifyPassword(QStringLiteral("tajné heslo 43"), *first));
    EXPECT_FALSE(QKPasswordHash::verifyPassword(QString(), *first));
}

TEST(QKPasswordHash, ComposedAndDecomposedSpellingsAreOnePassword)
{
    // Hashing sees precomposed letters and verification sees base letters followed by combining
    // marks, so both sides have to normalise the text before deriving anything.
    const QKResult<QString> hash = QKPasswordHash::hashPassword(QStringLiteral("\u010Dt\u00FD\u0159i"));
    ASSERT_TRUE(hash.ok());
    EXPECT_TRUE(QKPasswordHash::verifyPassword(QStringLiteral("c\u030Cty\u0301r\u030Ci"), *hash));
}

TEST(QKPasswordHash, EmptyTextMeansNoPassword)
{
    const QKResult<QString> hash = QKPasswordHash::hashPassword(QString());
    ASSERT_TRUE(hash.ok());
    EXPECT_TRUE(hash->isEmpty());
    EXPECT_TRUE(QKPasswordHash::verifyPassword(QString(), QString()));
    // An empty stored hash stands for "no password", which is not the same as accepting whatever
    // is typed.
    EXPECT_FALSE(QKPasswordHash::verifyPassword(QStringLiteral("anything"), QString()));
}

TEST(QKPasswordHash, MalformedOrTamperedHashesMatchNothing)
{
    const QKResult<QString> hash = QKPasswordHash::hashPassword(QStringLiteral("heslo"));
    ASSERT_TRUE(hash.ok());
    QStringList parts = hash->split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);

    QString flipped = *hash;
    const qsizetype last = flipped.size() - 10; // well inside the hash, clear of padding bits
    flipped[last] = flipped.at(last) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Salt and hash stay genuine here; one iteration fewer derives other bytes, so the stored
    // count must really be used.
    QStringList fewerIterations = parts;
    fewerIterations[1] = QStringLiteral("599999");

    // The iteration counts cover zero, a negative and an eleven-digit number too large for 32
    // bits. "AAAA" is valid base64 but decodes to 3 bytes instead of 32.
    const QStringList bad = {
        QStringLiteral("heslo"),
        QStringLiteral("garbage"),
        QStringLiteral("pbkdf2-sha1$600000$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$0$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$-5$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$99999999999$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$600000$***$") + parts[3],
        QStringLiteral("pbkdf2-sha256$600000$") + parts[2] + QStringLiteral("$AAAA"),
        *hash + QStringLiteral("$extra"),
        flipped,
        fewerIterations.join(QLatin1Char('$')),
    };
    for (const QString &encoded : bad)
        EXPECT_FALSE(QKPasswordHash::verifyPassword(QStringLiteral("heslo"), encoded)) << encoded.toStdString();
}
