#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Edits the currency of the document in its object controller; without a document that has
// a currency, it opens nothing.
class QKCurrencyEditorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKCurrencyEditorButton(QWidget *parent = nullptr);

    QKViewController *createViewController() override;
};
