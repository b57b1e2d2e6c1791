#pragma once

#include "ui/controls/popup_buttons/QKRawValuePopUpButton.h"

// The styles of the built-in templates, each with its preview image.
class QKBuiltInTemplateStylesPopUpButton : public QKRawValuePopUpButton
{
    Q_OBJECT

public:
    explicit QKBuiltInTemplateStylesPopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
};
