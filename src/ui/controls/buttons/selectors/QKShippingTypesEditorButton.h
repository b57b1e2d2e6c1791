#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

// Edits the owner account's list of shipping types.
class QKShippingTypesEditorButton : public QKSelectorButton
{
    Q_OBJECT

public:
    explicit QKShippingTypesEditorButton(QWidget *parent = nullptr);

    QKViewController *createViewController() override;
    void callDelegateSelectingItem(const QVariant &item) override;
};
