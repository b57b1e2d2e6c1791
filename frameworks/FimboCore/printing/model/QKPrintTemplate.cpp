/*
 * Keeps a template's ordered elements and rebuilds them from a dictionary. Loading sets name and
 * type, deletes the present elements, then takes each entry through class lookup, a check of its
 * single values and creation before addElement appends it, gathering faults on the way. List edits
 * name the relationship by a string that must match describeEntity. Built-in layouts come from one
 * registered function, which has to be in place before the first request, because
 * QKPrintPreferences caches whatever template it gets, even an empty one.
 */
#include "FimboCore/printing/model/QKPrintTemplate.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "QKCore/Localized.h"
#include "QKCore/QKSoftAssert.h"

const QString QKPrintTemplate::ErrorDomain = QStringLiteral("QKPrintTemplateErrorDomain");

namespace {

const QString elementsKey = QStringLiteral("elements");
// The key under which QKObject's dictionaries name a sub-entity: an element's class.
const QString classKey = QStringLiteral("entity");

// Returns a reference to the one stored pointer: registration assigns through it and the
// dictionary lookup reads it. It is null until a provider is registered.
QKPrintTemplate::DefaultTemplateProvider &defaultTemplateProvider()
{
    static QKPrintTemplate::DefaultTemplateProvider provider = nullptr;
    return provider;
}

QKError problem(QKPrintTemplate::ErrorCode code, const QString &path, const QString &reason)
{
    return QKError(QKPrintTemplate::ErrorDomain, code, Localized("A part of the template cannot be read."),
        QStringLiteral("%1: %2").arg(path, reason));
}

// Wraps an error from a deeper check: its failure reason, or its description when it has none,
// follows the path in the text, and the error itself is passed along as the cause.
QKError problem(QKPrintTemplate::ErrorCode code, const QString &path, const QKError &reason)
{
    return QKError(QKPrintTemplate::ErrorDomain, code, Localized("A part of the template cannot be read."),
        QStringLiteral("%1: %2").arg(path,
            reason.localizedFailureReason().isEmpty() ? reason.localizedDescription()
                                                      : reason.localizedFailureReason()),
        reason);
}

// The element's dictionary without what cannot be read, each fault reported: a key is kept
// when the element's own check accepts it alone (every element value has a default, so no key
// is required and each is checked by itself).
QVariantMap readableElementDictionary(const QKManagedObjectModel *model, const QKEntityDescription *entity,
    const QVariantMap &dictionary, const QString &path, QList<QKError> &problems)
{
    QVariantMap readable;
    // A QVariantMap iterates in key order, so the faults of one element are reported
    // alphabetically by key.
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it.key() == classKey)
            continue;
        // Unknown keys are caught here, so they get a message of their own and do not reach the
        // check of the value.
        if (!entity->attribute(it.key().toLatin1()) && !entity->relationship(it.key().toLatin1())) {
            problems.append(problem(QKPrintTemplate::InvalidValueError, path + u'.' + it.key(),
                Localized("This kind of element has no such value.")));
            continue;
        }
        // Checking a map of one key ties a failure to that key. With a bad "width" and a good
        // "height", only "width" is dropped.
        const QVariantMap single {{it.key(), it.value()}};
        if (QKError error = QKObject::validateDictionary(model, entity->name(), single)) {
            problems.append(problem(QKPrintTemplate::InvalidValueError, path + u'.' + it.key(), error));
            continue;
        }
        readable.insert(it.key(), it.value());
    }
    return readable;
}

} // namespace

QKPrintTemplate::QKPrintTemplate(QKManagedObjectContext *context)
    : QKObject(context)
    , m_itemID(QStringLiteral(""))
    , m_name(QStringLiteral(""))
{ }

QKPrintTemplate::QKPrintTemplate(QKAccount *account)
    : QKPrintTemplate(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKPrintTemplate::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("itemID", &QKPrintTemplate::m_itemID).setDefaultValue(QStringLiteral(""));
    entity.attribute("name", &QKPrintTemplate::m_name).setDefaultValue(QStringLiteral(""));
    // A new template type must be added to this list, and a number above 106 also needs the upper
    // limit in loadFromDictionary raised, or dictionaries with it are refused.
    entity.attribute("templateType", &QKPrintTemplate::m_templateType)
        .setDefaultValue(0)
        .setAllowedValues({0, 1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 106});
    entity.attribute("isDefault", &QKPrintTemplate::m_isDefault).setDefaultValue(false);
    entity.toMany("elements", &QKPrintTemplate::m_elements)
        .setInverse("printTemplate")
        .setDeleteRule(QKDeleteRule::Cascade);
    // The other end of the "templates" list in QKPrintPreferences; each side names the other as
    // its inverse.
    entity.toOne("printPreferences", &QKPrintTemplate::m_printPreferences).setInverse("templates");
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("itemID")});
}

QString QKPrintTemplate::subtitle() const
{
    return QKPrintTemplateTypeLocalizedName(templateType());
}

QKObject *QKPrintTemplate::copy(bool forDuplication) const
{
    auto *duplicate = static_cast<QKPrintTemplate *>(QKObject::copy(forDuplication));
    // Only a duplicate is unmarked; a plain copy keeps the flag as the base class left it.
    if (duplicate && forDuplication)
        duplicate->setIsDefault(false);
    return duplicate;
}

QKPrintTemplateType QKPrintTemplate::templateType() const
{
    return QKPrintTemplateTypeFromRawValue(m_templateType).value_or(QKPrintTemplateType::Invoice);
}

void QKPrintTemplate::setTemplateTypeNumber(int number)
{
    if (const std::optional<QKPrintTemplateType> type = QKPrintTemplateTypeFromRawValue(number))
        setTemplateType(*type);
}

void QKPrintTemplate::addElement(QKPrintElement *element, int index)
{
    // The inverse says whether it is in the list already, without a walk through the list.
    if (!element || element->printTemplate() == this)
        return;
    // An index outside the list means the end: with three elements, -1 and 7 both become 3, which
    // appends.
    if (index < 0 || index > m_elements.size())
        index = int(m_elements.size());
    insertIntoToMany("elements", element, index);
}

void QKPrintTemplate::removeElement(QKPrintElement *element)
{
    if (!element || !m_elements.contains(element))
        return;
    removeFromToMany("elements", element);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(element));
}

void QKPrintTemplate::removeAllElements()
{
    if (m_elements.isEmpty())
        return;
    // In one delete: one each would look through every element for references to it.
    const QList<QKObject *> elements(m_elements.cbegin(), m_elements.cend());
    // Unlike removeElement, this makes no separate call to take the elements out of the list; that
    // is left to the delete.
    QK_SOFT_CHECK(managedObjectContext()->deleteObjects(elements));
}

void QKPrintTemplate::moveElement(QKPrintElement *element, int index)
{
    const int from = int(m_elements.indexOf(element));
    if (from < 0)
        return;
    // Clamped to the ends of the list: with four elements, 9 becomes 3 and -1 becomes 0, so here
    // -1 means the back and not the front as in addElement. The element was found, so the list is
    // not empty and the upper bound is at least 0.
    const int to = qBound(0, index, int(m_elements.size()) - 1);
    if (from != to)
        moveInToMany("elements", from, to);
}

QList<QKFont *> QKPrintTemplate::fonts() const
{
    QList<QKFont *> result;
    for (const QKPrintElement *element : m_elements)
        result.append(element->fonts());
    return result;
}

QList<QKError> QKPrintTemplate::loadFromDictionary(const QVariantMap &dictionary)
{
    QList<QKError> problems;
    QKManagedObjectContext *context = managedObjectContext();
    // The model and the new elements come from the context, so without one the template is left
    // untouched.
    if (!context)
        return problems;
    const QKManagedObjectModel *model = context->model();

    const QVariant name = dictionary.value(QStringLiteral("name"));
    // The stored type is compared because QVariant would turn a number such as 12 into the text
    // "12" without complaint. A missing name leaves the present one.
    if (name.metaType().id() == QMetaType::QString)
        setName(name.toString());
    else if (name.isValid())
        problems.append(problem(InvalidValueError, QStringLiteral("name"), Localized("The value is not a text.")));
    const QVariant type = dictionary.value(QStringLiteral("templateType"));
    if (type.isValid()) {
        const int id = type.metaType().id();
        // Booleans and floating-point numbers are refused, although QVariant could convert them to
        // an integer.
        const bool isInteger = id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
            || id == QMetaType::ULongLong || id == QMetaType::Short || id == QMetaType::UShort;
        // The range is checked in 64 bits before toInt narrows the value: 4294967297 would
        // otherwise arrive as 1 and pass for a type. Numbers in the gaps below 106 are left to the
        // enum conversion.
        if (isInteger && type.toLongLong() >= 0 && type.toLongLong() <= 106
            && QKPrintTemplateTypeFromRawValue(type.toInt()))
            setTemplateTypeNumber(type.toInt());
        else
            problems.append(problem(
                InvalidValueError, QStringLiteral("templateType"), Localized("The value is not a template type.")));
    }

    // Happens before the list is looked at, so a dictionary with no "elements", or with something
    // else under that key, leaves the template empty.
    removeAllElements();
    const QVariant elements = dictionary.value(elementsKey);
    if (!elements.isValid())
        return problems;
    if (elements.metaType().id() != QMetaType::QVariantList) {
        problems.append(problem(InvalidValueError, elementsKey, Localized("The value is not a list.")));
        return problems;
    }
    const QVariantList list = elements.toList();
    // The elements' default fonts, replaced by those of the dictionary, go in one delete at the
    // end, which keeps loading linear in the number of elements.
    QList<QKObject *> replaced;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The path counts entries of the dictionary, not elements of the template. If entry 1 of
        // three is skipped, a fault in the last is still reported under elements[2], though that
        // element lands at index 1.
        const QString path = QStringLiteral("elements[%1]").arg(i);
        if (list.at(i).metaType().id() != QMetaType::QVariantMap) {
            problems.append(problem(InvalidElementError, path, Localized("The element is not a dictionary.")));
            continue;
        }
        const QVariantMap elementDictionary = list.at(i).toMap();
        const QString className = elementDictionary.value(classKey).toString();
        const QKPrintElementClass *elementClass = QKPrintElement::elementClassNamed(className);
        // The name must be a known element class before the model is asked, so an entity of
        // another kind is refused; the cast to QKPrintElement below depends on this.
        const QKEntityDescription *entity = elementClass ? model->entity(className) : nullptr;
        if (!entity) {
            problems.append(
                problem(UnknownElementClassError, path, Localized("Unknown kind of element \"%@\".", className)));
            continue;
        }
        const QVariantMap readable = readableElementDictionary(model, entity, elementDictionary, path, problems);
        // Only the values that passed are handed over. The objects this creation replaces are
        // collected in the list and must stay alive until the delete after the loop.
        QKResult<QKObject *> element = QKObject::objectWithDictionary(context, className, readable, replaced);
        if (!element) {
            problems.append(problem(InvalidElementError, path, element.error()));
            continue;
        }
        addElement(static_cast<QKPrintElement *>(element.value()));
    }
    QK_SOFT_CHECK(context->deleteObjects(replaced));
    return problems;
}

QVariantMap QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
    QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paperSize)
{
    // No provider and an empty answer from it lead to the same fallback, whose values have the
    // kinds that loadFromDictionary accepts.
    if (DefaultTemplateProvider provider = defaultTemplateProvider()) {
        const QVariantMap dictionary = provider(type, style, paperSize);
        if (!dictionary.isEmpty())
            return dictionary;
    }
    // No layout registered for this combination yet: a template with no elements, so the
    // built-in template is empty rather than made up.
    return QVariantMap {
        {QStringLiteral("name"), QKBuiltInTemplateStyleLocalizedName(style)},
        {QStringLiteral("templateType"), int(type)},
        {elementsKey, QVariantList()},
    };
}

void QKPrintTemplate::registerDefaultTemplateProvider(DefaultTemplateProvider provider)
{
    defaultTemplateProvider() = provider;
}

void QKPrintTemplate::valueDidChange(const QByteArray &key)
{
    // Title and subtitle are derived from the name and the type, so their change signals have to
    // be sent here.
    if (key == "name")
        emit titleChanged();
    else if (key == "templateType")
        emit subtitleChanged();
}
