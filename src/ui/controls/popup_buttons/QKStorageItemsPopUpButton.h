#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

// The storage items of the owner account, each titled with its number and text. Titles are
// unique: of two items with the same number and text the later one is listed.
class QKStorageItemsPopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    explicit QKStorageItemsPopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
};
