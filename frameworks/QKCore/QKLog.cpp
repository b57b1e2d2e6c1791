/*
 * Formats a message into a log entry and writes it to standard error and to the log file. One
 * mutex covers both writes, so entries from several threads do not mix. The file is opened for
 * each entry; if that fails, standard error still has the text.
 */
#include "QKCore/QKLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

// A function-local static exists from its first use, so logging works during static initialization
// too.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

QString wrapped(const QString &message, int width, int indentation)
{
    const QString indent(indentation * 4, QLatin1Char(' '));
    if (width <= 0)
        return indent + message;
    QStringList lines;
    QString current;
    for (const QString &word : message.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The width does not count the indentation. With width 10, "disk is full now" becomes
        // "disk is" and "full now", since 7 + 1 + 4 is over 10. A word longer than the width stays
        // whole on its own line.
        if (!current.isEmpty() && current.size() + 1 + word.size() > width) {
            lines << indent + current;
            current.clear();
        }
        current += (current.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // A message without words still gives one line.
    if (!current.isEmpty() || lines.isEmpty())
        lines << indent + current;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString QKLogFilePath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("Fimbo");
    const QString dir = state + QLatin1Char('/') + app;
    QDir().mkpath(dir);
    return dir + QStringLiteral("/fimbo.log");
}

void QKLog(
    const QString &message, const char *method, const char *file, int line, int wrappedToWidth, int indentationLevel)
{
    // The message is inserted last, so a "%1" inside it is not taken for a placeholder.
    const QString line_
        = QStringLiteral("%1 %2 (%3:%4) %5")
              .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QString::fromUtf8(method ? method : "?"),
                  QFileInfo(QString::fromUtf8(file ? file : "?")).fileName())
              .arg(line)
              .arg(wrapped(message, wrappedToWidth, indentationLevel));
    const QByteArray bytes = line_.toUtf8() + '\n';
    QMutexLocker locker(&logMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    QFile log(QKLogFilePath());
    if (log.open(QIODevice::Append | QIODevice::WriteOnly))
        log.write(bytes);
}
