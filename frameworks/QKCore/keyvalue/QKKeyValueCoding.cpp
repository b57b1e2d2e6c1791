/*
 * Reads and writes properties by name through the meta-object system, one key or a dotted path at
 * a time. Both path readers split the path and hand it to valueForKeys(), which carries one
 * current value from key to key and picks a rule by what it holds: a list, a map or an object. The
 * path writer reads the part before the last dot the same way, then sets the last key on the
 * object found there.
 */
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QStringList>

namespace {

const QLatin1String countOperator("@count");

// A list step recurses with the single key for each element, so nesting is kept: for
// "groups.items.name" with two groups, "items" gives a list of two lists, and "name" is then
// applied inside each of them.
QVariant valueForKeys(QVariant current, const QStringList &keys, qsizetype from)
{
    for (qsizetype i = from; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        if (QKKeyValueCoding::isList(current)) {
            const QVariantList elements = QKKeyValueCoding::listFromValue(current);
            if (key == countOperator) {
                current = QVariant(int(elements.size()));
                continue;
            }
            QVariantList mapped;
            mapped.reserve(elements.size());
            // An element that has no value for the key still adds an invalid entry, so the result
            // keeps the length and positions of the list.
            for (const QVariant &element : elements)
                mapped.append(valueForKeys(element, {key}, 0));
            current = mapped;
            continue;
        }
        // Maps come before the "@" test below, so such a key is an ordinary lookup here. A missing
        // key gives an invalid value, which ends the walk at the next key.
        if (const int type = current.metaType().id();
            type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
            current = type == QMetaType::QVariantMap ? current.toMap().value(key) : current.toHash().value(key);
            continue;
        }
        QObject *object = QKKeyValueCoding::objectFromValue(current);
        if (!object || key.startsWith(QLatin1Char('@')))
            return {};
        current = QKKeyValueCoding::valueForKey(object, key);
    }
    return current;
}

} // namespace

QVariant QKKeyValueCoding::valueForKey(const QObject *object, const QString &key)
{
    if (!object || key.isEmpty())
        return {};
    return object->property(key.toUtf8().constData());
}

QVariant QKKeyValueCoding::valueForKeyPath(const QObject *object, const QString &keyPath)
{
    if (!object)
        return {};
    return valueForKeys(QVariant::fromValue(const_cast<QObject *>(object)), keyPath.split(QLatin1Char('.')), 0);
}

// An empty path gives the value itself here, while the overload for objects looks up an empty key
// and gives an invalid value.
QVariant QKKeyValueCoding::valueForKeyPath(const QVariant &value, const QString &keyPath)
{
    if (keyPath.isEmpty())
        return value;
    return valueForKeys(value, keyPath.split(QLatin1Char('.')), 0);
}

bool QKKeyValueCoding::setValueForKey(QObject *object, const QString &key, const QVariant &value)
{
    if (!object || key.isEmpty())
        return false;
    const QMetaObject *meta = object->metaObject();
    // Dynamic properties are not in the meta-object, so they can be read through valueForKey() but
    // not set here.
    const int index = meta->indexOfProperty(key.toUtf8().constData());
    if (index < 0)
        return false;
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable())
        return false;
    // QMetaProperty::write converts; a pointer of another class would be written as null, so
    // an object value must be of the property's class.
    if (property.metaType().flags() & QMetaType::PointerToQObject) {
        if (QObject *given = objectFromValue(value)) {
            const QMetaObject *wanted = property.metaType().metaObject();
            if (wanted && !given->metaObject()->inherits(wanted))
                return false;
        } else if (value.isValid() && !isNull(value)) {
            return false;
        }
        // Invalid, nullptr and null pointers of other classes all become a null pointer of the
        // property's own type, so write() has nothing to convert.
        if (isNull(value))
            return property.write(object, QVariant(property.metaType(), nullptr));
    }
    return property.write(object, value);
}

bool QKKeyValueCoding::setValueForKeyPath(QObject *object, const QString &keyPath, const QVariant &value)
{
    // "contact.name" has its last dot at 7: "contact" is read as the target and "name" is set on
    // it. A prefix that gives a list or a map has no object, so the result is false.
    const qsizetype dot = keyPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return setValueForKey(object, keyPath, value);
    QObject *target = objectFromValue(valueForKeyPath(object, keyPath.left(dot)));
    return target && setValueForKey(target, keyPath.mid(dot + 1), value);
}

QObject *QKKeyValueCoding::objectFromValue(const QVariant &value)
{
    if (!value.isValid() || !(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    // The variant stores the pointer itself, and moc requires QObject to be the first base, so the
    // stored address can be read as a QObject pointer. It is not cleared when the object dies;
    // callers must know that it is alive.
    return *static_cast<QObject *const *>(value.constData());
}

bool QKKeyValueCoding::isList(const QVariant &value)
{
    const int type = value.metaType().id();
    if (!value.isValid() || type == QMetaType::QString || type == QMetaType::QByteArray)
        return false;
    return type == QMetaType::QVariantList || type == QMetaType::QStringList || value.canView<QSequentialIterable>();
}

QVariantList QKKeyValueCoding::listFromValue(const QVariant &value)
{
    if (!isList(value))
        return {};
    if (value.metaType().id() == QMetaType::QVariantList)
        return value.toList();
    QVariantList elements;
    const QSequentialIterable iterable = value.value<QSequentialIterable>();
    elements.reserve(iterable.size());
    for (const QVariant &element : iterable)
        elements.append(element);
    return elements;
}

bool QKKeyValueCoding::isNull(const QVariant &value)
{
    // Narrower than QVariant::isNull(): an empty or null QString counts as a present value.
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return true;
    return (value.metaType().flags() & QMetaType::PointerToQObject) && !objectFromValue(value);
}
