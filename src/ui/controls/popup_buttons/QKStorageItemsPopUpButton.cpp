/*
 * Lists the storage items of the owner's account, each menu item carrying its QKStorageItem.
 */
#include "ui/controls/popup_buttons/QKStorageItemsPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"

#include <QAction>

QKStorageItemsPopUpButton::QKStorageItemsPopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{ }

void QKStorageItemsPopUpButton::reloadItems()
{
    QKAccount *account = this->account();
    QKStorage *storage = account ? account->storage() : nullptr;
    // Covers both a missing account and an account without storage; setItems is then not called.
    if (!storage)
        return;
    QList<QAction *> items;
    // Number "12" and text "Paper" give the title "12 - Paper".
    for (QKStorageItem *item : storage->items())
        addUniqueItem(
            items, item->itemID() + QStringLiteral(" - ") + item->text(), QVariant::fromValue<QObject *>(item));
    setItems(items);
}
