#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// Observes a key path of a root object through the NOTIFY signals of the properties along it.
// When an object on the path is replaced or destroyed, the observer moves to the new path
// and emits changed(). A list on the path is observed as a whole (its own property's
// signal), not element by element; a property without a NOTIFY signal is not observed.
class QKKeyPathObserver : public QObject
{
    Q_OBJECT

public:
    QKKeyPathObserver(QObject *root, const QString &keyPath, QObject *parent = nullptr);
    ~QKKeyPathObserver() override;

    QObject *root() const { return m_root; }
    void setRoot(QObject *root);
    QString keyPath() const { return m_keyPath; }

    // The key path's current value; invalid while an object on the way is null or destroyed.
    QVariant value() const;
    // The object that holds the last key of the path (null while the path is broken), and that key.
    QObject *leafObject() const;
    QString leafKey() const { return m_keys.last(); }

signals:
    void changed();

private slots:
    void propertyDidChange();
    void objectDestroyed(QObject *object);

private:
    void attach();
    void detach();
    QObject *liveObject(const QVariant &value) const;

    QPointer<QObject> m_root;
    QString m_keyPath;
    QStringList m_keys;
    // The objects along the path as last attached; m_chain[i] holds the property m_keys[i].
    QList<QObject *> m_chain;
    QList<QMetaObject::Connection> m_connections;
    // Objects that died while a holder still points at them; their holder's next change clears them.
    QSet<const QObject *> m_dead;
};
