#pragma once

#include "FimboCore/store/QKEntityDescription.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <type_traits>
#include <vector>

class QKManagedObjectContext;

// The set of entities a store holds, and the version of their definitions. Raise the version
// whenever an entity gains attributes, relationships or sub-entities: a store written by a
// newer version is refused, an older one is migrated on open.
//
//     QKManagedObjectModel model(3);
//     model.addEntity<QKContact>();
//     model.addEntity<QKInvoice>();       // abstract classes are abstract entities
//     model.addEntity<QKSentInvoice>();
//     model.finish();
//
// Every entity class has a constructor taking the context (used when loading and by generic
// creation) and a static describeEntity(QKEntityDescription &).
class QKManagedObjectModel
{
public:
    explicit QKManagedObjectModel(int version);
    QKManagedObjectModel(const QKManagedObjectModel &) = delete;
    QKManagedObjectModel &operator=(const QKManagedObjectModel &) = delete;
    ~QKManagedObjectModel();

    int version() const { return m_version; }

    // Register base classes before their sub-classes.
    template <typename T> QKEntityDescription &addEntity()
    {
        QKEntityDescription::Factory factory = nullptr;
        if constexpr (!std::is_abstract_v<T>)
            factory = [](QKManagedObjectContext *context) -> QKObject * { return new T(context); };
        QKEntityDescription &entity = add(&T::staticMetaObject, factory);
        T::describeEntity(entity);
        return entity;
    }

    // Resolves parents, destinations and inverses; a model that contradicts itself ends the
    // program with the reason (a programming error).
    void finish();
    bool isFinished() const { return m_finished; }

    const QList<const QKEntityDescription *> &entities() const { return m_entityList; }
    const QKEntityDescription *entity(const QString &name) const;
    // The entity of a class, or of its nearest registered base class.
    const QKEntityDescription *entityForMetaObject(const QMetaObject *metaObject) const;
    // The entity of exactly this class, or null.
    const QKEntityDescription *entityOfClass(const QMetaObject *metaObject) const;
    QList<const QKEntityDescription *> rootEntities() const;

    // Relationships of any entity that reach `entity` (or a base of it) without an inverse:
    // deleting an object of `entity` must clear them by searching their sources.
    const QList<const QKRelationshipDescription *> &incomingRelationshipsWithoutInverse(
        const QKEntityDescription *entity) const;

private:
    QKEntityDescription &add(const QMetaObject *metaObject, QKEntityDescription::Factory factory);

    int m_version;
    bool m_finished = false;
    std::vector<std::unique_ptr<QKEntityDescription>> m_entities;
    QList<const QKEntityDescription *> m_entityList;
    QHash<QString, QKEntityDescription *> m_byName;
    QHash<const QMetaObject *, QKEntityDescription *> m_byClass;
    QHash<const QKEntityDescription *, QList<const QKRelationshipDescription *>> m_incomingWithoutInverse;
};
