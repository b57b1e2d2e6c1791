#pragma once

#include <QString>

// Ends the program with a message naming the member, file and line: for states that must never
// occur, and abstract members that a pure virtual cannot express. A programmer error the program
// can survive uses QK_SOFT_ASSERT instead.
[[noreturn]] void QKFatalError(const QString &message, const char *file, int line, const char *member);

#define QK_FATAL(message) ::QKFatalError((message), __FILE__, __LINE__, static_cast<const char *>(__func__))
