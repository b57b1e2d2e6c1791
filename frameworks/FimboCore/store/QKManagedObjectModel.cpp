/*
 * Builds the registry of entities in two phases and then answers lookups on it. Each registration
 * checks the class, takes ownership of its description and links it to the nearest registered
 * base. Finishing walks the entities once to fill the name index and the ordered list, then again
 * to resolve destinations and inverses through the class index. Until then lookups by name find
 * nothing, while lookups by class already work.
 */
#include "FimboCore/store/QKManagedObjectModel.h"

#include "FimboCore/store/QKObject.h"

namespace {

const QByteArray reservedNames[] = {"id", "entity"};

} // namespace

QKManagedObjectModel::QKManagedObjectModel(int version)
    : m_version(version)
{ }

QKManagedObjectModel::~QKManagedObjectModel() = default;

QKEntityDescription &QKManagedObjectModel::add(const QMetaObject *metaObject, QKEntityDescription::Factory factory)
{
    // finish() runs its passes once, so an entity added after it would be missing from the name
    // index and the list.
    if (m_finished)
        QK_FATAL(QStringLiteral("The model is finished; %1 comes too late")
                     .arg(QString::fromLatin1(metaObject->className())));
    if (!metaObject->inherits(&QKObject::staticMetaObject))
        QK_FATAL(QStringLiteral("%1 is not a QKObject").arg(QString::fromLatin1(metaObject->className())));
    if (m_byClass.contains(metaObject))
        QK_FATAL(QStringLiteral("%1 is registered twice").arg(QString::fromLatin1(metaObject->className())));
    // Held by unique_ptr, so the description keeps its address while the vector grows; the
    // indexes, the parent links and the returned reference rely on that.
    m_entities.push_back(std::make_unique<QKEntityDescription>(metaObject, factory));
    QKEntityDescription *entity = m_entities.back().get();
    m_byClass.insert(metaObject, entity);
    // Unregistered classes between two entities are skipped. A base registered later is not found
    // here, hence the rule to register bases first.
    for (const QMetaObject *base = metaObject->superClass(); base; base = base->superClass()) {
        if (QKEntityDescription *parent = m_byClass.value(base)) {
            entity->m_superentity = parent;
            parent->m_subentities.append(entity);
            break;
        }
    }
    return *entity;
}

void QKManagedObjectModel::finish()
{
    // Running the passes again would find each name already taken and end the program.
    if (m_finished)
        return;
    // Parents come first (registration order), so inherited members are complete.
    for (const auto &entity : m_entities) {
        if (m_byName.contains(entity->name()))
            QK_FATAL(QStringLiteral("Two entities are called %1").arg(entity->name()));
        m_byName.insert(entity->name(), entity.get());
        // Own attributes are enough: inherited ones were tested at the parent's turn.
        for (const QKAttributeDescription &attribute : entity->m_ownAttributes) {
            for (const QByteArray &reserved : reservedNames) {
                if (attribute.name() == reserved)
                    QK_FATAL(
                        QStringLiteral("%1: \"%2\" is reserved").arg(entity->name(), QString::fromLatin1(reserved)));
            }
        }
        entity->finish();
        m_entityList.append(entity.get());
    }
    // Needs a pass of its own, since a relationship may point to an entity registered later.
    for (const auto &entity : m_entities) {
        for (QKRelationshipDescription &relationship : entity->m_ownRelationships) {
            const QKEntityDescription *destination = entityOfClass(relationship.m_destinationClass);
            if (!destination)
                QK_FATAL(QStringLiteral("%1.%2: the destination %3 is not an entity of the model")
                             .arg(entity->name(), relationship.nameString(),
                                 QString::fromLatin1(relationship.m_destinationClass->className())));
            relationship.m_destination = destination;
            if (!relationship.m_inverseName.isEmpty()) {
                const QKRelationshipDescription *inverse = destination->relationship(relationship.m_inverseName);
                if (!inverse)
                    QK_FATAL(QStringLiteral("%1.%2: the inverse %3.%4 does not exist")
                                 .arg(entity->name(), relationship.nameString(), destination->name(),
                                     QString::fromLatin1(relationship.m_inverseName)));
                // Both sides must name each other, and this entity must be the inverse's
                // destination or descend from it. That destination is still unset when its entity
                // comes later in this loop, so its class is looked up instead.
                if (inverse->inverseName() != relationship.name()
                    || !entity->isKindOf(
                        inverse->destination() ? inverse->destination() : entityOfClass(inverse->destinationClass())))
                    QK_FATAL(QStringLiteral("%1.%2 and %3.%4 are not each other's inverse")
                                 .arg(entity->name(), relationship.nameString(), destination->name(),
                                     inverse->nameString()));
                relationship.m_inverse = inverse;
            }
            // Refuses many-to-many as well as a to-many without inverse, so what is collected
            // below is to-one.
            if (relationship.isToMany() && (!relationship.m_inverse || relationship.m_inverse->isToMany()))
                QK_FATAL(QStringLiteral("%1.%2: an ordered to-many relationship needs a to-one inverse")
                             .arg(entity->name(), relationship.nameString()));
            if (!relationship.m_inverse)
                m_incomingWithoutInverse[destination].append(&relationship);
        }
    }
    m_finished = true;
}

const QKEntityDescription *QKManagedObjectModel::entity(const QString &name) const
{
    return m_byName.value(name);
}

const QKEntityDescription *QKManagedObjectModel::entityForMetaObject(const QMetaObject *metaObject) const
{
    for (const QMetaObject *m = metaObject; m; m = m->superClass()) {
        if (const QKEntityDescription *entity = m_byClass.value(m))
            return entity;
    }
    return nullptr;
}

const QKEntityDescription *QKManagedObjectModel::entityOfClass(const QMetaObject *metaObject) const
{
    return m_byClass.value(metaObject);
}

QList<const QKEntityDescription *> QKManagedObjectModel::rootEntities() const
{
    QList<const QKEntityDescription *> roots;
    // Roots come in registration order; before finish() there are none.
    for (const QKEntityDescription *entity : m_entityList) {
        if (!entity->superentity())
            roots.append(entity);
    }
    return roots;
}

const QList<const QKRelationshipDescription *> &QKManagedObjectModel::incomingRelationshipsWithoutInverse(
    const QKEntityDescription *entity) const
{
    // Lets the function return a reference for an entity that has no entry.
    static const QList<const QKRelationshipDescription *> none;
    auto it = m_incomingWithoutInverse.constFind(entity);
    return it == m_incomingWithoutInverse.constEnd() ? none : it.value();
}
