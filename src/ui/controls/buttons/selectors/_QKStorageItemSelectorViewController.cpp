/*
 * Adapts the simple list popover to storage items by renaming and sizing its two columns and
 * replacing its search. Typed text is turned into a predicate by the storage item class, and a
 * filter on the array controller applies it to the item behind each list entry.
 */
#include "ui/controls/buttons/selectors/_QKStorageItemSelectorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/store/QKPredicate.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

QWidget *_QKStorageItemSelectorViewController::loadView()
{
    // The base has to run first, as it provides the table and model that are adjusted below.
    QWidget *view = _QKSimpleListSelectorViewController::loadView();
    // The base names its columns for generic entries; here they are a number and a text.
    if (QTableView *table = tableView()) {
        QAbstractItemModel *model = table->model();
        model->setHeaderData(0, Qt::Horizontal, Localized("Number"));
        model->setHeaderData(1, Qt::Horizontal, Localized("Text"));
        table->setColumnWidth(0, 80);
        table->setColumnWidth(1, 180);
        table->horizontalHeader()->setStretchLastSection(true);
    }
    return view;
}

void _QKStorageItemSelectorViewController::searchFieldTextChanged(QLineEdit *searchField)
{
    QKArrayController *controller = arrayController();
    if (!controller || !searchField)
        return;
    const QString text = searchField->text();
    if (text.isEmpty()) {
        // An empty predicate removes the filter, so clearing the field brings back the full list.
        controller->setFilterPredicate({});
        return;
    }
    QKSelectorButton *button = selectorButton();
    QKSelectorButtonOwner *owner = button ? button->owner() : nullptr;
    QKAccount *account = owner ? owner->account() : nullptr;
    // Built once per text change and captured by value, so the filter stays usable after this
    // method returns. A missing account only means that a null context is passed.
    const QKPredicate predicate = QKStorageItem::predicate(text, account ? account->managedObjectContext() : nullptr);
    controller->setFilterPredicate([predicate](const QObject *entry) {
        // Entries are wrappers, not storage items, so the button class unwraps them. The
        // const_cast is there because the QVariant must carry a plain QObject pointer.
        QKStorageItem *item
            = QKStorageItemSelectorButton::storageItemOfEntry(QVariant::fromValue(const_cast<QObject *>(entry)));
        // An entry without a storage item is hidden, and an empty predicate hides all entries
        // instead of being called.
        return item && predicate && predicate(item);
    });
}
