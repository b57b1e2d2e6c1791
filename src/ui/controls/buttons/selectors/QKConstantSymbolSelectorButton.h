/*
 * Pairs a constant symbol list button with the interface through which its delegate hears of a
 * choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
/* Named ahead because the delegate interface below uses the button before its class is defined. */
class QKConstantSymbolSelectorButton;

/* Virtual inheritance keeps one shared base in an object that is the delegate of several kinds of
   button. */
class QKConstantSymbolSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual void constantSymbolSelectorButton(
        QKConstantSymbolSelectorButton *button, QKSelectorButtonItem *didSelectConstantSymbol)
        = 0;
};

class QKConstantSymbolSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKConstantSymbolSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    double suggestedValueColumnWidth() const override { return 40.0; }
};
