/*
 * Describes one relationship of an entity: construction fixes the accessors and kind, chained
 * setters add the rest, and the ownership query combines both.
 */
#include "FimboCore/store/QKRelationshipDescription.h"

// Whether it is to-many follows from `toMany` being non-null. That test must run before `toMany`
// is moved from, so m_toMany has to be declared ahead of m_toManyAccessor.
QKRelationshipDescription::QKRelationshipDescription(QByteArray name, const QMetaObject *destinationClass,
    std::shared_ptr<const QKToOneAccessor> toOne, std::shared_ptr<const QKToManyAccessor> toMany, int propertyIndex,
    int notifySignalIndex)
    : m_name(std::move(name))
    , m_toMany(toMany != nullptr)
    , m_destinationClass(destinationClass)
    , m_toOneAccessor(std::move(toOne))
    , m_toManyAccessor(std::move(toMany))
    , m_propertyIndex(propertyIndex)
    , m_notifySignalIndex(notifySignalIndex)
{ }

// Stores the name only; m_inverse is left as it was.
QKRelationshipDescription &QKRelationshipDescription::setInverse(const char *inverseName)
{
    m_inverseName = inverseName;
    return *this;
}

QKRelationshipDescription &QKRelationshipDescription::setDeleteRule(QKDeleteRule rule)
{
    m_deleteRule = rule;
    return *this;
}

QKRelationshipDescription &QKRelationshipDescription::setOptional(bool optional)
{
    m_optional = optional;
    return *this;
}

// True for a to-one whose inverse is owning, as in a child's link to its owner; false while
// m_inverse is null.
bool QKRelationshipDescription::isOwnerReference() const
{
    return !m_toMany && m_inverse && m_inverse->isOwning();
}
