#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Opens the editor of the cancellation data of the invoice in its object controller; without an
// invoice there, it opens nothing.
class QKCancelationEditorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKCancelationEditorButton(QWidget *parent = nullptr);

    QKViewController *createViewController() override;
};
