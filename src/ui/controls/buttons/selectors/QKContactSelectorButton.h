/*
 * Pairs a contact list button with the interface through which its delegate hears of a choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
class QKContactSelectorButton;

// The virtual base lets one object serve as delegate to several kinds of button without holding
// the common part twice.
class QKContactSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    // Receives the list entry, not the contact; the contact is the entry's represented object.
    virtual void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) = 0;
};

class QKContactSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKContactSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    // Searches the contacts by their own rule (names, IDs, addresses; diacritics ignored).
    void customizeViewController(_QKSimpleListSelectorViewController *controller) override;
};
