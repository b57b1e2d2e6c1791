/*
 * Lists the document types of the owner's account by abbreviation, keeping one item per
 * abbreviation.
 */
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
    FimboCore::QKPreferences *preferences = accountPreferences();
    if (!preferences)
        return;
    QList<QAction *> items;
    // A repeated abbreviation removes the earlier item and appends the new one: types A, B, A
    // leave B first, then the third type.
    for (QKDocumentType *type : preferences->documentTypes())
        addUniqueItem(items, type->abbreviation(), QVariant::fromValue<QObject *>(type));
    setItems(items);
}
