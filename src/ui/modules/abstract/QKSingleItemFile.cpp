/*
 * Turns property list bytes into a checked dictionary, then into an entity of an open account, and
 * writes an entity back as an XML property list. The checks in read run in order: size, syntax, a
 * dictionary at the root, the entity's own validation, a non-blank identifier. readEntity makes
 * the entity only from a dictionary that passed them all.
 */
#include "ui/modules/abstract/QKSingleItemFile.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/Localized.h"
#include "QKCore/QKPropertyList.h"

namespace {

QKError itemFileError(QKSingleItemFile::ErrorCode code, const QString &reason, const QKError &underlying = {})
{
    return QKError(
        QKSingleItemFile::errorDomain(), code, Localized("Fimbo cannot open this file."), reason, underlying);
}

} // namespace

QKResult<QVariantMap> QKSingleItemFile::read(
    const QByteArray &bytes, const QKManagedObjectModel *model, const QString &entityName)
{
    // Checked before parsing, so an oversized file costs no parse. Exactly 16777216 bytes still
    // pass; one more is refused.
    if (bytes.size() > MaximumSize)
        return itemFileError(NotAnItemFile, Localized("The file is too large."));
    const QKResult<QVariant> root = QKPropertyList::read(bytes);
    if (!root)
        return itemFileError(NotAnItemFile, root.error().localizedDescription(), root.error());
    if (root.value().typeId() != QMetaType::QVariantMap)
        return itemFileError(NotAnItemFile, Localized("The file does not hold an item."));
    const QVariantMap dictionary = root.value().toMap();
    if (QKError error = QKObject::validateDictionary(model, entityName, dictionary)) {
        // The failure reason is the more precise text, but it may be empty; the description then
        // takes its place.
        const QString reason
            = error.localizedFailureReason().isEmpty() ? error.localizedDescription() : error.localizedFailureReason();
        return itemFileError(InvalidItem, reason, error);
    }
    // A list item is found and shown by its identifier, so it cannot be blank; the list's own
    // identifier check refuses the same.
    const QKEntityDescription *entity = model->entity(entityName);
    // Only entities with an itemID attribute are held to this. A missing key passes here, as its
    // value is invalid; a value of spaces only is refused.
    if (entity->attribute("itemID")) {
        const QVariant itemID = dictionary.value(QStringLiteral("itemID"));
        if (itemID.isValid() && itemID.toString().trimmed().isEmpty())
            return itemFileError(InvalidItem, QStringLiteral("itemID: %1").arg(Localized("The number is empty.")));
    }
    return dictionary;
}

QKResult<QKObject *> QKSingleItemFile::readEntity(
    const QByteArray &bytes, QKAccount *account, const QString &entityName)
{
    QKManagedObjectContext *context = account ? account->managedObjectContext() : nullptr;
    if (!context)
        return itemFileError(InvalidItem, Localized("The account is not open."));
    QKResult<QVariantMap> dictionary = read(bytes, context->model(), entityName);
    // The error already carries this class's domain and code, so it goes on unwrapped.
    if (!dictionary)
        return dictionary.error();
    QKResult<QKObject *> entity = account->objectWithDictionary(entityName, dictionary.value());
    if (!entity)
        return itemFileError(InvalidItem, entity.error().localizedFailureReason(), entity.error());
    return entity.value();
}

QKResult<QByteArray> QKSingleItemFile::write(const QKObject *entity)
{
    return QKPropertyList::write(entity->dictionaryRepresentation(), QKPropertyList::Format::XML);
}
