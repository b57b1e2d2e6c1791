#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Key-value coding over the meta-object system. A key names a property of an object (a
// Q_PROPERTY or a dynamic property); a key path joins keys with "." ("contact.name") and
// follows every value that holds a QObject. A null object anywhere on the path gives an
// invalid QVariant.
//
// A list value (QVariantList, QList<QObject*>, QList<T*>, QStringList) answers "@count" with
// its number of elements; any other key applied to a list gives the list of that key's values
// of its elements ("items.name"). A key applied to a QVariantMap or QVariantHash is looked up in it.
class QKKeyValueCoding
{
public:
    QKKeyValueCoding() = delete;

    static QVariant valueForKey(const QObject *object, const QString &key);
    static QVariant valueForKeyPath(const QObject *object, const QString &keyPath);
    // The same walk starting from any value: an object, a list or nothing.
    static QVariant valueForKeyPath(const QVariant &value, const QString &keyPath);

    // False, with nothing written, when the key is not a writable property, the value cannot
    // be converted to the property's type, or (for a path) an object on the way is null.
    // An invalid QVariant resets the property, or writes its default value.
    static bool setValueForKey(QObject *object, const QString &key, const QVariant &value);
    static bool setValueForKeyPath(QObject *object, const QString &keyPath, const QVariant &value);

    // The QObject a value holds (QObject* or a pointer to any QObject subclass), else null.
    static QObject *objectFromValue(const QVariant &value);
    // Whether a value is a list of elements; text (QString, QByteArray) never is.
    static bool isList(const QVariant &value);
    // The elements of a list value; empty for any other value.
    static QVariantList listFromValue(const QVariant &value);
    // The absent value: invalid, a null object pointer or nullptr.
    static bool isNull(const QVariant &value);
};
