#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

// The shipping types of the owner account's preferences. Unbound, it returns to the default
// shipping type at each reload; bound, it shows the stored type (the default only when none
// is stored).
class QKShippingTypePopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    explicit QKShippingTypePopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
    QString reloadNotificationName() const override;
    QKObject *selectedItemRepresentedObject() const override;
};
