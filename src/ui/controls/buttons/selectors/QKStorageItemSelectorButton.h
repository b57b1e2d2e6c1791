#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

#include <QLocale>

#include <QString>

class QKDecimal;
class QKObject;
class QKStorageItem;
class QKStorageItemSelectorButton;

// What a document module answers when one of its storage items is taken out of storage.
class QKStorageItemSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    // The document the pieces go to, recorded with the stock change.
    virtual QKObject *relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button)
        = 0;
    // A short name of that document ("Invoice 00012/2024") for the change's text.
    virtual QString referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button)
        = 0;
    // Adds a line for the item and count to the document.
    virtual void storageItemSelectorButton(
        QKStorageItemSelectorButton *button, QKStorageItem *didSelectStorageItem, const QKDecimal &count)
        = 0;
};

// Picks a storage item of the owner's account for a document line: asks how many pieces,
// refuses more than a goods item has in stock, takes them out of stock with a recorded change
// and hands item and count to the delegate.
class QKStorageItemSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKStorageItemSelectorButton(QWidget *parent = nullptr);

    QKStorageItemSelectorButtonDelegate *storageItemSelectorDelegate() const;
    void setStorageItemSelectorDelegate(QKStorageItemSelectorButtonDelegate *delegate);

    // The picker tells its delegate itself, with the count.
    void callDelegateSelectingItem(const QVariant &) override { }
    QKViewController *createViewController() override;
    // Takes a storage item, or a list entry carrying one; anything else changes nothing.
    void didSelectItem(const QVariant &item) override;
    // One entry per storage item of the owner's account, in the storage's order: the item's
    // number as title, its text as value.
    QList<QObject *> items() override;

    // The storage item a list entry stands for (or the value itself when it is one), or null.
    static QKStorageItem *storageItemOfEntry(const QVariant &entry);
    // The count typed in the count alert: a number in the user's locale, which may be followed
    // by its unit ("3 ks", "1,5 kg"); NaN for anything else.
    static QKDecimal countFromText(const QString &text, const QLocale &locale = QLocale());

private:
    // The pick of `count` pieces of `item`: refused (false) when the count is not a whole
    // piece or more, or a goods item has fewer in stock.
    bool takeOutOfStorage(QKStorageItem *item, const QKDecimal &count);
    static void showRejection(QKStorageItem *item);
};
