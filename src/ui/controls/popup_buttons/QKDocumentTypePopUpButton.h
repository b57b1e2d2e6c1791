#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

// The document types of the owner account's preferences, by abbreviation; a later type with
// an abbreviation already listed takes its place.
class QKDocumentTypePopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    explicit QKDocumentTypePopUpButton(QWidget *parent = nullptr);

    void reloadItems() override;
    QString reloadNotificationName() const override;
};
