#pragma once

#include "ui/controls/buttons/selectors/abstract/QKObjectControllerRequiringSelectorButton.h"

// Opens the popover that puts the pay-due date of the invoice in its object controller into
// the user's calendar; without an invoice there, it opens nothing.
class QKAlarmCreatorButton : public QKObjectControllerRequiringSelectorButton
{
    Q_OBJECT

public:
    explicit QKAlarmCreatorButton(QWidget *parent = nullptr);

    // The popover tells nobody anything: the event is its whole work.
    void callDelegateSelectingItem(const QVariant &) override { }
    QKViewController *createViewController() override;
};
