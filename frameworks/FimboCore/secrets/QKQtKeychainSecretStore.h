#pragma once

#include "FimboCore/secrets/QKSecretStore.h"

// The desktop's Secret Service through QtKeychain, never its plain-file fallback. Each call
// runs a local event loop until the service answers.
class QKQtKeychainSecretStore : public QKSecretStore
{
public:
    // Entries are kept under `service` ("Fimbo").
    explicit QKQtKeychainSecretStore(QString service = QStringLiteral("Fimbo"));

    ReadResult readSecret(const QString &key) override;
    qint32 writeSecret(const QString &key, const QString &secret) override;
    qint32 deleteSecret(const QString &key) override;

private:
    QString m_service;
};
