#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

// The custom fields of the owner account's preferences.
class QKCustomFieldsPopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    explicit QKCustomFieldsPopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
    QString reloadNotificationName() const override;
};
