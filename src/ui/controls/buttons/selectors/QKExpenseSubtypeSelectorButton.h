/*
 * Pairs an expense subtype list button with the interface through which its delegate hears of a
 * choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
/* Named ahead because the interface below mentions the button before its class is defined. */
class QKExpenseSubtypeSelectorButton;

/* Virtual inheritance leaves a single common base in an object that implements several such
   interfaces. */
class QKExpenseSubtypeSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual void expenseSubtypeSelectorButton(
        QKExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectExpenseSubtype)
        = 0;
};

class QKExpenseSubtypeSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKExpenseSubtypeSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    bool requiresModuleConnection() const override { return true; }
};
