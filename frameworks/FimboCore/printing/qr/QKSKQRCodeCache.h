#pragma once

#include "FimboCore/printing/qr/QKPaymentDetails.h"

#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <future>

// The PAY by square codes of the documents about to be printed in Slovak. Making one compresses
// its text, which is slow beside the drawing; the invoices are fed here before the print sheet
// opens, so the work runs on the thread pool while the user chooses, and printing and preview
// (which draw a page several times) find it ready. Keyed by every value the code carries, so an
// edited invoice gets a new code; the least recently used codes go beyond `capacity`.
class QKSKQRCodeCache
{
public:
    static constexpr int DefaultCapacity = 256;

    static QKSKQRCodeCache &shared();

    explicit QKSKQRCodeCache(int capacity = DefaultCapacity);
    QKSKQRCodeCache(const QKSKQRCodeCache &) = delete;
    QKSKQRCodeCache &operator=(const QKSKQRCodeCache &) = delete;

    // Starts making the code of these values unless it is known; values that fail the
    // format's checks are left out, and `payload` says why.
    void add(const QKPaymentDetails &details);
    // The code: at once when known, after the work that `add` started, or made here.
    QKResult<QString> payload(const QKPaymentDetails &details);

    int count() const;
    int capacity() const { return m_capacity; }
    void removeAll();

private:
    struct Outcome
    {
        QString payload;
        QKError error;
    };
    struct Entry
    {
        std::shared_future<Outcome> outcome;
        quint64 lastUse = 0;
    };

    // The outcome for `key`; when it is missing, made here or on the thread pool.
    std::shared_future<Outcome> entry(const QString &key, bool runOnThreadPool);
    void evictBeyondCapacity();

    const int m_capacity;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
};
