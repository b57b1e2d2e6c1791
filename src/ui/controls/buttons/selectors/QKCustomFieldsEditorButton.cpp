/*
 * Creates the custom fields editor for the entity the button currently holds.
 */
#include "ui/controls/buttons/selectors/QKCustomFieldsEditorButton.h"

#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "ui/controls/buttons/selectors/_QKCustomFieldsEditorViewController.h"

QKCustomFieldsEditorButton::QKCustomFieldsEditorButton(QWidget *parent)
    : QKObjectControllerRequiringSelectorButton(parent)
{ }

QKViewController *QKCustomFieldsEditorButton::createViewController()
{
    auto *owner = contentAs<QKEntityWithCustomFieldValues>();
    // Content that is missing or carries no custom field values gives null, and so no editor.
    if (!owner)
        return nullptr;
    return new _QKCustomFieldsEditorViewController(owner, this);
}
