/*
 * Opens an editor that is handed the button itself; callDelegateSelectingItem() has an empty body,
 * so no selected item reaches a delegate through it.
 */
#include "ui/controls/buttons/selectors/QKShippingTypesEditorButton.h"

#include "ui/controls/buttons/selectors/_QKShippingTypesEditorViewController.h"

QKShippingTypesEditorButton::QKShippingTypesEditorButton(QWidget *parent)
    : QKSelectorButton(parent)
{ }

QKViewController *QKShippingTypesEditorButton::createViewController()
{
    return new _QKShippingTypesEditorViewController(this);
}

void QKShippingTypesEditorButton::callDelegateSelectingItem(const QVariant &) { }
