#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Opens the editor of the advance bills of the invoice in its object controller; without an
// invoice there, it opens nothing.
class QKAdvanceBillsEditorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKAdvanceBillsEditorButton(QWidget *parent = nullptr);

    QKViewController *createViewController() override;
};
