#pragma once

#include "FimboCore/money/QKPrice.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"

class QKPriceEditorButton;

class QKPriceEditorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual QKPrice originalPriceForPriceEditorButton(QKPriceEditorButton *button) = 0;
    virtual void priceEditorButton(QKPriceEditorButton *button, const QKPrice &didSelectPrice) = 0;
};

// Opens the price editor on the price the delegate gives, and hands the edited price back
// each time the popover closes. Without such a delegate the button opens nothing.
class QKPriceEditorButton : public QKSelectorButton
{
    Q_OBJECT

public:
    explicit QKPriceEditorButton(QWidget *parent = nullptr);

    QKPriceEditorButtonDelegate *priceEditorDelegate() const;

    QKViewController *createViewController() override;
    // With a QKPrice, tells the delegate.
    void callDelegateSelectingItem(const QVariant &item) override;
    void popoverWillClose(QKPopover *popover) override;
    bool popoverCommitEditing(QKPopover *popover) override;
};
