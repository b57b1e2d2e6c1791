/*
 * Supplies list popovers with their content. createViewController wraps the subclass's items in a
 * list controller and lets the subclass adjust it, while two helpers produce items: one from a
 * property list in the application's resources, the other from the account's expense or income
 * subtypes. Both helpers return an empty list when their source is missing, and both create items
 * without a parent, so whoever receives the list must take care of their lifetime.
 */
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKExpenseTypeEnum.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKIncomeTypeEnum.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPropertyList.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"

QKSimpleListSelectorButton::QKSimpleListSelectorButton(QWidget *parent)
    : QKSelectorButton(parent)
{ }

void QKSimpleListSelectorButton::customizeViewController(_QKSimpleListSelectorViewController *) { }

QKViewController *QKSimpleListSelectorButton::createViewController()
{
    // items() is called for each new controller, so reopening the popover lists the data as it is
    // then.
    auto *controller
        = new _QKSimpleListSelectorViewController(items(), this, QStringLiteral("_QKSimpleListSelectorViewController"));
    // Runs before the controller is handed to the popover, so a subclass's changes are in place
    // when it is shown.
    customizeViewController(controller);
    return controller;
}

QList<QObject *> QKSimpleListSelectorButton::itemsFromResourceList(const QString &name)
{
    const QString path = QStringLiteral(":/lists/%1.plist").arg(name);
    QKResult<QVariant> list = QKPropertyList::readFile(path);
    if (!list) {
        QK_LOG(QStringLiteral("List %1 cannot be read: %2").arg(path, list.error().localizedDescription()));
        return {};
    }
    // A file can be read successfully and still hold a dictionary or a single value at its top
    // level, which has no entries to walk.
    if (list.value().typeId() != QMetaType::QVariantList) {
        QK_LOG(QStringLiteral("List %1 is not an array").arg(path));
        return {};
    }
    QList<QObject *> items;
    for (const QVariant &element : list.value().toList()) {
        const QVariantMap entry = element.toMap();
        const QVariant value = entry.value(QStringLiteral("value"));
        const QVariant title = entry.value(QStringLiteral("title"));
        // The types must be strings already: a value stored as the number 5 is rejected, not
        // converted. An element that is no dictionary becomes an empty map and fails here too.
        // Only the bad entry is skipped, the rest of the list is kept.
        if (value.typeId() != QMetaType::QString || title.typeId() != QMetaType::QString) {
            QK_LOG(QStringLiteral("List %1 has an entry without value or title").arg(path));
            continue;
        }
        items.append(new QKSelectorButtonItem(QVariant(), value.toString(), title.toString()));
    }
    return items;
}

QList<QObject *> QKSimpleListSelectorButton::subtypeItems(QKAccount *account, bool expense)
{
    FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    if (!preferences)
        return {};
    // Collected in the order of the enum's values, which thus sets the order of the groups;
    // expense and income types share the code below through their common base.
    QList<QKCashflowType *> types;
    if (expense) {
        for (QKExpenseTypeEnum::Value value : QKExpenseTypeEnum::allValues())
            types.append(preferences->expenseTypeForEnum(value));
    } else {
        for (QKIncomeTypeEnum::Value value : QKIncomeTypeEnum::allValues())
            types.append(preferences->incomeTypeForEnum(value));
    }
    QList<QObject *> items;
    for (QKCashflowType *type : std::as_const(types)) {
        // The preferences may have no type for an enum value; such a gap is passed over.
        if (!type)
            continue;
        // The subtype gives payload and value, its type the title: a type "Travel" with subtypes
        // "Train" and "Taxi" yields two items, both titled "Travel", with the values "Train" and
        // "Taxi". A type without subtypes yields none.
        for (QKCashflowSubtype *subtype : type->subtypes())
            items.append(
                new QKSelectorButtonItem(QVariant::fromValue<QObject *>(subtype), subtype->name(), type->title()));
    }
    return items;
}

QKAccount *QKSimpleListSelectorButton::ownerAccount() const
{
    // owner() already returns null for a destroyed QObject owner, so one test covers both an unset
    // and a vanished owner.
    QKSelectorButtonOwner *owner = this->owner();
    return owner ? owner->account() : nullptr;
}
