/*
 * Gives stored objects their link to a context, their conversion to and from dictionaries, their
 * copying and their text search. A dictionary is validated as a whole before an object is made
 * from it, because the creating code unwraps its results without testing them. Relationship
 * changes are handed to the context, while attribute changes pass through one function that renews
 * the object's change stamp and emits the notify signal. Search relies on those stamps: the texts
 * of an object stay in its cache and are read again when a stamp along its searchable paths
 * differs or cannot vouch for them.
 */
#include "FimboCore/store/QKObject.h"

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKTextMatcher.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Written into a nested dictionary only when the object's entity differs from the relationship's
// destination; nestedEntity() and referencedEntity() read it back.
const QString entityKey = QStringLiteral("entity");

// Gives the form that attributeValueFromPlist() reads back: a decimal becomes its text, a date
// becomes midnight in local time, and the small integer types become int. The other types go out
// unchanged.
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

// Recurses through owned objects. With withRelationships false it stops after the attributes,
// which is how the target of a plain reference is written. An object without an entity gives an
// empty map.
QVariantMap dictionaryOf(const QKObject *object, bool withRelationships)
{
    QVariantMap dictionary;
    const QKEntityDescription *entity = object->entity();
    if (!entity)
        return dictionary;
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        const QVariant value = attribute->value(object);
        // The key is left out altogether; validateDictionary() accepts that unless the attribute
        // is required.
        if (attribute->isNothing(value))
            continue;
        dictionary.insert(attribute->nameString(), plistValue(attribute, value));
    }
    if (!withRelationships)
        return dictionary;
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        // Skipped so that a child does not repeat its owner inside the owner's own dictionary.
        if (relationship->isOwnerReference())
            continue;
        if (relationship->isToMany()) {
            // A to-many that does not own its elements leaves no trace in the dictionary, whereas
            // a to-one reference is written below.
            if (!relationship->isOwning())
                continue;
            QVariantList children;
            for (const QKObject *child : relationship->toMany().objects(object)) {
                QVariantMap childDictionary = dictionaryOf(child, true);
                // Without this key the reader would assume the destination itself, and would make
                // an object of the wrong entity or fail on an abstract one.
                if (child->entity() != relationship->destination())
                    childDictionary.insert(entityKey, child->entity()->name());
                children.append(childDictionary);
            }
            dictionary.insert(relationship->nameString(), children);
        } else if (const QKObject *target = relationship->toOne().target(object)) {
            // The second argument sets the depth: an owned target is written whole, a referenced
            // one with its attributes only.
            QVariantMap targetDictionary = dictionaryOf(target, relationship->isOwning());
            if (target->entity() != relationship->destination())
                targetDictionary.insert(entityKey, target->entity()->name());
            dictionary.insert(relationship->nameString(), targetDictionary);
        }
    }
    return dictionary;
}

// The value an optional attribute takes when its key is present but holds nothing. The variant
// still carries the attribute's type, for example a null QString or a NaN decimal, and not an
// invalid QVariant.
QVariant nothingValue(QKAttributeType type)
{
    switch (type) {
    case QKAttributeType::String:
        return QVariant(QString());
    case QKAttributeType::Decimal:
        return QVariant::fromValue(QKDecimal::notANumber());
    case QKAttributeType::Date:
        return QVariant::fromValue(QDate());
    case QKAttributeType::DateTime:
        return QVariant::fromValue(QDateTime());
    case QKAttributeType::Data:
        return QVariant(QByteArray());
    default:
        return QKAttributeDescription::emptyValue(type);
    }
}

// Bool and the floating-point types are absent on purpose of strictness: QVariant would convert
// true or 3.7 to a whole number without complaint, while the callers refuse them as a wrong type.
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
QKError invalidDictionary(const QString &reason)
{
    return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError, reason);
}

// A whole number of the plist inside [minimum, maximum] and, when asked, the attribute's domain.
template <typename Integer>
QKResult<QVariant> integerFromPlist(
    const QKAttributeDescription *attribute, const QVariant &value, bool checkDomain, const QString &wrongType)
{
    if (!isIntegerType(value))
        return invalidDictionary(wrongType);
    // Has to come before toLongLong(): the unsigned value 18446744073709551615 would turn into -1
    // there and pass the range test that follows.
    if (value.metaType().id() == QMetaType::ULongLong
        && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return invalidDictionary(Localized("The number is out of range."));
    const qint64 number = value.toLongLong();
    // Tested on the wide number, before the cast at the end. For a qint16, 40000 is refused here;
    // cast first, it would become -25536 and look valid.
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
        return invalidDictionary(Localized("The number is out of range."));
    if (checkDomain && !attribute->isInDomain(number))
        return invalidDictionary(
            Localized("The value %@ is not one of %@.", QString::number(number), attribute->domainDescription()));
    return QVariant::fromValue(Integer(number));
}

// A decimal written as text, as a decimal or as a whole number; no value for any other type.
std::optional<QKResult<QVariant>> decimalFromPlist(const QVariant &value)
{
    // There are two ways to fail. No value at all means the type cannot stand for a decimal, and
    // the caller reports its own wrong-type message; a result holding an error means the type fits
    // but the content is not a number. An unsigned 64-bit number counts as a wrong type whatever
    // its size, since toLongLong() cannot hold the upper half of its range.
    const int id = value.metaType().id();
    QKDecimal decimal = QKDecimal::notANumber();
    if (id == QMetaType::QString)
        decimal = QKDecimal::fromString(value.toString());
    else if (value.metaType() == QMetaType::fromType<QKDecimal>())
        decimal = value.value<QKDecimal>();
    else if (isIntegerType(value) && id != QMetaType::ULongLong)
        decimal = QKDecimal(value.toLongLong());
    else
        return std::nullopt;
    if (decimal.isNaN())
        return invalidDictionary(Localized("The text is not a decimal number."));
    return QKResult<QVariant>(QVariant::fromValue(decimal));
}

// Matches types strictly instead of letting QVariant convert. The text "5" is refused for an Int32
// attribute but read for a Decimal one, because plistValue() writes decimals as text. A case that
// finds no fitting type breaks out of the switch to the wrong-type error at the end.
QKResult<QVariant> attributeValueFromPlist(
    const QKAttributeDescription *attribute, const QVariant &value, bool checkDomain = true)
{
    const QString wrongType = Localized("The value is not a %@.", QKAttributeDescription::typeName(attribute->type()));
    // This is a key that is present without a value, allowed when the attribute is optional. A key
    // that is missing altogether is judged by isRequired() in validateDictionary().
    if (!value.isValid() || value.isNull()) {
        if (attribute->isOptional())
            return nothingValue(attribute->type());
        return invalidDictionary(Localized("A value is missing."));
    }
    const int id = value.metaType().id();
    switch (attribute->type()) {
    case QKAttributeType::String:
        if (id == QMetaType::QString)
            return value;
        break;
    case QKAttributeType::Bool:
        if (id == QMetaType::Bool)
            return value;
        break;
    case QKAttributeType::Int16:
        return integerFromPlist<qint16>(attribute, value, checkDomain, wrongType);
    case QKAttributeType::Int32:
        return integerFromPlist<qint32>(attribute, value, checkDomain, wrongType);
    case QKAttributeType::Int64:
        return integerFromPlist<qint64>(attribute, value, checkDomain, wrongType);
    case QKAttributeType::Decimal:
        if (std::optional<QKResult<QVariant>> decimal = decimalFromPlist(value))
            return *decimal;
        break;
    case QKAttributeType::Date:
        // The day is taken in local time, since plistValue() writes local midnight. In a zone two
        // hours ahead of UTC, 5 March may come back as 22:00 UTC on 4 March; taking the day
        // without the conversion would lose one.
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
    return invalidDictionary(wrongType);
}

// Puts the path in front of the reason, as in "lines[2].price: A value is missing.", and keeps the
// reason as the underlying error. It is called where the fault is found; the outer levels of the
// recursion return the error as it is, so the path appears once.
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
QKResult<const QKEntityDescription *> nestedEntity(
    const QKManagedObjectModel *model, const QKRelationshipDescription *relationship, const QVariantMap &dictionary)
{
    const QKEntityDescription *entity = relationship->destination();
    if (dictionary.contains(entityKey)) {
        const QKEntityDescription *named = model->entity(dictionary.value(entityKey).toString());
        // The named entity must be the destination or descend from it, otherwise a dictionary
        // could put an object of an unrelated class into the relationship.
        if (!named || !named->isKindOf(relationship->destination()))
            return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                Localized("Unknown kind of item \"%@\".", dictionary.value(entityKey).toString()));
        entity = named;
    }
    // Tested after the key has been read, so an abstract destination is fine when the key names a
    // concrete sub-entity. An abstract class is registered without a factory, so no object could
    // be made from it.
    if (entity->isAbstract())
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
            Localized("The kind of item is missing."));
    return entity;
}

// The entity a reference's dictionary describes: as nestedEntity, but an abstract destination
// is fine, since nothing is made from it.
QKResult<const QKEntityDescription *> referencedEntity(
    const QKManagedObjectModel *model, const QKRelationshipDescription *relationship, const QVariantMap &dictionary)
{
    if (!dictionary.contains(entityKey))
        return relationship->destination();
    const QKEntityDescription *named = model->entity(dictionary.value(entityKey).toString());
    if (!named || !named->isKindOf(relationship->destination()))
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
            Localized("Unknown kind of item \"%@\".", dictionary.value(entityKey).toString()));
    return named;
}

// `reference` is the dictionary of an object the entity refers to without owning it: it is
// matched, not made, so only the types of what it holds count.
QKError validateDictionary(const QKManagedObjectModel *model, const QKEntityDescription *entity,
    const QVariantMap &dictionary, const QString &path, bool reference = false)
{
    // Paths grow from the outside in; at the top level the path is empty and the key stands alone,
    // without a leading dot.
    auto at = [&](const QString &key) { return path.isEmpty() ? key : path + u'.' + key; };
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        const QString key = attribute->nameString();
        auto it = dictionary.constFind(key);
        // Missing, invalid and null values pass here, even for a required attribute. A number must
        // still fit its integer type, because the false argument turns off the domain test only.
        if (reference) {
            if (it != dictionary.constEnd() && it.value().isValid() && !it.value().isNull()) {
                QKResult<QVariant> value = attributeValueFromPlist(attribute, it.value(), false);
                if (!value)
                    return dictionaryError(at(key), value.error());
            }
            continue;
        }
        // A missing optional key is no fault: createFromDictionary() then leaves the value the new
        // object started with.
        if (it == dictionary.constEnd()) {
            if (attribute->isRequired())
                return dictionaryError(at(key),
                    QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                        Localized("The key is missing.")));
            continue;
        }
        // Converted for the sake of the error only. The value is dropped, and
        // createFromDictionary() converts it a second time.
        QKResult<QVariant> value = attributeValueFromPlist(attribute, it.value());
        if (!value)
            return dictionaryError(at(key), value.error());
    }
    // A reference holds attributes only.
    if (reference)
        return {};
    // Every relationship key has its shape, owned or not: a reference given as text or a
    // number is a fault, not something to skip.
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        const QString key = relationship->nameString();
        auto it = dictionary.constFind(key);
        if (it == dictionary.constEnd())
            continue;
        QVariantList children;
        if (relationship->isToMany()) {
            if (it.value().metaType().id() != QMetaType::QVariantList)
                return dictionaryError(at(key),
                    QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                        Localized("The value is not a list.")));
            children = it.value().toList();
        } else {
            // A to-one value becomes a list of one, so both kinds share the loop below.
            children.append(it.value());
        }
        for (qsizetype i = 0; i < children.size(); ++i) {
            // Under the path "invoice", the third element of a to-many "lines" gets
            // "invoice.lines[2]", while a to-one "customer" gets "invoice.customer".
            const QString childPath = relationship->isToMany() ? QStringLiteral("%1[%2]").arg(at(key)).arg(i) : at(key);
            // The type is tested before toMap() is called, since toMap() turns a text or a number
            // into an empty map, which would pass for an item that merely lacks its keys.
            if (children.at(i).metaType().id() != QMetaType::QVariantMap)
                return dictionaryError(childPath,
                    QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
                        Localized("The value is not a dictionary.")));
            const QVariantMap child = children.at(i).toMap();
            if (!relationship->isOwning()) {
                QKResult<const QKEntityDescription *> target = referencedEntity(model, relationship, child);
                if (!target)
                    return dictionaryError(childPath, target.error());
                // With the last argument set, the nested call returns before it reaches the
                // relationships, so a reference is checked one level deep and not followed
                // further.
                if (QKError error = validateDictionary(model, target.value(), child, childPath, true))
                    return error;
                continue;
            }
            QKResult<const QKEntityDescription *> childEntity = nestedEntity(model, relationship, child);
            if (!childEntity)
                return dictionaryError(childPath, childEntity.error());
            if (QKError error = validateDictionary(model, childEntity.value(), child, childPath))
                return error;
        }
    }
    return {};
}

} // namespace

// Relationships are set the way the setters set them, so the context records them and keeps
// the inverse sides in step.
QKObject *QKObject::createFromDictionary(
    QKManagedObjectContext *context, const QKEntityDescription *entity, const QVariantMap &dictionary)
{
    // Every level of the recursion adds to this one list, so the deletion waits until the whole
    // tree of new objects stands.
    QList<QKObject *> replaced;
    QKObject *object = createFromDictionary(context, entity, dictionary, replaced);
    // In one delete: each on its own would look through every object for references to it.
    QK_SOFT_CHECK(context->deleteObjects(replaced));
    return object;
}

QKObject *QKObject::createFromDictionary(QKManagedObjectContext *context, const QKEntityDescription *entity,
    const QVariantMap &dictionary, QList<QKObject *> &replaced)
{
    // Expects a dictionary that validateDictionary() has accepted for this entity: the calls to
    // value() on the results below do not test for an error.
    QKObject *object = entity->newObject(context);
    // Runs before the dictionary is applied. Values set there hold for missing keys and give way
    // to present ones, and children made there are found as existing ones below.
    object->awakeFromInsert();
    for (const QKAttributeDescription *attribute : entity->attributes()) {
        auto it = dictionary.constFind(attribute->nameString());
        if (it != dictionary.constEnd())
            attribute->setPrimitiveValue(object, attributeValueFromPlist(attribute, it.value()).value());
    }
    for (const QKRelationshipDescription *relationship : entity->relationships()) {
        // A reference is validated but not restored: nothing here looks for the object it
        // describes, so the relationship keeps what the new object started with.
        if (!relationship->isOwning())
            continue;
        // A missing key leaves the starting children in place; an empty list, in contrast,
        // replaces them with none.
        auto it = dictionary.constFind(relationship->nameString());
        if (it == dictionary.constEnd())
            continue;
        // Children the new object started with give way to those of the dictionary.
        const QList<QKObject *> existing = relationship->isToMany()
            ? relationship->toMany().objects(object)
            : QList<QKObject *> {relationship->toOne().target(object)};
        // The list was read before new children are attached, so it holds the old ones only. For
        // an unset to-one it contains a null, hence the test.
        for (QKObject *child : existing) {
            if (child)
                replaced.append(child);
        }
        const QVariantList children = relationship->isToMany() ? it.value().toList() : QVariantList {it.value()};
        for (const QVariant &childValue : children) {
            const QVariantMap childDictionary = childValue.toMap();
            const QKEntityDescription *childEntity
                = nestedEntity(context->model(), relationship, childDictionary).value();
            // The child is complete, with its own children, before it is attached to this object.
            QKObject *child = createFromDictionary(context, childEntity, childDictionary, replaced);
            // A finished model has a to-one inverse for every to-many, since
            // QKManagedObjectModel::finish() refuses any other, so each child of a list does get
            // attached.
            const QKRelationshipDescription *inverse = relationship->inverse();
            if (relationship->isToMany()) {
                // Through the owned side's to-one: the context appends it to the list.
                if (inverse)
                    child->setToOne(inverse->name().constData(), object);
            } else {
                object->setToOne(relationship->name().constData(), child);
            }
        }
    }
    return object;
}

namespace {

// One counter serves all objects, so two changes never share a stamp, even on different objects.
// The first stamp is 1, which leaves 0 free to mean "no object" in stampsOf(). Relaxed ordering is
// enough, as only the uniqueness of the number matters.
quint64 nextChangeStamp()
{
    static std::atomic<quint64> counter {0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// One searchable key path, giving what QKKeyValueCoding::valueForKeyPath gives, with each key's
// property looked up once per class it meets rather than by name on every read.
class SearchKeyPath
{
public:
    explicit SearchKeyPath(const QString &keyPath)
        : m_keyPath(keyPath)
    {
        // For "a.b.c" the keys are a, b and c, with the rests "a.b.c", "b.c" and "c". The rest
        // lets the general walk continue from the middle of the path.
        const QStringList keys = keyPath.split(QLatin1Char('.'));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // An empty key or an operator ("@count") is left to the general walk.
            if (keys.at(i).isEmpty() || keys.at(i).startsWith(QLatin1Char('@')))
                m_general = true;
            m_keys.push_back({keys.at(i).toUtf8(), keys.mid(i).join(QLatin1Char('.'))});
        }
    }

    // `passed` gets the objects the walk went through after the first (null where it ended on
    // none); a list or a map on the way leaves it short.
    QVariant value(const QObject *object, std::vector<const QObject *> *passed = nullptr)
    {
        if (m_general)
            return QKKeyValueCoding::valueForKeyPath(object, m_keyPath);
        QVariant current;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            Key &key = m_keys[i];
            if (i > 0) {
                // A list or a map on the way: the general walk takes the rest of the path.
                if (!(current.metaType().flags() & QMetaType::PointerToQObject))
                    return QKKeyValueCoding::valueForKeyPath(current, key.rest);
                // Reads the pointer directly out of the variant's storage, which is valid only
                // because the flag test above has shown that it holds a QObject pointer.
                object = *static_cast<QObject *const *>(current.constData());
                if (passed)
                    passed->push_back(object);
                if (!object)
                    return {};
            }
            const QMetaObject *meta = object->metaObject();
            // Remembers the last class met at this key, along with a failed lookup (-1). A run of
            // objects of one class costs one lookup by name; a change of class costs another.
            if (meta != key.metaObject) {
                key.metaObject = meta;
                key.propertyIndex = meta->indexOfProperty(key.name.constData());
            }
            // A class without such a declared property may still carry a dynamic one, which is
            // read by name; if there is none either, the value is invalid.
            current = key.propertyIndex < 0 ? object->property(key.name.constData())
                                            : meta->property(key.propertyIndex).read(object);
        }
        return current;
    }

private:
    struct Key
    {
        QByteArray name;
        QString rest; // this key and those after it
        const QMetaObject *metaObject = nullptr;
        int propertyIndex = -1;
    };
    QString m_keyPath;
    std::vector<Key> m_keys;
    bool m_general = false;
};

// A searchable key path of one entity, and whether its text can be trusted while the change
// stamps along it hold: it must cross to-one relationships only and end on a stored text.
struct SearchablePath
{
    // In "customer.address.city", customer and address must be to-one relationships and become the
    // hops, and city must be a String attribute of the last destination. A path that breaks this
    // keeps stamped false: its reader still gives the value, but the text is then read afresh at
    // each test of an object.
    explicit SearchablePath(const QKEntityDescription *entity, const QString &keyPath)
        : reader(keyPath)
    {
        const QStringList keys = keyPath.split(QLatin1Char('.'));
        const QKEntityDescription *current = entity;
        for (qsizetype i = 0; i + 1 < keys.size() && current; ++i) {
            const QKRelationshipDescription *relationship = current->relationship(keys.at(i).toUtf8());
            if (!relationship || relationship->isToMany())
                return;
            hops.push_back(relationship);
            current = relationship->destination();
        }
        const QKAttributeDescription *attribute = current ? current->attribute(keys.last().toUtf8()) : nullptr;
        if (attribute && attribute->type() == QKAttributeType::String) {
            text = attribute;
            stamped = true;
        }
    }

    SearchKeyPath reader;
    // May be partly filled when the path turned out not to be stamped, so it is followed only for
    // plans whose paths all are.
    std::vector<const QKRelationshipDescription *> hops;
    // Set together with stamped, and null otherwise.
    const QKAttributeDescription *text = nullptr;
    bool stamped = false;
};

// The texts a searchable value holds: text, decimals as text, other plain values that have a
// text; lists element by element; objects have none.
void collectSearchTexts(const QVariant &value, QStringList &texts)
{
    // Adds to the list without clearing it, so the texts of several paths and of nested lists end
    // up flat in one list.
    if (value.metaType() == QMetaType::fromType<QString>()) {
        texts.append(value.toString());
        return;
    }
    if (QKKeyValueCoding::isList(value)) {
        for (const QVariant &element : QKKeyValueCoding::listFromValue(value))
            collectSearchTexts(element, texts);
        return;
    }
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        texts.append(value.value<QKDecimal>().toString());
    else if (value.canConvert<QString>() && !QKKeyValueCoding::objectFromValue(value))
        texts.append(value.toString());
}

} // namespace

QKObject::QKObject(QKManagedObjectContext *context)
    : QObject(nullptr)
    , m_changeStamp(nextChangeStamp())
    , m_storeState(context)
{
    // Constructors of sub-classes have not run yet: virtual calls made on the object from here,
    // metaObject() included, reach QKObject's versions.
    if (context)
        context->objectConstructed(this);
}

QKObject::~QKObject()
{
    // The sub-class parts are already destroyed here, so virtual calls no longer reach them. An
    // object that has left its context has nobody to tell.
    if (QKManagedObjectContext *context = m_storeState.context())
        context->objectDestroyed(this);
}

QKAccount *QKObject::account() const
{
    QKManagedObjectContext *context = m_storeState.context();
    return context ? context->account() : nullptr;
}

const QKEntityDescription *QKObject::entity() const
{
    // Falls back on the context while no entity is stored. The result is null when the object has
    // neither, which primitiveValue() and copy() test for.
    if (const QKEntityDescription *entity = m_storeState.entity())
        return entity;
    QKManagedObjectContext *context = m_storeState.context();
    return context ? context->resolveEntity(this) : nullptr;
}

bool QKObject::isUpdated() const
{
    // In any lifecycle state but Registered the answer is false, whatever the context has noted.
    QKManagedObjectContext *context = m_storeState.context();
    return context && m_storeState.lifecycle() == QKObjectStoreState::Lifecycle::Registered
        && context->hasUpdated(this);
}

QString QKObject::itemID() const
{
    return {};
}

// Drops the value, in keeping with the empty ID that itemID() gives here.
void QKObject::setItemID(const QString &) { }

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

void QKObject::awakeFromInsert() { }

// Runs after the notify signal of the key, for attributes and relationships alike. A sub-class
// that replaces it without calling this one loses the title signal on a change of the item ID.
void QKObject::valueDidChange(const QByteArray &key)
{
    // The base title is the item ID.
    if (key == "itemID")
        emit titleChanged();
}

// Reads through the entity's description and not through the Qt property, looking for an attribute
// first and a relationship second. An unknown key gives an invalid variant.
QVariant QKObject::primitiveValue(const char *key) const
{
    const QKEntityDescription *description = entity();
    if (!description)
        return {};
    if (const QKAttributeDescription *attribute = description->attribute(key))
        return attribute->value(this);
    if (const QKRelationshipDescription *relationship = description->relationship(key)) {
        // An unset to-one still gives a valid variant, which holds a null QObject pointer.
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
    QKManagedObjectContext *context = m_storeState.context();
    return context && context->wantsOldValueOf(this);
}

// Tells the context first, then emits the signal, then calls valueDidChange(), so a slot runs when
// the context already knows of the change. A detached object skips the context but still signals
// and gets a new stamp.
void QKObject::attributeDidChange(const char *key, const QVariant *oldValue)
{
    int signalIndex = -1;
    QKManagedObjectContext *context = m_storeState.context();
    if (context && m_storeState.lifecycle() != QKObjectStoreState::Lifecycle::Detached) {
        context->attributeChanged(this, key, oldValue);
        // Takes the stored entity without resolving one. If there is none, the index stays -1 and
        // emitNotify() finds the signal by name.
        if (const QKEntityDescription *entity = m_storeState.entity()) {
            if (const QKAttributeDescription *attribute = entity->attribute(key))
                signalIndex = attribute->notifySignalIndex();
        }
    }
    emitNotify(key, signalIndex);
    valueDidChange(QByteArray(key));
}

// Signals as attributeDidChange() does but leaves the context out, so the change is not reported
// to it.
void QKObject::storedAttributeDidChange(const QKAttributeDescription *attribute)
{
    emitNotify(attribute->name().constData(), attribute->notifySignalIndex());
    valueDidChange(attribute->name());
}

// Bypasses emitNotify(). When a to-one on a searchable path moves from one object to another,
// stampsOf() finds the stamp of the new target in place of the old one's; as stamps are unique,
// the comparison fails and the texts are read again.
void QKObject::storedRelationshipDidChange(const QKRelationshipDescription *relationship)
{
    // A relationship keeps the change stamp: the stamps of the objects it reaches speak for it.
    if (relationship->notifySignalIndex() >= 0)
        metaObject()->method(relationship->notifySignalIndex()).invoke(this, Qt::DirectConnection);
    valueDidChange(relationship->name());
}

// The stamp is renewed before the signal goes out, so a slot that searches at once already finds
// the cached texts out of date.
void QKObject::emitNotify(const char *key, int signalIndex)
{
    // Every change of a stored value passes here, the undo of one too.
    m_changeStamp = nextChangeStamp();
    // A negative index asks for a lookup by name. A key without a property, or a property without
    // a notify signal, ends here quietly, with the stamp already renewed.
    if (signalIndex < 0) {
        const int property = metaObject()->indexOfProperty(key);
        if (property < 0)
            return;
        signalIndex = metaObject()->property(property).notifySignalIndex();
        if (signalIndex < 0)
            return;
    }
    // Emitted within this call and without arguments, so a notify signal must not require a
    // parameter.
    metaObject()->method(signalIndex).invoke(this, Qt::DirectConnection);
}

void QKObject::setToOne(const char *key, QKObject *target)
{
    QKManagedObjectContext *context = m_storeState.context();
    if (!context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    // A wrong key changes nothing and is logged, here and in insertIntoToMany();
    // removeFromToMany() and moveInToMany() ignore it in silence.
    if (!relationship || relationship->isToMany()) {
        QK_LOG(QStringLiteral("%1 has no to-one relationship \"%2\"")
                   .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(key)));
        return;
    }
    context->setToOne(this, relationship, target);
}

void QKObject::insertIntoToMany(const char *key, QKObject *element, int index)
{
    QKManagedObjectContext *context = m_storeState.context();
    if (!context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany()) {
        QK_LOG(QStringLiteral("%1 has no to-many relationship \"%2\"")
                   .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(key)));
        return;
    }
    // The index goes to the context untested; copy() passes -1 as it adds children one after
    // another.
    context->insertIntoToMany(this, relationship, element, index);
}

void QKObject::removeFromToMany(const char *key, QKObject *element)
{
    QKManagedObjectContext *context = m_storeState.context();
    if (!context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany())
        return;
    context->removeFromToMany(this, relationship, element);
}

void QKObject::moveInToMany(const char *key, int from, int to)
{
    QKManagedObjectContext *context = m_storeState.context();
    if (!context)
        return; // detached: it left its context
    const QKEntityDescription *description = entity();
    const QKRelationshipDescription *relationship = description ? description->relationship(key) : nullptr;
    if (!relationship || !relationship->isToMany())
        return;
    // Neither position is tested against the length of the list here.
    context->moveInToMany(this, relationship, from, to);
}

// Owned objects are copied in depth, a to-one reference is shared with the original, and owner
// references and lists that do not own their elements are left out. The copy therefore has no
// owner until the caller attaches it. The flag has no effect here beyond being passed down.
QKObject *QKObject::copy(bool forDuplication) const
{
    const QKEntityDescription *description = entity();
    QKManagedObjectContext *context = m_storeState.context();
    if (!description || !context)
        return nullptr;
    // awakeFromInsert() is not called here, unlike in createFromDictionary(), so no starting
    // children made by it join the copied ones.
    QKObject *copy = description->newObject(context);
    for (const QKAttributeDescription *attribute : description->attributes())
        attribute->setPrimitiveValue(copy, attribute->value(this));
    for (const QKRelationshipDescription *relationship : description->relationships()) {
        if (relationship->isOwnerReference())
            continue;
        if (relationship->isToMany()) {
            if (!relationship->isOwning())
                continue;
            // The child's copy comes back without its owner; inserting it through the context sets
            // that side too.
            for (const QKObject *child : relationship->toMany().objects(this)) {
                if (QKObject *childCopy = child->copy(forDuplication))
                    copy->insertIntoToMany(relationship->name().constData(), childCopy, -1);
            }
        } else if (QKObject *target = relationship->toOne().target(this)) {
            copy->setToOne(
                relationship->name().constData(), relationship->isOwning() ? target->copy(forDuplication) : target);
        }
    }
    return copy;
}

QVariantMap QKObject::dictionaryRepresentation() const
{
    return dictionaryOf(this, true);
}

QKError QKObject::validateDictionary(
    const QKManagedObjectModel *model, const QString &entityName, const QVariantMap &dictionary)
{
    // The caller names the top-level entity; an "entity" key at the top of the dictionary is not
    // looked at. A missing model is reported as an unknown kind, like a wrong name.
    const QKEntityDescription *entity = model ? model->entity(entityName) : nullptr;
    if (!entity || entity->isAbstract())
        return QKError(QKManagedObjectContext::ErrorDomain, QKManagedObjectContext::InvalidDictionaryError,
            Localized("The item cannot be read."), Localized("Unknown kind of item \"%@\".", entityName));
    return ::validateDictionary(model, entity, dictionary, QString());
}

QKResult<QKObject *> QKObject::objectWithDictionary(
    QKManagedObjectContext *context, const QString &entityName, const QVariantMap &dictionary)
{
    // A null context becomes a null model, which validation refuses, so the line that uses the
    // context and the entity is reached only when both exist.
    if (QKError error = validateDictionary(context ? context->model() : nullptr, entityName, dictionary))
        return error;
    return createFromDictionary(context, context->model()->entity(entityName), dictionary);
}

// Leaves the replaced children alive and adds them to the caller's list. The caller has to delete
// them, and can do so for many items with a single deleteObjects().
QKResult<QKObject *> QKObject::objectWithDictionary(QKManagedObjectContext *context, const QString &entityName,
    const QVariantMap &dictionary, QList<QKObject *> &replacedChildren)
{
    if (QKError error = validateDictionary(context ? context->model() : nullptr, entityName, dictionary))
        return error;
    return createFromDictionary(context, context->model()->entity(entityName), dictionary, replacedChildren);
}

// The searchable paths of one entity, made once per search.
struct QKObject::SearchPlan
{
    std::vector<SearchablePath> paths;
    bool stamped = true; // every path is

    // The stamps of the object and of the objects its paths pass through, in path order.
    void stampsOf(const QKObject *object, QKSearchTextCache::Stamps &stamps) const
    {
        // With an object of stamp 7 and the paths "title" and "customer.name", a customer of stamp
        // 4 gives 7, 4 and no customer gives 7, 0. Renaming the customer renews its stamp, so the
        // list no longer equals the cached one. As no real stamp is 0, a path cut short cannot
        // pass for a complete one.
        stamps.clear();
        stamps.push_back(object->m_changeStamp);
        for (const SearchablePath &path : paths) {
            const QKObject *current = object;
            for (const QKRelationshipDescription *hop : path.hops) {
                current = hop->toOne().target(current);
                stamps.push_back(current ? current->m_changeStamp : 0);
                if (!current)
                    break;
            }
        }
    }
};

// One search: its words, and what it keeps from object to object.
struct QKObject::Search
{
    QStringList words;
    // A plan keeps its address when the hash grows, so the reference from planFor() stays valid.
    QHash<const QKEntityDescription *, std::shared_ptr<SearchPlan>> plans;
    // Reused from object to object.
    QStringList texts;
    std::vector<const QObject *> passed;
    QKSearchTextCache::Stamps stamps;

    bool matches(const QObject *object);
    SearchPlan &planFor(const QKEntityDescription *entity);
    void readTexts(const QKObject *object, SearchPlan &plan, QKSearchTextCache &cache);
};

namespace {

// Whether the property walk went through the stored relationships and read the stored text
// itself, so that the stamps speak for its value.
bool readStoredText(const QKObject *object, const SearchablePath &path, const std::vector<const QObject *> &passed,
    const QVariant &value)
{
    // A property getter may compute its text or return another object than the stored one, and the
    // stamps would not notice when such a result changes. Each hop is therefore compared with the
    // stored target, and a walk that recorded too few objects fails as well.
    const QKObject *current = object;
    for (size_t i = 0; i < path.hops.size(); ++i) {
        current = path.hops[i]->toOne().target(current);
        if (i >= passed.size() || passed[i] != current)
            return false;
        // Both walks ended on no object. The 0 recorded for it is replaced by a real stamp once a
        // target is set.
        if (!current)
            return true;
    }
    // Also guards the cast below, which reads the variant's storage as a QString.
    if (value.metaType() != QMetaType::fromType<QString>())
        return false;
    const QString &read = *static_cast<const QString *>(value.constData());
    // Kept in a variable because the reference below points into it.
    const QVariant storedValue = path.text->value(current);
    const QString &stored = *static_cast<const QString *>(storedValue.constData());
    // Compares the buffers and not the characters. Copies of a QString share their data, so the
    // same address and length show that the getter returned the stored string itself; an equal
    // text in another buffer counts as computed. Empty strings need not share an address, so for
    // them being empty and equally null is enough.
    return (read.constData() == stored.constData() && read.size() == stored.size())
        || (read.isEmpty() && stored.isEmpty() && read.isNull() == stored.isNull());
}

} // namespace

bool QKObject::Search::matches(const QObject *object)
{
    // Not qobject_cast: its meta-object lookup reads one more block of memory per object.
    const auto *entityObject = dynamic_cast<const QKObject *>(object);
    const QKEntityDescription *entity = entityObject ? entityObject->entity() : nullptr;
    // An object without an entity never matches, not even when there are no words.
    if (!entity)
        return false;
    if (words.isEmpty())
        return true;
    SearchPlan &plan = planFor(entity);
    // Made at the first search that reaches the object and kept with it, so a later search with
    // other words can reuse the texts.
    if (!entityObject->m_searchTextCache)
        entityObject->m_searchTextCache = std::make_unique<QKSearchTextCache>();
    QKSearchTextCache &cache = *entityObject->m_searchTextCache;

    bool fresh = false;
    // Empty stamps mean that the texts were never read or that the stamps could not vouch for
    // them. A trusted list holds at least the object's own stamp.
    if (plan.stamped && !cache.stamps().empty()) {
        plan.stampsOf(entityObject, stamps);
        fresh = stamps == cache.stamps();
    }
    if (!fresh)
        readTexts(entityObject, plan, cache);
    return cache.containsEveryWord(words);
}

QKObject::SearchPlan &QKObject::Search::planFor(const QKEntityDescription *entity)
{
    std::shared_ptr<SearchPlan> &plan = plans[entity];
    if (!plan) {
        plan = std::make_shared<SearchPlan>();
        for (const QString &keyPath : entity->searchableKeys()) {
            plan->paths.emplace_back(entity, keyPath);
            // One path without stamps spoils the whole plan, since the cache keeps the texts of
            // all paths under a single list of stamps.
            plan->stamped = plan->stamped && plan->paths.back().stamped;
        }
    }
    return *plan;
}

// Reads the object's texts into its cache, with the stamps they were read under when those
// speak for them.
void QKObject::Search::readTexts(const QKObject *object, SearchPlan &plan, QKSearchTextCache &cache)
{
    texts.clear();
    // Starts from what the plan promises and can only fall. Once a path fails the test, the
    // remaining ones are still read for their texts, but no longer checked.
    bool trusted = plan.stamped;
    for (SearchablePath &path : plan.paths) {
        passed.clear();
        const QVariant value = path.reader.value(object, trusted ? &passed : nullptr);
        trusted = trusted && readStoredText(object, path, passed, value);
        collectSearchTexts(value, texts);
    }
    cache.setTexts(texts);
    // Writes straight into the cache's own list. Clearing it instead makes the next matches() read
    // the texts again.
    if (trusted)
        plan.stampsOf(object, cache.stamps());
    else
        cache.stamps().clear();
}

QKPredicate QKObject::predicate(const QString &text, QKManagedObjectContext *)
{
    // Copies of the predicate share this search with its plans and buffers. Nothing locks them, so
    // the copies must not run on several threads at the same time.
    auto search = std::make_shared<Search>();
    // Every word must be found, in any order. When only spaces are left after folding, the list is
    // empty and matches() accepts any object with an entity.
    search->words = QKTextMatcher::folded(text).split(QChar(u' '), Qt::SkipEmptyParts);
    return [search](const QObject *object) { return search->matches(object); };
}
