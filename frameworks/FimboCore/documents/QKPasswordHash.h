#pragma once

#include "QKCore/QKResult.h"

#include <QString>

// An account password kept only as a salted slow hash:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" (PBKDF2-HMAC-SHA256, 16 random
// bytes of salt). The empty text stands for "no password".
class QKPasswordHash
{
public:
    static const QString ErrorDomain;
    static constexpr int Iterations = 600000;

    // The encoded hash of the password, or "" for an empty password. Fails only when the system
    // has no randomness to give, since a predictable salt would weaken every hash.
    static QKResult<QString> hashPassword(const QString &password);

    // Whether the password matches the encoded hash; compared in constant time. An empty hash
    // matches only the empty password; a malformed one matches nothing.
    static bool verifyPassword(const QString &password, const QString &encodedHash);
};
