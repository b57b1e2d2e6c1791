#include "ui/controls/popup_buttons/QKDocumentTypePopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKPreferences.h"

#include <QAction>

QKDocumentTypePopUpButton::QKDocumentTypePopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{ }

QString QKDocumentTypePopUpButton::reloadNotificationName() const
{
    return QKDocumentTypesDidChange;
}

void QKDocumentTypePopUpButton::reloadItems()
{
    QKEntityPopUpButtonOwner *owner = this->owner();
    QKAccount *account = owner ? owner->account() : nullptr;
    FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    if (!preferences)
        return;
    QList<QAction *> items;
    for (QKDocumentType *type : preferences->documentTypes())
        addUniqueItem(items, type->abbreviation(), QVariant::fromValue<QObject *>(type));
    setItems(items);
}
