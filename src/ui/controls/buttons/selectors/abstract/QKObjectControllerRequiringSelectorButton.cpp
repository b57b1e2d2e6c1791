/*
 * Lets editor buttons reach the content of their object controller, while a chosen item is
 * deliberately passed on to no one.
 */
#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

#include "QKCoreUI/bindings/QKObjectController.h"

QKObjectControllerRequiringSelectorButton::QKObjectControllerRequiringSelectorButton(QWidget *parent)
    : QKSelectorButton(parent)
{ }

void QKObjectControllerRequiringSelectorButton::callDelegateSelectingItem(const QVariant &) { }

QObject *QKObjectControllerRequiringSelectorButton::contentObject() const
{
    // Null when no controller was set or it has been destroyed.
    return m_objectController ? m_objectController->content() : nullptr;
}
