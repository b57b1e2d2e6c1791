#pragma once

#include "ui/controls/popup_buttons/QKRawValuePopUpButton.h"

// The paper sizes an account prints on, "A4" and "US Letter" (fixed names, not translated).
class QKPaperSizesPopUpButton : public QKRawValuePopUpButton
{
    Q_OBJECT

public:
    explicit QKPaperSizesPopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
};
