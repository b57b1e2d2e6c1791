#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Edits the custom-field values of the entity in its object controller.
class QKCustomFieldsEditorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKCustomFieldsEditorButton(QWidget *parent = nullptr);

    QKViewController *createViewController() override;
};
