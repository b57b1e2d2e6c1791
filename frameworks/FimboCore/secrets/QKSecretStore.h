#pragma once

#include <QString>

#include <optional>

// Where secrets (the EET certificate's password) are kept outside the account: the desktop's
// Secret Service in the program, memory where none runs and in tests. Calls are synchronous.
class QKSecretStore
{
public:
    // QtKeychain's error numbers, kept as the status an InitializationError reports.
    enum Status : qint32 {
        Success = 0,
        EntryNotFound = 1,
        CouldNotDeleteEntry = 2,
        AccessDeniedByUser = 3,
        AccessDenied = 4,
        NoBackendAvailable = 5,
        NotImplemented = 6,
        OtherError = 7,
    };

    struct ReadResult
    {
        qint32 status = Success;
        QString secret;
    };

    virtual ~QKSecretStore() = default;

    virtual ReadResult readSecret(const QString &key) = 0;
    virtual qint32 writeSecret(const QString &key, const QString &secret) = 0;
    virtual qint32 deleteSecret(const QString &key) = 0;

    // Czech text for a status; empty for one the store gives no text for.
    static QString statusMessage(qint32 status);
};
