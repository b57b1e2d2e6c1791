#pragma once

#include "FimboCore/secrets/QKMemorySecretStore.h"
#include "FimboCore/secrets/QKSecretStore.h"

#include <functional>
#include <memory>
#include <optional>

// The program's secret store: the desktop's Secret Service, and where none answers, this
// process's memory, filled by asking the user when a secret is needed. A secret never goes to
// a file.
class QKAppSecretStore : public QKSecretStore
{
public:
    // Asks the user for the secret named `key`; none when the user cancels.
    using Prompt = std::function<std::optional<QString>(const QString &key)>;

    QKAppSecretStore(std::unique_ptr<QKSecretStore> service, Prompt prompt);
    ~QKAppSecretStore() override;

    // The store every command uses: the Secret Service through QtKeychain with the password
    // prompt, or the one set with setShared().
    static QKSecretStore &shared();
    // Replaces the shared store (tests); none gives the program's own back. Not owned.
    static void setShared(QKSecretStore *store);

    // True for the statuses that mean no Secret Service answers (none runs, or it cannot be
    // reached), as opposed to a refusal or a missing entry.
    static bool isUnavailable(qint32 status);
    // Whether the last call found no Secret Service, so the secret lives in memory only.
    bool usesMemoryOnly() const { return m_memoryOnly; }

    ReadResult readSecret(const QString &key) override;
    qint32 writeSecret(const QString &key, const QString &secret) override;
    qint32 deleteSecret(const QString &key) override;

private:
    std::unique_ptr<QKSecretStore> m_service;
    Prompt m_prompt;
    QKMemorySecretStore m_memory;
    bool m_memoryOnly = false;
};
