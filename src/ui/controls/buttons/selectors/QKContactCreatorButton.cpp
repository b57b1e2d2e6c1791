/*
 * Opens the form for a new contact and asks the user before the popover may close.
 */
#include "ui/controls/buttons/selectors/QKContactCreatorButton.h"

#include "FimboCore/model/invoicing/QKEntityWithContact.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/controls/buttons/selectors/_QKContactCreatorViewController.h"

#include <QPointer>
#include <QPushButton>

QKContactCreatorButton::QKContactCreatorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKContactCreatorButton::createViewController()
{
    auto *entity = contentAs<QKEntityWithContact>();
    // An entity that belongs to no account opens nothing either.
    if (!entity || !entity->account())
        return nullptr;
    return new _QKContactCreatorViewController(entity, this);
}

bool QKContactCreatorButton::popoverShouldClose(QKPopover *)
{
    // The question is on screen already: a second request to close waits for its answer.
    if (_showingClosingAlert)
        return false;
    // Set before the alert runs, because the modal loop goes on handling events and another
    // request to close can arrive meanwhile.
    _showingClosingAlert = true;
    QKAlert alert;
    alert.setMessageText(Localized("You are about to discard all changes you've made to this contact."));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Discard")));
    // The button may be deleted while the alert is up; the QPointer then turns null, and no member
    // may be touched any more.
    const QPointer<QKContactCreatorButton> self(this);
    const int response = alert.runModal();
    if (!self)
        return false;
    _showingClosingAlert = false;
    // Discard was added second, so only its code lets the popover close; swapping the buttons
    // would reverse the answer.
    return response == QKAlert::SecondButtonReturn;
}
