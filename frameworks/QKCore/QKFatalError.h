#pragma once

#include <QString>

// Ends the program with a message naming the member, file and line. Abstract members of base
// classes call it, as do states that must never occur.
[[noreturn]] void QKFatalError(const QString &message, const char *file, int line, const char *member);

#define QK_FATAL(message) ::QKFatalError((message), __FILE__, __LINE__, static_cast<const char *>(__func__))
#define QK_ABSTRACT() QK_FATAL(QStringLiteral("Abstract member called"))
