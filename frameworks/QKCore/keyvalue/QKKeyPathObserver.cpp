/*
 * Follows a dotted key path from a root object and emits changed() when a property on the way
 * notifies or an object on it is destroyed. attach() walks the path and connects to the objects it
 * passes, and detach() drops those connections. Any change rebuilds the whole chain, as the
 * objects further down may be different ones. Addresses of destroyed objects stay in m_dead, so
 * that a property still returning one is not followed.
 */
#include "QKCore/keyvalue/QKKeyPathObserver.h"

#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QMetaMethod>
#include <QMetaProperty>

QKKeyPathObserver::QKKeyPathObserver(QObject *root, const QString &keyPath, QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_keyPath(keyPath)
    , m_keys(keyPath.split(QLatin1Char('.')))
{
    attach();
}

QKKeyPathObserver::~QKKeyPathObserver()
{
    detach();
}

void QKKeyPathObserver::setRoot(QObject *root)
{
    if (root == m_root)
        return;
    detach();
    // These addresses were met under the old root; one of them may since have been reused by a
    // live object under the new root.
    m_dead.clear();
    m_root = root;
    attach();
    emit changed();
}

QObject *QKKeyPathObserver::liveObject(const QVariant &value) const
{
    QObject *object = QKKeyValueCoding::objectFromValue(value);
    return m_dead.contains(object) ? nullptr : object;
}

QVariant QKKeyPathObserver::value() const
{
    QObject *object = m_root;
    if (!object || m_dead.contains(object))
        return {};
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString &key = m_keys.at(i);
        if (key.startsWith(QLatin1Char('@')))
            return {};
        const QVariant value = QKKeyValueCoding::valueForKey(object, key);
        if (i + 1 == m_keys.size())
            return value;
        // The walk by single objects ends at a list: for "lines.price" with a list at "lines", the
        // rest, "price", is evaluated over the list.
        if (QKKeyValueCoding::isList(value))
            return QKKeyValueCoding::valueForKeyPath(value, m_keys.mid(i + 1).join(QLatin1Char('.')));
        object = liveObject(value);
        if (!object)
            return {};
    }
    return {};
}

QObject *QKKeyPathObserver::leafObject() const
{
    QObject *object = m_root;
    if (!object || m_dead.contains(object))
        return nullptr;
    // Stops one key early, so the result is the object that holds the last key, not that key's
    // value.
    for (qsizetype i = 0; i + 1 < m_keys.size(); ++i) {
        object = liveObject(QKKeyValueCoding::valueForKey(object, m_keys.at(i)));
        if (!object)
            return nullptr;
    }
    return object;
}

void QKKeyPathObserver::attach()
{
    static const QMetaMethod didChange = staticMetaObject.method(staticMetaObject.indexOfSlot("propertyDidChange()"));

    QObject *object = m_root;
    if (object && m_dead.contains(object))
        object = nullptr;
    for (qsizetype i = 0; object && i < m_keys.size(); ++i) {
        const QString &key = m_keys.at(i);
        if (key.startsWith(QLatin1Char('@')))
            break;
        // Entry i is the object whose property is key i; propertyDidChange() relies on this to
        // find the key for a sender.
        m_chain.append(object);
        m_connections.append(connect(object, &QObject::destroyed, this, &QKKeyPathObserver::objectDestroyed));
        const QMetaObject *meta = object->metaObject();
        const int index = meta->indexOfProperty(key.toUtf8().constData());
        // A key without a property or notify signal is still followed, but a change of its value
        // goes unnoticed.
        if (index >= 0) {
            const QMetaProperty property = meta->property(index);
            if (property.hasNotifySignal())
                m_connections.append(connect(object, property.notifySignal(), this, didChange));
        }
        if (i + 1 == m_keys.size())
            break;
        const QVariant value = QKKeyValueCoding::valueForKey(object, key);
        // Nothing beyond a list is connected, so a change inside one of its elements does not emit
        // changed().
        if (QKKeyValueCoding::isList(value))
            break;
        object = liveObject(value);
    }
}

void QKKeyPathObserver::detach()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_chain.clear();
}

void QKKeyPathObserver::propertyDidChange()
{
    // The holder says its value changed, so the object it holds now is alive even if an
    // earlier one at the same address died.
    if (QObject *holder = sender()) {
        const qsizetype level = m_chain.indexOf(holder);
        // The last key is left out because its value is never followed as an object.
        if (level >= 0 && level + 1 < m_keys.size())
            m_dead.remove(QKKeyValueCoding::objectFromValue(QKKeyValueCoding::valueForKey(holder, m_keys.at(level))));
    }
    detach();
    attach();
    emit changed();
}

void QKKeyPathObserver::objectDestroyed(QObject *object)
{
    // Recorded before attach() runs, because the holder's property may still return the destroyed
    // object's address.
    m_dead.insert(object);
    detach();
    attach();
    emit changed();
}
