/*
 * Turns payment details into a serialized PAY by square text and keeps the encoded code under that
 * text, as a shared future in a hash. `add` and `payload` both go through `entry`, which registers
 * the future under the mutex and encodes outside it, on the thread pool or in the calling thread.
 * A caller that finds an entry waits for the work already started instead of repeating it.
 */
#include "FimboCore/printing/qr/QKSKQRCodeCache.h"

#include "FimboCore/printing/qr/QKPayBySquareEncoder.h"

#include <QMutexLocker>
#include <QThreadPool>

#include <memory>

QKSKQRCodeCache &QKSKQRCodeCache::shared()
{
    static QKSKQRCodeCache cache;
    return cache;
}

// A capacity of 0 or less becomes 1, so the entry just inserted always fits.
QKSKQRCodeCache::QKSKQRCodeCache(int capacity)
    : m_capacity(qMax(1, capacity))
{ }

void QKSKQRCodeCache::add(const QKPaymentDetails &details)
{
    const QKResult<QKPayBySquareDocument> document = QKPayBySquareEncoder::document(details);
    const QKResult<QString> key
        = document ? QKPayBySquareEncoder::serialized(*document) : QKResult<QString>(document.error());
    if (!key)
        return; // nothing to make; payload() reports why
    (void)entry(*key, true);
}

QKResult<QString> QKSKQRCodeCache::payload(const QKPaymentDetails &details)
{
    const QKResult<QKPayBySquareDocument> document = QKPayBySquareEncoder::document(details);
    if (!document)
        return document.error();
    const QKResult<QString> key = QKPayBySquareEncoder::serialized(*document);
    if (!key)
        return key.error();
    // Blocks until the outcome is set. With `false` a missing code is made in this thread, so it
    // needs no free pool thread.
    const Outcome outcome = entry(*key, false).get();
    if (!outcome.error.isNull())
        return outcome.error;
    return outcome.payload;
}

std::shared_future<QKSKQRCodeCache::Outcome> QKSKQRCodeCache::entry(const QString &key, bool runOnThreadPool)
{
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::shared_future<Outcome> future;
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            // A hit counts as a use: the clock rises under the mutex, so no two entries share a
            // `lastUse`.
            found->lastUse = ++m_clock;
            return found->outcome;
        }
        future = promise->get_future().share();
        m_entries.insert(key, Entry {future, ++m_clock});
        evictBeyondCapacity();
    }
    // The work holds only its own values, so it may finish after its entry was evicted.
    const auto make = [promise, key] {
        const QKResult<QString> payload = QKPayBySquareEncoder::encodeSerialized(key);
        // A failure is stored like a code, so the same values are not encoded again while the
        // entry lives.
        promise->set_value(payload ? Outcome {*payload, QKError()} : Outcome {QString(), payload.error()});
    };
    if (runOnThreadPool)
        QThreadPool::globalInstance()->start(make);
    else
        make();
    return future;
}

void QKSKQRCodeCache::evictBeyondCapacity()
{
    while (m_entries.size() > m_capacity) {
        auto oldest = m_entries.begin();
        // With capacity 2 and uses 4, 7 and 8, the entry with 4 goes.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_entries.erase(oldest);
    }
}

int QKSKQRCodeCache::count() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_entries.size());
}

void QKSKQRCodeCache::removeAll()
{
    QMutexLocker locker(&m_mutex);
    m_entries.clear();
}
