#pragma once

#include "FimboCore/store/QKAttributeDescription.h"
#include "FimboCore/store/QKPredicate.h"
#include "FimboCore/store/QKRelationshipDescription.h"
#include "QKCore/QKFatalError.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QKObject;
class QKManagedObjectContext;

// The metadata of one entity class: a QKObject subclass with Q_PROPERTYs (READ, WRITE,
// NOTIFY) whose static `describeEntity(QKEntityDescription &)` names the members that are
// stored and how:
//
//     void QKContact::describeEntity(QKEntityDescription &entity)
//     {
//         entity.attribute("name", &QKContact::m_name);
//         entity.attribute("note", &QKContact::m_note).setOptional();
//         entity.toMany("invoices", &QKContact::m_invoices).setInverse("contact")
//             .setDeleteRule(QKDeleteRule::Deny);
//         entity.setSearchableKeys({"name", "note"});
//     }
//
// The entity's name is its class name; its parent entity is the nearest registered base class.
// Attributes, relationships and searchable keys are inherited.
class QKEntityDescription
{
public:
    using Factory = QKObject *(*)(QKManagedObjectContext *);

    QKEntityDescription(const QMetaObject *metaObject, Factory factory);
    QKEntityDescription(const QKEntityDescription &) = delete;
    QKEntityDescription &operator=(const QKEntityDescription &) = delete;

    const QString &name() const { return m_name; }
    const QMetaObject *metaObject() const { return m_metaObject; }
    bool isAbstract() const { return m_factory == nullptr; }
    const QKEntityDescription *superentity() const { return m_superentity; }
    const QKEntityDescription *rootEntity() const;
    const QList<const QKEntityDescription *> &subentities() const { return m_subentities; }
    // This entity or one of its sub-entities (to any depth).
    bool isKindOf(const QKEntityDescription *entity) const;

    // Inherited members first, so a member has the same slot in every sub-entity.
    const std::vector<const QKAttributeDescription *> &attributes() const { return m_allAttributes; }
    const std::vector<const QKRelationshipDescription *> &relationships() const { return m_allRelationships; }
    const QKAttributeDescription *attribute(QByteArrayView name) const;
    const QKRelationshipDescription *relationship(QByteArrayView name) const;
    int attributeSlot(QByteArrayView name) const;
    int relationshipSlot(QByteArrayView name) const;
    int slotOf(const QKAttributeDescription *attribute) const;
    int slotOf(const QKRelationshipDescription *relationship) const;

    // Key paths of the texts that the entity's search matches ("name", "contact.name").
    QStringList searchableKeys() const;
    // Case- and diacritics-insensitive: every word of `text` is contained in one of the
    // searchable texts. An empty text matches everything.
    QKPredicate predicateForMatching(const QString &text) const;

    QKObject *newObject(QKManagedObjectContext *context) const;

    // --- Describing (inside describeEntity) ---

    void setName(const QString &name) { m_name = name; }
    void setSearchableKeys(const QStringList &keys)
    {
        m_searchableKeys = keys;
        m_hasSearchableKeys = true;
    }

    template <typename C, typename T> QKAttributeDescription &attribute(const char *name, T C::*member)
    {
        const int property = propertyIndexFor(&C::staticMetaObject, name, true);
        return addAttribute(
            name, qkAttributeTypeOf<T>(), std::make_shared<QKAttributeMemberAccessor<C, T>>(member), property);
    }

    template <typename C, typename T> QKRelationshipDescription &toOne(const char *name, T *C::*member)
    {
        const int property = propertyIndexFor(&C::staticMetaObject, name, true);
        return addRelationship(
            name, &T::staticMetaObject, std::make_shared<QKToOneMemberAccessor<C, T>>(member), nullptr, property);
    }

    template <typename C, typename T> QKRelationshipDescription &toMany(const char *name, QList<T *> C::*member)
    {
        const int property = propertyIndexFor(&C::staticMetaObject, name, false);
        return addRelationship(
            name, &T::staticMetaObject, nullptr, std::make_shared<QKToManyMemberAccessor<C, T>>(member), property);
    }

private:
    friend class QKManagedObjectModel;

    static int propertyIndexFor(const QMetaObject *metaObject, const char *name, bool required);
    int notifySignalFor(int propertyIndex) const;
    QKAttributeDescription &addAttribute(
        const char *name, QKAttributeType type, std::shared_ptr<const QKAttributeAccessor> accessor, int property);
    QKRelationshipDescription &addRelationship(const char *name, const QMetaObject *destination,
        std::shared_ptr<const QKToOneAccessor> toOne, std::shared_ptr<const QKToManyAccessor> toMany, int property);
    void finish();

    QString m_name;
    const QMetaObject *m_metaObject;
    Factory m_factory;
    const QKEntityDescription *m_superentity = nullptr;
    QList<const QKEntityDescription *> m_subentities;
    std::deque<QKAttributeDescription> m_ownAttributes;
    std::deque<QKRelationshipDescription> m_ownRelationships;
    std::vector<const QKAttributeDescription *> m_allAttributes;
    std::vector<const QKRelationshipDescription *> m_allRelationships;
    QHash<QByteArray, int> m_attributeSlots;
    QHash<QByteArray, int> m_relationshipSlots;
    QStringList m_searchableKeys;
    bool m_hasSearchableKeys = false;
};
