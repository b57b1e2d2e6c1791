/*
 * Logs a failed check, passes its message to the one process-wide handler if one is set, and
 * returns false so that the caller's condition fails and it can recover.
 */
#include "QKCore/QKSoftAssert.h"

#include "QKCore/QKLog.h"

namespace {

std::function<void(const QString &)> &softAssertHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

bool QKSoftAssertFailed(const QString &message, const char *file, int line, const char *member)
{
    QKLog(message, member, file, line);
    if (const auto &handler = softAssertHandler())
        handler(message);
    return false;
}

void QKSetSoftAssertHandler(std::function<void(const QString &message)> handler)
{
    softAssertHandler() = std::move(handler);
}
