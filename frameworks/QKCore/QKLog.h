#pragma once

#include <QString>

// One log line: time, method, file, line and message, written to the application's log file
// (under XDG_STATE_HOME) and to standard error. Never log a secret.
void QKLog(const QString &message, const char *method, const char *file, int line, int wrappedToWidth = 0,
    int indentationLevel = 0);

// The log file's path (created on first use).
QString QKLogFilePath();

#define QK_LOG(message) ::QKLog((message), static_cast<const char *>(__func__), __FILE__, __LINE__)
