/*
 * Gives model objects their shared behaviour: change notification, relationship edits by key, deep
 * copying, and conversion to and from property-list dictionaries. The entity description says
 * which attributes and relationships exist, so the code here names almost no concrete field.
 * Setters report through attributeDidChange, while relationship edits are resolved here and then
 * carried out by the context. Reading a dictionary takes two passes: the whole tree is validated
 * first and objects are created only afterwards, so a bad dictionary leaves no half-built graph
 * behind. The creating pass takes converted values without checking them and must therefore never
 * run without the first.
 */
#include "FimboCore/model/QKObject.h"

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QMetaMethod>

#include <limits>
#include <memory>

// Graph changes from outside an entity's own setters (generic creation, copying) go through
// the same path as the setters.
class QKObjectGraphAccess
{
public:
    static void setToOne(QKObject *object, const QKRelationshipDescription *relationship, QKObject *target)
    {
        // The relationship is looked up again by name in the object's own entity, so it has to be
        // one that entity has; otherwise the call only logs.
        object->setToOne(relationship->name().constData(), target);
    }
    static void append(QKObject *object, const QKRelationshipDescription *relationship, QKObject *element)
    {
        object->insertIntoToMany(relationship->name().constData(), element, -1);
    }
};

namespace {

// Marks a nested dictionary whose object is of a sub-entity of the relationship's destination. It
// is inserted after the object's own values, so an attribute or relationship of the same name
// would be overwritten.
const QString entityKey = QStringLiteral("entity");

// The counterpart of attributeValueFromPlist. Decimals travel as text and so never pass through
// binary floating point; a date becomes midnight local time of that day, which the reader turns
// back with toLocalTime().date(). Int16 is widened to int, and the reader checks the range when
// narrowing it again.
QVariant plistValue(const QKAttributeDescription *attribute, const QVariant &value)
{
    switch (attribute->type()) {
    case QKAttributeType::Decimal:
        return value.value<QKDecimal>().toString();
    case QKAttributeType::Date:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QKAttributeType::Int16:
    case QKAttributeType::Int32:
        return value.toInt();
    case QKAttributeType::Int64:
        return value.toLongLong();
    default:
        return value;
    }
}

// Recurses along owning relationships only. A to-one target that is not owned is written with its
// attributes alone, which stops the walk there instead of pulling in the rest of the graph.
QVariantMap dictionaryOf(const QKObject *object, bool withRelationships)
{
    QVariantMap dictionary;
    const QKEntityDescription *entity = object->entity();
    if (!entity)
        return dictionary;
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        const QVariant value = attribute->value(object);
        // Nothing is expressed by leaving the key out, not by a null; validateDictionary accepts a
        // missing key as long as the attribute is not required.
        if (attribute->isNothing(value))
            continue;
        dictionary.insert(attribute->nameString(), plistValue(attribute, value));
    }
    if (!withRelationships)
        return dictionary;
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        // The owner is where the walk came from; following it back would write the parent into its
        // own child.
        if (relationship->isOwnerReference())
            continue;
        if (relationship->isToMany()) {
            // Members of a to-many that is not owned are left out entirely, without even a
            // reference.
            if (!relationship->isOwning())
                continue;
            QVariantList children;
            for (const QKObject *child : relationship->toMany().objects(object)) {
                QVariantMap childDictionary = dictionaryOf(child, true);
                // The marker is needed only when the kind differs from the destination, because
                // nestedEntity assumes the destination when the key is absent.
                if (child->entity() != relationship->destination())
                    childDictionary.insert(entityKey, child->entity()->name());
                children.append(childDictionary);
            }
            dictionary.insert(relationship->nameString(), children);
        } else if (const QKObject *target = relationship->toOne().target(object)) {
            // For a target that is not owned, this is information for the reader of the dictionary
            // only: createFromDictionary skips such relationships and does not link the target
            // again.
            QVariantMap targetDictionary = dictionaryOf(target, relationship->isOwning());
            if (target->entity() != relationship->destination())
                targetDictionary.insert(entityKey, target->entity()->name());
            dictionary.insert(relationship->nameString(), targetDictionary);
        }
    }
    return dictionary;
}

// The value an explicit null stands for. A decimal becomes not-a-number, which keeps "no amount"
// distinct from an amount of zero; types without a null form of their own fall back to the
// entity's empty value.
QVariant nothingValue(QKAttributeType type)
{
    switch (type) {
    case QKAttributeType::String: return QVariant(QString());
    case QKAttributeType::Decimal: return QVariant::fromValue(QKDecimal::notANumber());
    case QKAttributeType::Date: return QVariant::fromValue(QDate());
    case QKAttributeType::DateTime: return QVariant::fromValue(QDateTime());
    case QKAttributeType::Data: return QVariant(QByteArray());
    default: return QKAttributeDescription::emptyValue(type);
    }
}

// Bool and the floating-point types are deliberately absent from the list, so true is not read as
// 1 and 2.5 is not cut to 2.
bool isIntegerType(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The attribute's value from a property-list value, or the reason it cannot be one.
QKResult<QVariant> attributeValueFromPlist(const QKAttributeDescription *attribute, const QVariant &value)
{
    // Built up front because both integerIn and the final return use it; a case below that breaks
    // out of the switch ends in this error.
    const QString wrongType = Localized("The value is not a %@.", QKAttributeDescription::typeName(attribute->type()));
    // A null that is present is judged by isOptional, whereas a key that is absent is judged by
    // isRequired in validateDictionary.
    if (!value.isValid() || value.isNull()) {
        if (attribute->isOptional())
            return nothingValue(attribute->type());
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                       Localized("A value is missing."));
    }
    const int id = value.metaType().id();
    auto integerIn = [&](qint64 minimum, qint64 maximum) -> QKResult<QVariant> {
        if (!isIntegerType(value))
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError, wrongType);
        // Must come before toLongLong, which would wrap: 18446744073709551615 would turn into -1
        // and then pass even the Int16 range check.
        if (id == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                           Localized("The number is out of range."));
        const qint64 number = value.toLongLong();
        if (number < minimum || number > maximum)
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                           Localized("The number is out of range."));
        return QVariant(number);
    };
    switch (attribute->type()) {
    case QKAttributeType::String:
        if (id == QMetaType::QString)
            return value;
        break;
    case QKAttributeType::Bool:
        if (id == QMetaType::Bool)
            return value;
        break;
    case QKAttributeType::Int16: {
        QKResult<QVariant> number = integerIn(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        if (!number)
            return number;
        // The range was checked above, so the narrowing loses nothing: 40000 has already failed
        // against 32767. The variant holds a qint16, the attribute's own type, and not the qint64
        // that integerIn returns.
        return QVariant::fromValue(qint16(number.value().toLongLong()));
    }
    case QKAttributeType::Int32: {
        QKResult<QVariant> number = integerIn(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        if (!number)
            return number;
        return QVariant::fromValue(qint32(number.value().toLongLong()));
    }
    case QKAttributeType::Int64: {
        QKResult<QVariant> number = integerIn(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        if (!number)
            return number;
        return QVariant::fromValue(qint64(number.value().toLongLong()));
    }
    case QKAttributeType::Decimal: {
        // Accepts text, a QKDecimal or an integer. Floating-point values and unsigned 64-bit
        // integers go to the wrong-type error, the latter because toLongLong could not hold their
        // upper half.
        QKDecimal decimal = QKDecimal::notANumber();
        if (id == QMetaType::QString)
            decimal = QKDecimal::fromString(value.toString());
        else if (value.metaType() == QMetaType::fromType<QKDecimal>())
            decimal = value.value<QKDecimal>();
        else if (isIntegerType(value) && id != QMetaType::ULongLong)
            decimal = QKDecimal(value.toLongLong());
        else
            break;
        // Not-a-number is the sign of text that failed to parse, and it also turns away a
        // QKDecimal that came in as not-a-number. Only an explicit null for an optional attribute
        // yields that value.
        if (decimal.isNaN())
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                           Localized("The text is not a decimal number."));
        return QVariant::fromValue(decimal);
    }
    case QKAttributeType::Date:
        // The change to local time comes before the day is taken: 29 February 23:00 UTC is 1 March
        // in a zone one hour ahead, and that is the day plistValue started from.
        if (id == QMetaType::QDateTime && value.toDateTime().isValid())
            return QVariant::fromValue(value.toDateTime().toLocalTime().date());
        if (id == QMetaType::QDate && value.toDate().isValid())
            return value;
        break;
    case QKAttributeType::DateTime:
        if (id == QMetaType::QDateTime && value.toDateTime().isValid())
            return value;
        break;
    case QKAttributeType::Data:
        if (id == QMetaType::QByteArray)
            return value;
        break;
    }
    return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError, wrongType);
}

// Puts the place in front of the reason, as in "rows[2].name: The key is missing.", and keeps the
// original error as the underlying one. An empty path leaves the reason as it is.
QKError dictionaryError(const QString &path, const QKError &reason)
{
    return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                   Localized("The item cannot be read."),
                   path.isEmpty() ? reason.localizedDescription()
                                  : QStringLiteral("%1: %2").arg(path, reason.localizedDescription()),
                   reason);
}

// The entity a nested dictionary describes: the relationship's destination, or a sub-entity
// of it named by the "entity" key.
QKResult<const QKEntityDescription *> nestedEntity(const QKManagedObjectModel *model,
                                                   const QKRelationshipDescription *relationship,
                                                   const QVariantMap &dictionary)
{
    const QKEntityDescription *entity = relationship->destination();
    if (dictionary.contains(entityKey)) {
        const QKEntityDescription *named = model->entity(dictionary.value(entityKey).toString());
        // Without the kind check, a dictionary could name any entity of the model and put an
        // object into a relationship not meant for it.
        if (!named || !named->isKindOf(relationship->destination()))
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                           Localized("Unknown kind of item \"%@\".", dictionary.value(entityKey).toString()));
        entity = named;
    }
    // Applies to a named entity as well as to the destination, so a successful result is always an
    // entity that is not abstract. An abstract destination therefore requires the "entity" key.
    if (entity->isAbstract())
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                       Localized("The kind of item is missing."));
    return entity;
}

// Checks a dictionary and its owned children depth first, creates nothing, and returns the first
// error found or an empty one. Keys the entity does not know are ignored, and so are relationships
// it does not own.
QKError validateDictionary(const QKManagedObjectModel *model, const QKEntityDescription *entity,
                           const QVariantMap &dictionary, const QString &path)
{
    // Builds the path to a value: "name" at the top level, "rows[1].name" inside the second
    // element of rows.
    auto at = [&](const QString &key) { return path.isEmpty() ? key : path + u'.' + key; };
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        const QString key = attribute->nameString();
        auto it = dictionary.constFind(key);
        if (it == dictionary.constEnd()) {
            // A missing key that is not required is fine; createFromDictionary then leaves the
            // attribute as the new object had it.
            if (attribute->isRequired())
                return dictionaryError(at(key), QKError(QKManagedObjectContext::ErrorDomain,
                                                        QKManagedObjectContext::InvalidDictionaryError,
                                                        Localized("The key is missing.")));
            continue;
        }
        QKResult<QVariant> value = attributeValueFromPlist(attribute, it.value());
        if (!value)
            return dictionaryError(at(key), value.error());
    }
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        if (!relationship->isOwning())
            continue;
        const QString key = relationship->nameString();
        auto it = dictionary.constFind(key);
        if (it == dictionary.constEnd())
            continue;
        QVariantList children;
        if (relationship->isToMany()) {
            if (it.value().metaType().id() != QMetaType::QVariantList)
                return dictionaryError(at(key), QKError(QKManagedObjectContext::ErrorDomain,
                                                        QKManagedObjectContext::InvalidDictionaryError,
                                                        Localized("The value is not a list.")));
            children = it.value().toList();
        } else {
            // A to-one value is wrapped in a list of one so that both kinds go through the same
            // checks below.
            children.append(it.value());
        }
        for (qsizetype i = 0; i < children.size(); ++i) {
            // The index is zero-based, so the third child of rows is reported as rows[2].
            const QString childPath = relationship->isToMany() ? QStringLiteral("%1[%2]").arg(at(key)).arg(i) : at(key);
            if (children.at(i).metaType().id() != QMetaType::QVariantMap)
                return dictionaryError(childPath, QKError(QKManagedObjectContext::ErrorDomain,
                                                          QKManagedObjectContext::InvalidDictionaryError,
                                                          Localized("The value is not a dictionary.")));
            const QVariantMap child = children.at(i).toMap();
            QKResult<const QKEntityDescription *> childEntity = nestedEntity(model, relationship, child);
            if (!childEntity)
                return dictionaryError(childPath, childEntity.error());
            // The error comes back unwrapped because the nested call already received the full
            // path; wrapping it here would repeat the place.
            if (QKError error = validateDictionary(model, childEntity.value(), child, childPath))
                return error;
        }
    }
    return {};
}

// Expects a dictionary that validateDictionary has accepted for this same entity. The calls to
// value() on conversion results and on nestedEntity rest on that, as nothing here can report an
// error.
QKObject *createFromDictionary(QKManagedObjectContext *context, const QKEntityDescription *entity,
                               const QVariantMap &dictionary)
{
    QKObject *object = entity->newObject(context);
    // Runs before the dictionary is applied so that its values replace the defaults set here; the
    // other way round, the defaults would overwrite what was read.
    object->awakeFromInsert();
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        auto it = dictionary.constFind(attribute->nameString());
        if (it != dictionary.constEnd())
            attribute->setPrimitiveValue(object, attributeValueFromPlist(attribute, it.value()).value());
    }
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        if (!relationship->isOwning())
            continue;
        auto it = dictionary.constFind(relationship->nameString());
        // With the key absent, children the object started with stay. A key with an empty list
        // removes them and adds none.
        if (it == dictionary.constEnd())
            continue;
        // Children the new object started with give way to those of the dictionary.
        const QList<QKObject *> existing = relationship->isToMany()
                                               ? relationship->toMany().objects(object)
                                               : QList<QKObject *>{relationship->toOne().target(object)};
        // The loop runs over a list of its own, so deleting children does not disturb it. For a
        // to-one relationship without a target, that list holds a single null, hence the check.
        for (QKObject *child : existing) {
            if (child)
                context->deleteObject(child);
        }
        const QVariantList children = relationship->isToMany() ? it.value().toList() : QVariantList{it.value()};
        for (const QVariant &childValue : children) {
            const QVariantMap childDictionary = childValue.toMap();
            const QKEntityDescription *childEntity =
                nestedEntity(context->model(), relationship, childDictionary).value();
            // The child is complete with its own descendants before it is linked to its owner.
            QKObject *child = createFromDictionary(context, childEntity, childDictionary);
            const QKRelationshipDescription *inverse = relationship->inverse();
            if (relationship->isToMany()) {
                // Through the owned side's to-one: the context appends it to the list.
                if (inverse)
                    QKObjectGraphAccess::setToOne(child, inverse, object);
            } else {
                QKObjectGraphAccess::setToOne(object, relationship, child);
            }
        }
    }
    return object;
}

} // namespace

// The context is told while only the base part exists: virtual calls made from objectConstructed
// still reach QKObject and not the subclass.
QKObject::QKObject(QKManagedObjectContext *context) : QObject(nullptr), m_context(context)
{
    if (m_context)
        m_context->objectConstructed(this);
}

// The subclass part is already gone at this point, so the context can use the pointer for its
// bookkeeping but not for the subclass's data.
QKObject::~QKObject()
{
    if (m_context)
        m_context->objectDestroyed(this);
}

QKAccount *QKObject::account() const
{
    return m_context ? m_context->account() : nullptr;
}

// Uses the entity stored on the object when there is one and otherwise asks the context. The
// result is null for an object with neither, which callers have to check.
const QKEntityDescription *QKObject::entity() const
{
    if (m_entity)
        return m_entity;
    return m_context ? m_context->resolveEntity(this) : nullptr;
}

bool QKObject::isUpdated() const
{
    // The const_cast serves the lookup only, since the set is keyed by non-const pointers; the
    // object is not changed.
    return m_context && m_lifecycle == Lifecycle::Registered && m_context->m_updated.contains(const_cast<QKObject *>(this));
}

QString QKObject::itemID() const
{
    return {};
}

// The base class has no ID to store, so the value is dropped; this matches itemID(), which returns
// an empty string.
void QKObject::setItemID(const QString &) {}

QString QKObject::title() const
{
    return itemID();
}

QString QKObject::subtitle() const
{
    return {};
}

int QKObject::state() const
{
    return 0;
}

void QKObject::awakeFromInsert() {}

void QKObject::valueDidChange(const QByteArray &key)
{
    // The base title is the item ID.
    if (key == "itemID")
        emit titleChanged();
}

// Reads by key, attributes before relationships. A to-one gives the target as a QObject pointer, a
// to-many a list of them; an unknown key or a missing entity gives an invalid variant.
QVariant QKObject::primitiveValue(const char *key) const
{
    const QKEntityDescription *description = entity();
    if (!description)
        return {};
    if (const QKAttributeDescription *attribute = description->attribute(key))
        return attribute->value(this);
    if (const QKRelationshipDescription *relationship = description->relationship(key)) {
        if (!relationship->isToMany())
            return QVariant::fromValue<QObject *>(relationship->toOne().target(this));
        QVariantList list;
        for (QKObject *element : relationship->toMany().objects(this))
            list.append(QVariant::fromValue<QObject *>(element));
        return list;
    }
    return {};
}

bool QKObject::recordsChanges() const
{
    return m_context && m_context->recordsChangesOf(this);
}

// The order matters: the context records the change first, then the notify signal goes out, then
// the valueDidChange hook runs, so slots already find the change recorded. A detached object skips
// the recording but still signals.
void QKObject::attributeDidChange(const char *key, const QVariant *oldValue)
{
    int signalIndex = -1;
    if (m_context && m_lifecycle != Lifecycle::Detached) {
        m_context->attributeChanged(this, key, oldValue);
        // Reads the stored entity and does not resolve one. Without it the index stays -1, and
        // emitNotify finds the signal by property name.
        if (m_entity) {
            if (const QKAttributeDescription *attribute = m_entity->attribute(key))
                signalIndex = attribute->notifySignalIndex();
        }
    }
    emitNotify(key, signalIndex);
    valueDidChange(QByteArray(key));
}

// A negative index means "not known yet" and is looked up through the meta-object. A key that is
// no property, or a property without a notify signal, emits nothing.
void QKObject::emitNotify(const char *key, int signalIndex)
{
    if (signalIndex < 0) {
        const int property = metaObject()->indexOfProperty(key);
        if (property < 0)
            return;
        signalIndex = metaObject()->property(property).notifySignalIndex();
        if (signalIndex < 0)
            return;
    }
    // The signal is invoked before this returns and without arguments, so a property's notify
    // signal must not require any.
    metaObject()->method(signalIndex).invoke(this, Qt::DirectConnection);
}

// Turns the key into a relationship and checks its kind; the change itself is the context's work.
// A wrong key is logged and leaves the object untouched.
void QKObject::setToOne(const char *key, QKObject *target)
{
    if (!m_context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || relationship->isToMany()) {
        QK_LOG(QStringLiteral("%1 has no to-one relationship \"%2\"").arg(QString::fromLatin1(metaObject()->className()),
                                                                          QString::fromLatin1(key)));
        return;
    }
    m_context->setToOne(this, relationship, target);
}

void QKObject::insertIntoToMany(const char *key, QKObject *element, int index)
{
    if (!m_context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany()) {
        QK_LOG(QStringLiteral("%1 has no to-many relationship \"%2\"").arg(QString::fromLatin1(metaObject()->className()),
                                                                           QString::fromLatin1(key)));
        return;
    }
    // The index is passed on unchecked, including the -1 that QKObjectGraphAccess::append uses.
    m_context->insertIntoToMany(this, relationship, element, index);
}

// Unlike setToOne and insertIntoToMany, an unknown or to-one key is ignored here without a log
// entry; moveInToMany does the same.
void QKObject::removeFromToMany(const char *key, QKObject *element)
{
    if (!m_context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany())
        return;
    m_context->removeFromToMany(this, relationship, element);
}

void QKObject::moveInToMany(const char *key, int from, int to)
{
    if (!m_context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany())
        return;
    m_context->moveInToMany(this, relationship, from, to);
}

// Copies into the same context: owned children are copied deeply, a to-one target that is not
// owned is shared with the original, and a to-many that is not owned is left out. Every attribute
// is taken over as it is, awakeFromInsert is not called here, and forDuplication is merely handed
// down to the nested copies. Returns null when there is no entity or context.
QKObject *QKObject::copy(bool forDuplication) const
{
    const QKEntityDescription *description = entity();
    if (!description || !m_context)
        return nullptr;
    QKObject *copy = description->newObject(m_context);
    for (const QKAttributeDescription *attribute : description->attributes())
        attribute->setPrimitiveValue(copy, attribute->value(this));
    for (const QKRelationshipDescription *relationship : description->relationships()) {
        // The copy must not be tied to the original's owner; a nested copy is linked by the append
        // or setToOne of its copied parent instead.
        if (relationship->isOwnerReference())
            continue;
        if (relationship->isToMany()) {
            if (!relationship->isOwning())
                continue;
            for (const QKObject *child : relationship->toMany().objects(this)) {
                if (QKObject *childCopy = child->copy(forDuplication))
                    QKObjectGraphAccess::append(copy, relationship, childCopy);
            }
        } else if (QKObject *target = relationship->toOne().target(this)) {
            QKObjectGraphAccess::setToOne(copy, relationship, relationship->isOwning() ? target->copy(forDuplication) : target);
        }
    }
    return copy;
}

// The top level carries no "entity" key even for a sub-entity, so whoever reads it back must
// supply the entity name to objectWithDictionary.
QVariantMap QKObject::dictionaryRepresentation() const
{
    return dictionaryOf(this, true);
}

QKResult<QKObject *> QKObject::objectWithDictionary(QKManagedObjectContext *context, const QString &entityName,
                                                    const QVariantMap &dictionary)
{
    // A null context ends in the same "Unknown kind" error as a wrong name, and the model is not
    // touched in that case.
    const QKEntityDescription *entity = context ? context->model()->entity(entityName) : nullptr;
    if (!entity || entity->isAbstract())
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                       Localized("The item cannot be read."), Localized("Unknown kind of item \"%@\".", entityName));
    // The only gate before objects are created; past this line nothing reports a failure.
    if (QKError error = validateDictionary(context->model(), entity, dictionary, QString()))
        return error;
    return createFromDictionary(context, entity, dictionary);
}

QKPredicate QKObject::predicate(const QString &text, QKManagedObjectContext *)
{
    // The text is turned into a predicate once per entity, at the first object of that entity, and
    // reused afterwards. The table is held by shared pointer so that copies of the lambda fill and
    // use the same one.
    auto predicates = std::make_shared<QHash<const QKEntityDescription *, QKPredicate>>();
    return [text, predicates](const QObject *object) {
        const auto *entityObject = qobject_cast<const QKObject *>(object);
        // A null pointer or an object that is not a QKObject has no entity and simply does not
        // match.
        const QKEntityDescription *entity = entityObject ? entityObject->entity() : nullptr;
        if (!entity)
            return false;
        auto it = predicates->find(entity);
        if (it == predicates->end())
            it = predicates->insert(entity, entity->predicateForMatching(text));
        return it.value()(object);
    };
}
