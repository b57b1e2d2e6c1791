/*
 * Logs the message, flushes standard error and aborts, so the text precedes the end.
 */
#include "QKCore/QKFatalError.h"

#include "QKCore/QKLog.h"

#include <cstdio>
#include <cstdlib>

void QKFatalError(const QString &message, const char *file, int line, const char *member)
{
    QKLog(QStringLiteral("Fatal error: ") + message, member, file, line);
    std::fflush(stderr);
    std::abort();
}
