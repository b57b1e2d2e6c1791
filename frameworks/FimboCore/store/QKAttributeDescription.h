#pragma once

#include "QKCore/QKDecimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QKObject;

// The stored types of entity attributes. Dates are calendar days (QDate); DateTime is an
// instant (QDateTime, stored in UTC).
enum class QKAttributeType { String, Bool, Int16, Int32, Int64, Decimal, Date, DateTime, Data };

template <typename T> constexpr QKAttributeType qkAttributeTypeOf()
{
    if constexpr (std::is_same_v<T, QString>)
        return QKAttributeType::String;
    else if constexpr (std::is_same_v<T, bool>)
        return QKAttributeType::Bool;
    else if constexpr (std::is_same_v<T, qint16>)
        return QKAttributeType::Int16;
    else if constexpr (std::is_same_v<T, qint32>)
        return QKAttributeType::Int32;
    else if constexpr (std::is_same_v<T, qint64>)
        return QKAttributeType::Int64;
    else if constexpr (std::is_same_v<T, QKDecimal>)
        return QKAttributeType::Decimal;
    else if constexpr (std::is_same_v<T, QDate>)
        return QKAttributeType::Date;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QKAttributeType::DateTime;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QKAttributeType::Data;
    else
        static_assert(!sizeof(T), "not a stored attribute type");
}

// Reads and writes the member that holds an attribute, so that loading, saving and undo move
// the stored value without running the entity's setter (and its side effects).
class QKAttributeAccessor
{
public:
    virtual ~QKAttributeAccessor() = default;
    virtual QVariant value(const QKObject *object) const = 0;
    virtual void setValue(QKObject *object, const QVariant &value) const = 0;
};

template <typename C, typename T> class QKAttributeMemberAccessor final : public QKAttributeAccessor
{
public:
    explicit QKAttributeMemberAccessor(T C::*member)
        : m_member(member)
    { }
    QVariant value(const QKObject *object) const override
    {
        return QVariant::fromValue(static_cast<const C *>(object)->*m_member);
    }
    void setValue(QKObject *object, const QVariant &value) const override
    {
        static_cast<C *>(object)->*m_member = value.value<T>();
    }

private:
    T C::*m_member;
};

// One attribute of an entity: its name (also the Q_PROPERTY's and the column's), type,
// optionality and the default a migrated store gives existing rows.
class QKAttributeDescription
{
public:
    QKAttributeDescription(QByteArray name, QKAttributeType type, std::shared_ptr<const QKAttributeAccessor> accessor,
        int propertyIndex, int notifySignalIndex);

    const QByteArray &name() const { return m_name; }
    QString nameString() const { return QString::fromLatin1(m_name); }
    QKAttributeType type() const { return m_type; }
    bool isOptional() const { return m_optional; }
    bool hasDeclaredDefault() const { return m_hasDefault; }
    // A dictionary must carry a key for this attribute (see QKObject::objectWithDictionary).
    bool isRequired() const { return !m_optional && !m_hasDefault; }

    // Optional attributes keep "nothing" (null text, null date, NaN decimal, null data) as NULL.
    QKAttributeDescription &setOptional(bool optional = true);
    // The value rows of an older store get when this attribute's column is added. Without one,
    // the type's empty value ("", 0, false, 0.0, no date) is used.
    QKAttributeDescription &setDefaultValue(const QVariant &value);
    QVariant defaultValue() const;

    // The values an integer attribute may take when they come from outside (a file): a range,
    // or the values that have a meaning. Without either, any value of its type.
    QKAttributeDescription &setRange(qint64 minimum, qint64 maximum);
    QKAttributeDescription &setAllowedValues(QList<qint64> values);
    bool isInDomain(qint64 value) const;
    // The domain in words ("1000 to 9999", "0, 1"), for messages.
    QString domainDescription() const;

    QVariant value(const QKObject *object) const { return m_accessor->value(object); }
    void setPrimitiveValue(QKObject *object, const QVariant &value) const { m_accessor->setValue(object, value); }

    int propertyIndex() const { return m_propertyIndex; }
    int notifySignalIndex() const { return m_notifySignalIndex; }

    // Whether the value holds "nothing" for this type.
    bool isNothing(const QVariant &value) const;

    static QString typeName(QKAttributeType type);
    // The type's empty value.
    static QVariant emptyValue(QKAttributeType type);

private:
    QByteArray m_name;
    QKAttributeType m_type;
    std::shared_ptr<const QKAttributeAccessor> m_accessor;
    int m_propertyIndex;
    int m_notifySignalIndex;
    bool m_optional = false;
    bool m_hasDefault = false;
    QVariant m_default;
    std::optional<std::pair<qint64, qint64>> m_range;
    QList<qint64> m_allowedValues;
};
