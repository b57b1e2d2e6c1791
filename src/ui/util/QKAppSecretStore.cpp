/*
 * Keeps secrets in a backing service and falls back to process memory when that service cannot
 * answer. Reads try memory first, then the service, then the prompt, and an entered secret stays
 * in memory for later reads. Writes go to the service and land in memory only when it is
 * unavailable. Reads that reach the service, and writes, refresh m_memoryOnly; deletes do not.
 */
#include "ui/util/QKAppSecretStore.h"

#include "FimboCore/secrets/QKQtKeychainSecretStore.h"
#include "QKCoreUI/QKAlert.h"

#include <utility>

namespace {

// Returning the static by reference lets one function serve both shared() and setShared().
QKSecretStore *&sharedOverride()
{
    static QKSecretStore *store = nullptr;
    return store;
}

// The question is the same for every key, as the parameter is unused.
std::optional<QString> askForPassword(const QString &)
{
    QKAlert alert;
    alert.setMessageText(QStringLiteral("Vložte heslo k certifikátu pro EET:"));
    alert.setInformativeText(QStringLiteral("Úložiště hesel (Secret Service) není k dispozici. Heslo zůstane "
                                            "jen v paměti, dokud program neukončíte."));
    alert.addOKButton();
    alert.addCancelButton();
    return alert.runModal(QString(), true);
}

} // namespace

QKAppSecretStore::QKAppSecretStore(std::unique_ptr<QKSecretStore> service, Prompt prompt)
    : m_service(std::move(service))
    , m_prompt(std::move(prompt))
{ }

QKAppSecretStore::~QKAppSecretStore() = default;

QKSecretStore &QKAppSecretStore::shared()
{
    // Looked up on every call and before the static below, so the keychain store is not built on
    // account of a call that finds an override.
    if (QKSecretStore *store = sharedOverride())
        return *store;
    static QKAppSecretStore store(std::make_unique<QKQtKeychainSecretStore>(), askForPassword);
    return store;
}

void QKAppSecretStore::setShared(QKSecretStore *store)
{
    sharedOverride() = store;
}

bool QKAppSecretStore::isUnavailable(qint32 status)
{
    // OtherError is included, so an unspecific failure also leads to the prompt or to memory
    // instead of being reported.
    return status == NoBackendAvailable || status == NotImplemented || status == OtherError;
}

QKSecretStore::ReadResult QKAppSecretStore::readSecret(const QString &key)
{
    // A hit in memory returns before the service is asked and leaves m_memoryOnly as it was.
    ReadResult result = m_memory.readSecret(key);
    if (result.status == Success)
        return result;
    result = m_service->readSecret(key);
    m_memoryOnly = isUnavailable(result.status);
    if (!m_memoryOnly)
        return result;
    // A missing prompt counts as a cancelled one: nothing is stored and the caller gets
    // AccessDeniedByUser. An empty answer is still an answer and is kept.
    const std::optional<QString> entered = m_prompt ? m_prompt(key) : std::nullopt;
    if (!entered)
        return {AccessDeniedByUser, QString()};
    m_memory.writeSecret(key, *entered);
    return {Success, *entered};
}

qint32 QKAppSecretStore::writeSecret(const QString &key, const QString &secret)
{
    // Tried on every write, so the service is used again as soon as it answers.
    const qint32 status = m_service->writeSecret(key, secret);
    m_memoryOnly = isUnavailable(status);
    if (m_memoryOnly)
        return m_memory.writeSecret(key, secret);
    // The service holds it now; a copy in memory would outlive a change made in the service.
    m_memory.deleteSecret(key);
    return status;
}

qint32 QKAppSecretStore::deleteSecret(const QString &key)
{
    m_memory.deleteSecret(key);
    const qint32 status = m_service->deleteSecret(key);
    // The memory copy is gone by now, so an unavailable service is reported as Success; other
    // statuses pass through.
    return isUnavailable(status) ? qint32(Success) : status;
}
