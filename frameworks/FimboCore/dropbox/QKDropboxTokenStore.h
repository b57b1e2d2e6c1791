#pragma once

#include "FimboCore/dropbox/QKDropboxClient.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"

class QKSecretStore;

// Keeps the Dropbox tokens in the Secret Service (one entry holding both); where none answers,
// in this process's memory for the session, which keptInMemoryOnly() then reports so the user
// can be told. Never in a file.
class QKDropboxTokenStore
{
public:
    static const QString SecretKey;

    // `service` is not owned.
    explicit QKDropboxTokenStore(QKSecretStore &service);

    QKDropboxClient::Tokens load();
    // False when neither the service nor memory took them.
    bool save(const QKDropboxClient::Tokens &tokens);
    void clear();

    bool keptInMemoryOnly() const { return m_memoryOnly; }

private:
    static bool isUnavailable(qint32 status);

    QKSecretStore &m_service;
    QKMemorySecretStore m_memory;
    bool m_memoryOnly = false;
};
