/*
 * Runs each QtKeychain job to its end in a local event loop and returns the job's error number as
 * the status.
 */
#include "FimboCore/secrets/QKQtKeychainSecretStore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

#include <utility>

namespace {

// Starts `job` and waits for its answer without blocking the window's painting.
qint32 run(QKeychain::Job &job)
{
    // The jobs are local variables of the callers, which still read them after the finish, so they
    // must not delete themselves.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    // Connected before the start, since a finish that went unnoticed would leave the loop waiting
    // forever.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return qint32(job.error());
}

} // namespace

QKQtKeychainSecretStore::QKQtKeychainSecretStore(QString service)
    : m_service(std::move(service))
{ }

QKSecretStore::ReadResult QKQtKeychainSecretStore::readSecret(const QString &key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    const qint32 status = run(job);
    return {status, status == Success ? job.textData() : QString()};
}

qint32 QKQtKeychainSecretStore::writeSecret(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    return run(job);
}

qint32 QKQtKeychainSecretStore::deleteSecret(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    return run(job);
}
