#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Opens a form for a new contact beside the contact of the entity in its object controller
// (an invoice, a job offer); the contact made there goes into the address book and becomes the
// entity's contact. Closing the popover otherwise asks first whether to discard the form.
class QKContactCreatorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKContactCreatorButton(QWidget *parent = nullptr);

    bool showingClosingAlert() const { return _showingClosingAlert; }

    bool popoverShouldClose(QKPopover *popover) override;
    // The creator tells no delegate: the entity gets its contact directly.
    void callDelegateSelectingItem(const QVariant &) override { }
    QKViewController *createViewController() override;

private:
    bool _showingClosingAlert = false;
};
