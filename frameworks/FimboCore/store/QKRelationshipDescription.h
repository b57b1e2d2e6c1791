#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QKObject;
class QKEntityDescription;
struct QMetaObject;

// What deleting the source object does to the objects this relationship reaches.
enum class QKDeleteRule {
    Nullify, // they stay; their inverse no longer points back
    Cascade, // they are deleted too (owned children)
    Deny, // the delete is refused while the relationship reaches any object
};

// Raw access to the member holding a to-one or an ordered to-many relationship. The context
// keeps both sides consistent through these; entities never write the members themselves.
class QKToOneAccessor
{
public:
    virtual ~QKToOneAccessor() = default;
    virtual QKObject *target(const QKObject *object) const = 0;
    virtual void setTarget(QKObject *object, QKObject *target) const = 0;
};

class QKToManyAccessor
{
public:
    virtual ~QKToManyAccessor() = default;
    virtual int count(const QKObject *object) const = 0;
    virtual QKObject *at(const QKObject *object, int index) const = 0;
    virtual int indexOf(const QKObject *object, const QKObject *element) const = 0;
    virtual void insert(QKObject *object, int index, QKObject *element) const = 0;
    virtual void removeAt(QKObject *object, int index) const = 0;
    virtual QList<QKObject *> objects(const QKObject *object) const = 0;
};

template <typename C, typename T> class QKToOneMemberAccessor final : public QKToOneAccessor
{
public:
    explicit QKToOneMemberAccessor(T *C::*member)
        : m_member(member)
    { }
    QKObject *target(const QKObject *object) const override { return static_cast<const C *>(object)->*m_member; }
    void setTarget(QKObject *object, QKObject *target) const override
    {
        static_cast<C *>(object)->*m_member = static_cast<T *>(target);
    }

private:
    T *C::*m_member;
};

template <typename C, typename T> class QKToManyMemberAccessor final : public QKToManyAccessor
{
public:
    explicit QKToManyMemberAccessor(QList<T *> C::*member)
        : m_member(member)
    { }
    int count(const QKObject *object) const override { return int(list(object).size()); }
    QKObject *at(const QKObject *object, int index) const override { return list(object).at(index); }
    int indexOf(const QKObject *object, const QKObject *element) const override
    {
        const QList<T *> &elements = list(object);
        for (qsizetype i = elements.size() - 1; i >= 0; --i) {
            if (static_cast<const QKObject *>(elements.at(i)) == element)
                return int(i);
        }
        return -1;
    }
    void insert(QKObject *object, int index, QKObject *element) const override
    {
        (static_cast<C *>(object)->*m_member).insert(index, static_cast<T *>(element));
    }
    void removeAt(QKObject *object, int index) const override { (static_cast<C *>(object)->*m_member).removeAt(index); }
    QList<QKObject *> objects(const QKObject *object) const override
    {
        const QList<T *> &elements = list(object);
        QList<QKObject *> result;
        result.reserve(elements.size());
        for (T *element : elements)
            result.append(element);
        return result;
    }

private:
    const QList<T *> &list(const QKObject *object) const { return static_cast<const C *>(object)->*m_member; }
    QList<T *> C::*m_member;
};

// A to-one or ordered to-many relationship of an entity. Every to-many relationship needs a
// to-one inverse on its destination (the owned side keeps the reference and its position).
class QKRelationshipDescription
{
public:
    QKRelationshipDescription(QByteArray name, const QMetaObject *destinationClass,
        std::shared_ptr<const QKToOneAccessor> toOne, std::shared_ptr<const QKToManyAccessor> toMany, int propertyIndex,
        int notifySignalIndex);

    const QByteArray &name() const { return m_name; }
    QString nameString() const { return QString::fromLatin1(m_name); }
    bool isToMany() const { return m_toMany; }
    QKDeleteRule deleteRule() const { return m_deleteRule; }
    bool isOptional() const { return m_optional; }
    const QByteArray &inverseName() const { return m_inverseName; }

    QKRelationshipDescription &setInverse(const char *inverseName);
    QKRelationshipDescription &setDeleteRule(QKDeleteRule rule);
    // A to-one that must be set when the context saves.
    QKRelationshipDescription &setOptional(bool optional);

    // Resolved when the model is finished.
    const QKEntityDescription *entity() const { return m_entity; }
    const QKEntityDescription *destination() const { return m_destination; }
    const QKRelationshipDescription *inverse() const { return m_inverse; }
    const QMetaObject *destinationClass() const { return m_destinationClass; }

    // The back pointer of an owned child to its owner: the to-one inverse of a cascading to-many.
    bool isOwnerReference() const;
    bool isOwning() const { return m_deleteRule == QKDeleteRule::Cascade; }

    const QKToOneAccessor &toOne() const { return *m_toOneAccessor; }
    const QKToManyAccessor &toMany() const { return *m_toManyAccessor; }

    int propertyIndex() const { return m_propertyIndex; }
    int notifySignalIndex() const { return m_notifySignalIndex; }

private:
    friend class QKEntityDescription;
    friend class QKManagedObjectModel;

    QByteArray m_name;
    bool m_toMany;
    const QMetaObject *m_destinationClass;
    std::shared_ptr<const QKToOneAccessor> m_toOneAccessor;
    std::shared_ptr<const QKToManyAccessor> m_toManyAccessor;
    int m_propertyIndex;
    int m_notifySignalIndex;
    QByteArray m_inverseName;
    QKDeleteRule m_deleteRule = QKDeleteRule::Nullify;
    bool m_optional = true;
    const QKEntityDescription *m_entity = nullptr;
    const QKEntityDescription *m_destination = nullptr;
    const QKRelationshipDescription *m_inverse = nullptr;
};
