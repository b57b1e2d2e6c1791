/*
 * Lists the custom fields from the preferences of the owner's account, each item carrying its
 * field object. The base class asks for a reload when the notification named here is posted.
 */
#include "ui/controls/popup_buttons/QKCustomFieldsPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"

#include <QAction>

QKCustomFieldsPopUpButton::QKCustomFieldsPopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{ }

QString QKCustomFieldsPopUpButton::reloadNotificationName() const
{
    return QKCustomFieldsDidChange;
}

void QKCustomFieldsPopUpButton::reloadItems()
{
    QKEntityPopUpButtonOwner *owner = this->owner();
    if (!owner)
        return;
    QList<QAction *> items;
    QKAccount *account = owner->account();
    if (FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr) {
        for (QKCustomField *field : preferences->customFields())
            items.append(newItem(field->fieldName(), QVariant::fromValue<QObject *>(field)));
    }
    // Reached with an empty list when the account or its preferences are missing as well as when
    // no field is defined. The disabled placeholder carries no object, so it stands for no field.
    if (items.isEmpty()) {
        QAction *placeholder = newItem(Localized("No Custom Fields Set Up"), QVariant());
        placeholder->setEnabled(false);
        items.append(placeholder);
    }
    setItems(items);
}
