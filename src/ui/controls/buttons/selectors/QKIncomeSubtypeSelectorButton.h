/*
 * Pairs an income subtype list button with the interface through which its delegate hears of a
 * choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
/* Named ahead because the interface below mentions the button before its class is defined. */
class QKIncomeSubtypeSelectorButton;

/* The virtual base stays single in an object that is also the delegate of other kinds of button. */
class QKIncomeSubtypeSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual void incomeSubtypeSelectorButton(
        QKIncomeSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectIncomeSubtype)
        = 0;
};

class QKIncomeSubtypeSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKIncomeSubtypeSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    bool requiresModuleConnection() const override { return true; }
};
