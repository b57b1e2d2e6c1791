#pragma once

#include <QString>

#include <functional>

// A programmer error the program survives: it is logged with where it happened and the caller
// recovers, so a user's unsaved work is never lost to it. Tests install a handler that fails
// the running test, so such errors do not pass unnoticed there.
bool QKSoftAssertFailed(const QString &message, const char *file, int line, const char *member);

// Replaces what happens after the log line (nothing, by default); an empty function restores it.
void QKSetSoftAssertHandler(std::function<void(const QString &message)> handler);

// Evaluates to the condition, so callers can recover in place: `if (!QK_SOFT_ASSERT(x)) return;`.
#define QK_SOFT_ASSERT(condition)                                                                                      \
    (static_cast<bool>(condition) ? true                                                                               \
                                  : ::QKSoftAssertFailed(QStringLiteral("Assertion failed: " #condition), __FILE__,    \
                                      __LINE__, static_cast<const char *>(__func__)))

// For an operation whose error has nowhere to go but the log: evaluates to true when it succeeded.
#define QK_SOFT_CHECK(error)                                                                                           \
    [&](const auto &qkError) {                                                                                         \
        return qkError.isNull() ? true                                                                                 \
                                : ::QKSoftAssertFailed(QStringLiteral(#error ": ") + qkError.debugDescription(),       \
                                    __FILE__, __LINE__, static_cast<const char *>(__func__));                          \
    }(error)
