#pragma once

#include "QKCore/QKSettings.h"
#include <QMutex>
#include <QObject>
#include <QSettings>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The user's settings: typed reads with defaults and writes, kept in an ini file in
// XDG_CONFIG_HOME/Fimbo. Safe to use from any thread; `valueChanged` is emitted on the
// thread that made the change.
class QKPreferences : public QObject
{
    Q_OBJECT

public:
    static QKPreferences &shared();

    // A store of its own in `fileName` (tests, tools); the application uses `shared()`.
    explicit QKPreferences(const QString &fileName, QObject *parent = nullptr);
    ~QKPreferences() override;

    static QString defaultFileName();
    QString fileName() const;

    bool boolean(const QString &key, bool defaultValue = false) const;
    qint64 integer(const QString &key, qint64 defaultValue = 0) const;
    double real(const QString &key, double defaultValue = 0.0) const;
    QString string(const QString &key, const QString &defaultValue = QString()) const;
    // A declared setting, its default when none is stored.
    bool boolean(const QKSetting<bool> &setting) const { return boolean(setting.name(), setting.defaultValue); }
    qint64 integer(const QKSetting<qint64> &setting) const { return integer(setting.name(), setting.defaultValue); }
    QString string(const QKSetting<QString> &setting) const { return string(setting.name(), setting.defaultValue); }
    // An invalid QVariant when nothing is stored for the key.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;

    // An invalid (null) value removes the key.
    void setValue(const QVariant &value, const QString &key);
    void removeValue(const QString &key);

    // Runs `change` and, when asked, writes everything to disk before returning.
    void perform(const std::function<void()> &change, bool andSynchronize);
    // Writes pending changes to disk; false (and a log line) when the file cannot be written.
    bool synchronize();

signals:
    void valueChanged(const QString &key);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
