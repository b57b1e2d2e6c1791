/*
 * Offers the storage items of the owner's account as a list and turns a pick into a stock
 * withdrawal for a document. didSelectItem drives it: it resolves the entry to its item, asks for
 * a count, and only when takeOutOfStorage accepts does the delegate receive item and count and the
 * popover close. For goods the stock is lowered and the change recorded before the delegate hears
 * of the pick, so the delegate must not subtract again. A refused count leaves the stock as it
 * was.
 */
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/controls/buttons/selectors/_QKStorageItemSelectorViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

#include <optional>

QKStorageItemSelectorButton::QKStorageItemSelectorButton(QWidget *parent)
    : QKSimpleListSelectorButton(parent)
{ }

// The base class holds the delegate, and one that lacks the storage methods comes back as null
// here, so callers check the result. A dynamic_cast is needed because QKSelectorButtonDelegate is
// a virtual base, from which static_cast cannot go down.
QKStorageItemSelectorButtonDelegate *QKStorageItemSelectorButton::storageItemSelectorDelegate() const
{
    return dynamic_cast<QKStorageItemSelectorButtonDelegate *>(delegate());
}

void QKStorageItemSelectorButton::setStorageItemSelectorDelegate(QKStorageItemSelectorButtonDelegate *delegate)
{
    setDelegate(delegate);
}

QList<QObject *> QKStorageItemSelectorButton::items()
{
    QKAccount *account = ownerAccount();
    QKStorage *storage = account ? account->storage() : nullptr;
    QList<QObject *> entries;
    if (!storage)
        return entries;
    for (QKStorageItem *item : storage->items())
        entries.append(new QKSelectorButtonItem(QVariant::fromValue<QObject *>(item), item->text(), item->title()));
    return entries;
}

QKViewController *QKStorageItemSelectorButton::createViewController()
{
    return new _QKStorageItemSelectorViewController(
        items(), this, QStringLiteral("_QKStorageItemSelectorViewController"));
}

QKStorageItem *QKStorageItemSelectorButton::storageItemOfEntry(const QVariant &entry)
{
    // A value that holds no QObject gives null here, and qobject_cast passes null through, so a
    // foreign value ends at the last return.
    auto *object = entry.value<QObject *>();
    if (auto *item = qobject_cast<QKStorageItem *>(object))
        return item;
    if (auto *listEntry = qobject_cast<QKSelectorButtonItem *>(object))
        return listEntry->representedObjectAs<QKStorageItem>();
    return nullptr;
}

void QKStorageItemSelectorButton::didSelectItem(const QVariant &entry)
{
    QKStorageItem *item = storageItemOfEntry(entry);
    if (!item)
        return;
    QPointer<QKStorageItem> guard(item);

    QKAlert alert;
    alert.setMessageText(Localized("How many items would you like to add?"));
    alert.setInformativeText(Localized("This number of items will be subtracted from storage."));
    alert.addOKButton();
    alert.addCancelButton();
    const std::optional<QString> text = alert.runModal(QStringLiteral("1"), false);
    // The account may have closed while the alert ran.
    if (!text || !guard)
        return;

    const QKDecimal count = countFromText(*text);
    if (!takeOutOfStorage(item, count)) {
        showRejection(item);
        return;
    }
    if (QKStorageItemSelectorButtonDelegate *target = storageItemSelectorDelegate())
        target->storageItemSelectorButton(this, item, count);
    callDelegateSelectingItem(entry);
    if (_popover)
        _popover->close();
}

QKDecimal QKStorageItemSelectorButton::countFromText(const QString &text, const QLocale &locale)
{
    // The unit is letters (and an abbreviation's dots) after the number; the number itself is
    // read as strictly as every number the user types.
    static const QRegularExpression withUnit(QStringLiteral("^\\s*(.*?)\\s*(?:\\p{L}[\\p{L}.]*)?\\s*$"));
    // The lazy group stops as soon as the rest fits spaces and a unit: "1,5 kg" captures "1,5",
    // while "kg" alone captures nothing and gives NaN. In "3 m2" the end is not made of letters,
    // so the whole text goes to the number parser.
    const QRegularExpressionMatch match = withUnit.match(text);
    const QString number = match.hasMatch() ? match.captured(1) : QString();
    if (number.isEmpty())
        return QKDecimal::notANumber();
    return QKDecimal::fromLocaleString(number, locale);
}

bool QKStorageItemSelectorButton::takeOutOfStorage(QKStorageItem *item, const QKDecimal &count)
{
    // Less than one piece (0.5, nothing readable) is no pick; a negative one would put goods
    // into stock from a sales document.
    if (count.isNaN() || count < QKDecimal::one())
        return false;
    // Items that are not goods have no stock to count down, so the pick succeeds with nothing
    // changed or recorded.
    if (!item->isGoods())
        return true;
    // The whole stock may go: of 5 pieces a count of 5 passes and leaves 0, while 6 is refused
    // before anything is changed.
    if (count > item->numberOfItems())
        return false;
    item->setNumberOfItems(item->numberOfItems() - count);
    // Without a delegate the change is still recorded, with an empty reference and no related
    // object.
    QKStorageItemSelectorButtonDelegate *target = storageItemSelectorDelegate();
    const QString reference
        = target ? target->referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(this) : QString();
    QKObject *relatedObject
        = target ? target->relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(this) : nullptr;
    item->addChange(Localized("Moving %@ items to %@.", count.toString(), reference), relatedObject);
    return true;
}

void QKStorageItemSelectorButton::showRejection(QKStorageItem *item)
{
    QApplication::beep();
    QKAlert alert;
    alert.setMessageText(Localized("There aren't that many items of %@!", item->text()));
    alert.setInformativeText(Localized("This item will not be added."));
    alert.addOKButton();
    alert.runModal();
}
