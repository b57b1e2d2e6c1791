/*
 * Keeps settings in one QSettings ini file that several threads can share, with a mutex around the
 * access to it. The typed getters fetch a copy through value(), which holds the lock for one
 * lookup, and convert it after the lock is released. Writers change the store under the lock and
 * emit valueChanged once it is free. Changes reach the disk for certain in synchronize() and in
 * the destructor.
 */
#include "QKCore/QKPreferences.h"

#include "QKCore/QKLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QKPreferences &QKPreferences::shared()
{
    // Built on the first call, which C++ makes safe against racing threads, and destroyed at
    // program exit, where the destructor syncs what is pending.
    static QKPreferences preferences(defaultFileName());
    return preferences;
}

QKPreferences::QKPreferences(const QString &fileName, QObject *parent)
    : QObject(parent)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    m_settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

QKPreferences::~QKPreferences()
{
    QMutexLocker locker(&m_mutex);
    m_settings->sync();
}

QString QKPreferences::defaultFileName()
{
    // The generic location carries no application name, so the Fimbo directory is added below, as
    // in ~/.config/Fimbo/Fimbo.ini.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Fimbo/Fimbo.ini");
}

QString QKPreferences::fileName() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->fileName();
}

QVariant QKPreferences::value(const QString &key) const
{
    // One QSettings object must not be used by two threads at once, so even reads lock.
    QMutexLocker locker(&m_mutex);
    return m_settings->value(key);
}

bool QKPreferences::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings->contains(key);
}

bool QKPreferences::boolean(const QString &key, bool defaultValue) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return defaultValue;
    // The ini file gives text back; "true"/"false" and numbers both read as expected.
    if (stored.metaType().id() == QMetaType::QString) {
        // " TRUE " and "2" give true, "0" and empty text give false, and "maybe" gives the
        // default.
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no") || text.isEmpty())
            return false;
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? number != 0 : defaultValue;
    }
    return stored.toBool();
}

qint64 QKPreferences::integer(const QString &key, qint64 defaultValue) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return defaultValue;
    if (stored.metaType().id() == QMetaType::Bool)
        return stored.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 number = stored.toLongLong(&ok);
    if (ok)
        return number;
    // Text that is no number can still be a stored boolean: "true" gives 1, "abc" the default.
    const QString text = stored.toString().trimmed();
    if (text == QLatin1String("true"))
        return 1;
    if (text == QLatin1String("false"))
        return 0;
    return defaultValue;
}

double QKPreferences::real(const QString &key, double defaultValue) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return defaultValue;
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok ? number : defaultValue;
}

QString QKPreferences::string(const QString &key, const QString &defaultValue) const
{
    const QVariant stored = value(key);
    return stored.isValid() ? stored.toString() : defaultValue;
}

void QKPreferences::setValue(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeValue(key);
        return;
    }
    {
        QMutexLocker locker(&m_mutex);
        m_settings->setValue(key, value);
    }
    // Emitted outside the lock: the mutex is not recursive, so a directly connected slot that
    // reads a setting would deadlock.
    emit valueChanged(key);
}

void QKPreferences::removeValue(const QString &key)
{
    {
        QMutexLocker locker(&m_mutex);
        // Removing an absent key changes nothing and so emits nothing.
        if (!m_settings->contains(key))
            return;
        m_settings->remove(key);
    }
    emit valueChanged(key);
}

void QKPreferences::perform(const std::function<void()> &change, bool andSynchronize)
{
    // Runs without the lock, so that `change` can call setValue() and the getters.
    if (change)
        change();
    if (andSynchronize)
        synchronize();
}

bool QKPreferences::synchronize()
{
    QMutexLocker locker(&m_mutex);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        // Asks m_settings directly, since fileName() would lock the held mutex again.
        QK_LOG(QStringLiteral("Failed to write the settings to %1").arg(m_settings->fileName()));
        return false;
    }
    return true;
}
