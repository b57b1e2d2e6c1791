/*
 * Creates the currency editor for the object the button currently holds.
 */
#include "ui/controls/buttons/selectors/QKCurrencyEditorButton.h"

#include "FimboCore/model/invoicing/QKObjectWithCurrency.h"
#include "ui/controls/buttons/selectors/_QKCurrencyEditorViewController.h"

QKCurrencyEditorButton::QKCurrencyEditorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKCurrencyEditorButton::createViewController()
{
    auto *owner = contentAs<QKObjectWithCurrency>();
    // The editor is built around the object whose currency it changes, so without one the caller
    // gets null.
    if (!owner)
        return nullptr;
    return new _QKCurrencyEditorViewController(owner, this);
}
