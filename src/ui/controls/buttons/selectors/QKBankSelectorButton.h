/*
 * Pairs a bank list button with the interface through which its delegate hears of a choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
class QKBankSelectorButton;

/* The base is virtual so that one object can implement several of these button interfaces and
   still hold a single QKSelectorButtonDelegate. */
class QKBankSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual void bankSelectorButton(QKBankSelectorButton *button, QKSelectorButtonItem *didSelectBank) = 0;
};

class QKBankSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKBankSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    double suggestedValueColumnWidth() const override { return 40.0; }
};
