/*
 * Lists the shipping types held by the preferences of the owner's account, each item carrying its
 * QKShipping. The base class takes from here the items, the name of the notification that calls
 * for a reload and the object to select.
 */
#include "ui/controls/popup_buttons/QKShippingTypePopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"

#include <QAction>

QKShippingTypePopUpButton::QKShippingTypePopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{ }

QString QKShippingTypePopUpButton::reloadNotificationName() const
{
    return QKShippingTypesDidChange;
}

void QKShippingTypePopUpButton::reloadItems()
{
    FimboCore::QKPreferences *preferences = accountPreferences();
    // Leaves before setItems, so without preferences this method puts nothing in the menu.
    if (!preferences)
        return;
    QList<QAction *> items;
    for (QKShipping *shipping : preferences->shippingTypes())
        addUniqueItem(items, shipping->name(), QVariant::fromValue<QObject *>(shipping));
    setItems(items);
}

QKObject *QKShippingTypePopUpButton::selectedItemRepresentedObject() const
{
    FimboCore::QKPreferences *preferences = accountPreferences();
    return preferences ? preferences->defaultShipping() : nullptr;
}
