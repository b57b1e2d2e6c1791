/*
 * Keeps both tokens as one compact JSON string under a single key, in the secret service or, when
 * that is unavailable, in an in-process store. Loading asks the in-process store first, so a pair
 * saved there during an outage wins over an older one in the service. Saving tries the service
 * first and falls back to memory.
 */
#include "FimboCore/dropbox/QKDropboxTokenStore.h"

#include "FimboCore/secrets/QKSecretStore.h"

#include <QJsonDocument>
#include <QJsonObject>

const QString QKDropboxTokenStore::SecretKey = QStringLiteral("Dropbox tokens");

namespace {

QString encode(const QKDropboxClient::Tokens &tokens)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject {{QStringLiteral("access_token"), tokens.accessToken},
                                               {QStringLiteral("refresh_token"), tokens.refreshToken}})
                                 .toJson(QJsonDocument::Compact));
}

QKDropboxClient::Tokens decode(const QString &secret)
{
    // Text that is not a JSON object gives an empty object here, so both tokens come back empty
    // instead of an error.
    const QJsonObject object = QJsonDocument::fromJson(secret.toUtf8()).object();
    return {object.value(QStringLiteral("access_token")).toString(),
        object.value(QStringLiteral("refresh_token")).toString()};
}

} // namespace

QKDropboxTokenStore::QKDropboxTokenStore(QKSecretStore &service)
    : m_service(service)
{ }

bool QKDropboxTokenStore::isUnavailable(qint32 status)
{
    return status == QKSecretStore::NoBackendAvailable || status == QKSecretStore::NotImplemented
        || status == QKSecretStore::OtherError;
}

QKDropboxClient::Tokens QKDropboxTokenStore::load()
{
    // A hit returns before m_memoryOnly is touched, so the flag keeps its last value.
    const QKSecretStore::ReadResult memory = m_memory.readSecret(SecretKey);
    if (memory.status == QKSecretStore::Success)
        return decode(memory.secret);
    const QKSecretStore::ReadResult stored = m_service.readSecret(SecretKey);
    m_memoryOnly = isUnavailable(stored.status);
    return stored.status == QKSecretStore::Success ? decode(stored.secret) : QKDropboxClient::Tokens {};
}

bool QKDropboxTokenStore::save(const QKDropboxClient::Tokens &tokens)
{
    if (tokens.isEmpty()) {
        clear();
        return true;
    }
    const qint32 status = m_service.writeSecret(SecretKey, encode(tokens));
    m_memoryOnly = isUnavailable(status);
    if (m_memoryOnly)
        return m_memory.writeSecret(SecretKey, encode(tokens)) == QKSecretStore::Success;
    // The service answered, so a copy from an earlier outage must go, or load() would keep
    // preferring it.
    m_memory.deleteSecret(SecretKey);
    return status == QKSecretStore::Success;
}

void QKDropboxTokenStore::clear()
{
    m_memory.deleteSecret(SecretKey);
    m_service.deleteSecret(SecretKey);
}
