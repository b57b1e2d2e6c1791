/*
 * Holds a pair of conversion functions and a process-wide table of named transformers. Each access
 * to the table locks its mutex; transformer() runs a factory at the first lookup and keeps the
 * result, so later lookups share one instance. Without a forward function the value is returned as
 * it is.
 */
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Starts with a factory and no instance, or with a finished instance and an empty factory.
struct Entry
{
    QKValueTransformer::Factory factory;
    std::shared_ptr<QKValueTransformer> instance;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, Entry> entries;
};

Registry &registry()
{
    // A function-local static is built at first use and thread-safely, so other units can register
    // from their static initialisers.
    static Registry shared;
    return shared;
}

} // namespace

QKValueTransformer::QKValueTransformer(Function forward, ReverseFunction reverse, bool allowsReverse)
    : m_forward(std::move(forward))
    , m_reverse(std::move(reverse))
    , m_allowsReverse(allowsReverse)
{ }

QKValueTransformer::~QKValueTransformer() = default;

QVariant QKValueTransformer::transformedValue(const QVariant &value) const
{
    return m_forward ? m_forward(value) : value;
}

QVariant QKValueTransformer::reverseTransformedValue(const QVariant &value, QKError *error) const
{
    if (m_reverse)
        return m_reverse(value, error);
    // A virtual call: a subclass that overrides just the forward mapping is reversed by it too,
    // and `error` stays untouched.
    return transformedValue(value);
}

bool QKValueTransformer::allowsReverseTransformation() const
{
    return m_allowsReverse;
}

void QKValueTransformer::registerTransformer(const QString &name, Factory factory)
{
    Registry &shared = registry();
    const QMutexLocker locker(&shared.mutex);
    // Replacing an entry drops the registry's hold on the old instance; whoever still has the
    // shared pointer keeps it alive.
    shared.entries.insert(name, Entry {std::move(factory), nullptr});
}

void QKValueTransformer::registerTransformer(const QString &name, std::shared_ptr<QKValueTransformer> transformer)
{
    Registry &shared = registry();
    const QMutexLocker locker(&shared.mutex);
    shared.entries.insert(name, Entry {{}, std::move(transformer)});
}

void QKValueTransformer::unregisterTransformer(const QString &name)
{
    Registry &shared = registry();
    const QMutexLocker locker(&shared.mutex);
    shared.entries.remove(name);
}

std::shared_ptr<QKValueTransformer> QKValueTransformer::transformer(const QString &name)
{
    Registry &shared = registry();
    const QMutexLocker locker(&shared.mutex);
    const auto found = shared.entries.find(name);
    if (found == shared.entries.end())
        return nullptr;
    // The factory runs with the mutex held, and QMutex is not recursive, so a factory must not
    // call back into this registry. One that returns null is asked again at the next lookup.
    if (!found->instance && found->factory)
        found->instance = found->factory();
    return found->instance;
}

QStringList QKValueTransformer::registeredNames()
{
    Registry &shared = registry();
    const QMutexLocker locker(&shared.mutex);
    QStringList names = shared.entries.keys();
    names.sort();
    return names;
}

QVariant QKValueTransformer::nullObject()
{
    return QVariant::fromValue(nullptr);
}

bool QKValueTransformer::isNullObject(const QVariant &value)
{
    // A QVariant made from nullptr is itself valid, which sets the null object apart from "nil".
    return value.isValid() && value.metaType() == QMetaType::fromType<std::nullptr_t>();
}

QString QKValueTransformer::errorDomain()
{
    return QStringLiteral("QKValueTransformerErrorDomain");
}
