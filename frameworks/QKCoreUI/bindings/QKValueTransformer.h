#pragma once

#include "QKCore/QKError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// Converts a model value to what a control shows (transformedValue) and, where allowed, back
// (reverseTransformedValue). Bindings find transformers by name in a process-wide registry.
//
// A transformer that brings no reverse mapping of its own reverses with its forward mapping;
// one that must not be reversed answers false to allowsReverseTransformation(), and its
// bindings then never write back.
//
// Values: an invalid QVariant is "nil"; nullObject() is the null object, a present value that
// stands for nothing.
class QKValueTransformer
{
public:
    using Function = std::function<QVariant(const QVariant &)>;
    // Sets *error (when it is not null) and returns an invalid value when the control's value
    // cannot be converted.
    using ReverseFunction = std::function<QVariant(const QVariant &, QKError *error)>;
    using Factory = std::function<std::shared_ptr<QKValueTransformer>()>;

    QKValueTransformer() = default;
    explicit QKValueTransformer(Function forward, ReverseFunction reverse = {}, bool allowsReverse = true);
    virtual ~QKValueTransformer();

    virtual QVariant transformedValue(const QVariant &value) const;
    // A control value that cannot be converted sets *error (when given) and returns an
    // invalid value; the caller must then leave the model unchanged.
    virtual QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const;
    virtual bool allowsReverseTransformation() const;

    // A transformer made once, on first use, by the factory; a later registration of the same
    // name replaces the earlier one.
    static void registerTransformer(const QString &name, Factory factory);
    static void registerTransformer(const QString &name, std::shared_ptr<QKValueTransformer> transformer);
    // A subclass made with its plain constructor when a binding first needs it.
    template <typename T> static void registerTransformerClass(const QString &name)
    {
        registerTransformer(name, Factory([] { return std::make_shared<T>(); }));
    }
    static void unregisterTransformer(const QString &name);
    // The transformer registered under `name`, or null.
    static std::shared_ptr<QKValueTransformer> transformer(const QString &name);
    static QStringList registeredNames();

    static QVariant nullObject();
    static bool isNullObject(const QVariant &value);

    // The error domain of failed reverse transformations.
    static QString errorDomain();

private:
    Function m_forward;
    ReverseFunction m_reverse;
    bool m_allowsReverse = true;
};
