#pragma once

#include "FimboCore/secrets/QKSecretStore.h"

#include <QHash>

// Secrets for this process only: where no Secret Service runs, and in tests.
class QKMemorySecretStore : public QKSecretStore
{
public:
    ReadResult readSecret(const QString &key) override;
    qint32 writeSecret(const QString &key, const QString &secret) override;
    qint32 deleteSecret(const QString &key) override;

private:
    QHash<QString, QString> m_secrets;
};
