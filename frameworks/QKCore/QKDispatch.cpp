/*
 * Runs work at once when the caller is on the main thread or no application exists, and otherwise
 * posts it to the application object's thread.
 */
#include "QKCore/QKDispatch.h"

#include <QCoreApplication>
#include <QThread>

bool QKDispatch::isMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void QKDispatch::runOnMainAndWait(const std::function<void()> &work)
{
    // A blocking queued call to the caller's own thread would deadlock.
    if (isMainThread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&work, &failure] {
            try {
                work();
            } catch (...) {
                // Exceptions must not pass through Qt's event loop, so the waiting thread rethrows
                // it.
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void QKDispatch::onMainAsync(std::function<void()> work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
