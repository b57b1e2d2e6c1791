/*
 * Describes an entity class: its stored attributes and relationships, its place in the chain of
 * superentities, its search keys and its factory. addAttribute() and addRelationship() collect an
 * entity's own members; finish() then joins them with the inherited ones and numbers them, and
 * lookups by name use those tables. So finish() has to run after the last addition, and on a
 * superentity before its subentities.
 */
#include "FimboCore/store/QKEntityDescription.h"

#include "FimboCore/store/QKObject.h"
#include "FimboCore/store/QKTextMatcher.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

namespace {

// Borrows the view's bytes without copying them, which suits a lookup; such a key must not be
// stored, since the view's memory may be gone later.
QByteArray rawKey(QByteArrayView name)
{
    return QByteArray::fromRawData(name.data(), name.size());
}

// Flattens a value into texts to search. Lists are walked recursively, so nested ones work too;
// decimals use QKDecimal's own text; objects and values that do not convert to text add nothing.
void collectTexts(const QVariant &value, QStringList &texts)
{
    if (QKKeyValueCoding::isList(value)) {
        for (const QVariant &element : QKKeyValueCoding::listFromValue(value))
            collectTexts(element, texts);
        return;
    }
    if (value.metaType() == QMetaType::fromType<QString>())
        texts.append(value.toString());
    else if (value.metaType() == QMetaType::fromType<QKDecimal>())
        texts.append(value.value<QKDecimal>().toString());
    else if (value.canConvert<QString>() && !QKKeyValueCoding::objectFromValue(value))
        texts.append(value.toString());
}

} // namespace

QKEntityDescription::QKEntityDescription(const QMetaObject *metaObject, Factory factory)
    : m_name(QString::fromLatin1(metaObject->className()))
    , m_metaObject(metaObject)
    , m_factory(factory)
{ }

const QKEntityDescription *QKEntityDescription::rootEntity() const
{
    const QKEntityDescription *entity = this;
    while (entity->m_superentity)
        entity = entity->m_superentity;
    return entity;
}

bool QKEntityDescription::isKindOf(const QKEntityDescription *entity) const
{
    for (const QKEntityDescription *e = this; e; e = e->m_superentity) {
        if (e == entity)
            return true;
    }
    return false;
}

const QKAttributeDescription *QKEntityDescription::attribute(QByteArrayView name) const
{
    const int slot = attributeSlot(name);
    return slot < 0 ? nullptr : m_allAttributes[size_t(slot)];
}

const QKRelationshipDescription *QKEntityDescription::relationship(QByteArrayView name) const
{
    const int slot = relationshipSlot(name);
    return slot < 0 ? nullptr : m_allRelationships[size_t(slot)];
}

int QKEntityDescription::attributeSlot(QByteArrayView name) const
{
    return m_attributeSlots.value(rawKey(name), -1);
}

int QKEntityDescription::relationshipSlot(QByteArrayView name) const
{
    return m_relationshipSlots.value(rawKey(name), -1);
}

int QKEntityDescription::slotOf(const QKAttributeDescription *attribute) const
{
    // Goes by name, not by address, so a description from another entity finds the slot of this
    // entity's attribute with that name.
    return attributeSlot(attribute->name());
}

int QKEntityDescription::slotOf(const QKRelationshipDescription *relationship) const
{
    return relationshipSlot(relationship->name());
}

QStringList QKEntityDescription::searchableKeys() const
{
    for (const QKEntityDescription *e = this; e; e = e->m_superentity) {
        // The nearest entity that declares keys decides alone; keys further up are not added. The
        // flag is tested, not the list, so a declared but empty list ends the walk too.
        if (e->m_hasSearchableKeys)
            return e->m_searchableKeys;
    }
    return {};
}

QKPredicate QKEntityDescription::predicateForMatching(const QString &text) const
{
    const QKTextMatcher matcher(text);
    const QStringList keys = searchableKeys();
    // Matcher and keys are captured by value, so the predicate does not need this description
    // afterwards and keeps the keys as they were when it was made.
    return [matcher, keys](const QObject *object) {
        // An empty matcher accepts everything, even a null object, so this test comes first.
        if (matcher.isEmpty())
            return true;
        if (!object)
            return false;
        QStringList texts;
        for (const QString &key : keys)
            collectTexts(QKKeyValueCoding::valueForKeyPath(object, key), texts);
        return matcher.matches(texts);
    };
}

QKObject *QKEntityDescription::newObject(QKManagedObjectContext *context) const
{
    if (!m_factory)
        QK_FATAL(QStringLiteral("Entity %1 is abstract").arg(m_name));
    return m_factory(context);
}

int QKEntityDescription::propertyIndexFor(const QMetaObject *metaObject, const char *name, bool required)
{
    const int index = metaObject->indexOfProperty(name);
    if (index < 0 && required)
        QK_FATAL(QStringLiteral("%1 has no Q_PROPERTY for the stored member \"%2\"")
                     .arg(QString::fromLatin1(metaObject->className()), QString::fromLatin1(name)));
    return index;
}

int QKEntityDescription::notifySignalFor(int propertyIndex) const
{
    if (propertyIndex < 0)
        return -1;
    // A property without a NOTIFY signal gives -1 here as well.
    return m_metaObject->property(propertyIndex).notifySignalIndex();
}

QKAttributeDescription &QKEntityDescription::addAttribute(
    const char *name, QKAttributeType type, std::shared_ptr<const QKAttributeAccessor> accessor, int property)
{
    m_ownAttributes.emplace_back(QByteArray(name), type, std::move(accessor), property, notifySignalFor(property));
    return m_ownAttributes.back();
}

QKRelationshipDescription &QKEntityDescription::addRelationship(const char *name, const QMetaObject *destination,
    std::shared_ptr<const QKToOneAccessor> toOne, std::shared_ptr<const QKToManyAccessor> toMany, int property)
{
    m_ownRelationships.emplace_back(
        QByteArray(name), destination, std::move(toOne), std::move(toMany), property, notifySignalFor(property));
    // The back pointer holds this entity's address, so the entity must stay where it is from now
    // on.
    m_ownRelationships.back().m_entity = this;
    return m_ownRelationships.back();
}

void QKEntityDescription::finish()
{
    m_allAttributes.clear();
    m_allRelationships.clear();
    if (m_superentity) {
        // Inherited members go first, so a member has the same slot in an entity and its
        // subentities: with three inherited attributes in slots 0 to 2, the first own one gets 3.
        m_allAttributes = m_superentity->m_allAttributes;
        m_allRelationships = m_superentity->m_allRelationships;
    }
    for (const QKAttributeDescription &attribute : m_ownAttributes)
        m_allAttributes.push_back(&attribute);
    for (const QKRelationshipDescription &relationship : m_ownRelationships)
        m_allRelationships.push_back(&relationship);
    m_attributeSlots.clear();
    m_relationshipSlots.clear();
    for (size_t i = 0; i < m_allAttributes.size(); ++i) {
        const QByteArray &name = m_allAttributes[i]->name();
        if (m_attributeSlots.contains(name))
            QK_FATAL(QStringLiteral("%1 stores \"%2\" twice").arg(m_name, QString::fromLatin1(name)));
        m_attributeSlots.insert(name, int(i));
    }
    for (size_t i = 0; i < m_allRelationships.size(); ++i) {
        const QByteArray &name = m_allRelationships[i]->name();
        // Attributes and relationships share one set of names, so the attribute slots must be
        // filled before this loop.
        if (m_relationshipSlots.contains(name) || m_attributeSlots.contains(name))
            QK_FATAL(QStringLiteral("%1 stores \"%2\" twice").arg(m_name, QString::fromLatin1(name)));
        m_relationshipSlots.insert(name, int(i));
    }
}
