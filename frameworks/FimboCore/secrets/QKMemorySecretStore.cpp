/*
 * Keeps secrets in a hash in memory: writing replaces an earlier value, and deleting a key that is
 * not there still reports Success.
 */
#include "FimboCore/secrets/QKMemorySecretStore.h"

QKSecretStore::ReadResult QKMemorySecretStore::readSecret(const QString &key)
{
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        return {EntryNotFound, {}};
    return {Success, *found};
}

qint32 QKMemorySecretStore::writeSecret(const QString &key, const QString &secret)
{
    m_secrets.insert(key, secret);
    return Success;
}

qint32 QKMemorySecretStore::deleteSecret(const QString &key)
{
    m_secrets.remove(key);
    return Success;
}
