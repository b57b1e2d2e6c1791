/*
 * Pairs a button that can list either kind of subtype with a delegate that both picks the kind and
 * receives the choice.
 */
#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

class QKSelectorButtonItem;
class QKIncomeOrExpenseSubtypeSelectorButton;

// Virtual inheritance keeps one common base when an object implements several button interfaces.
class QKIncomeOrExpenseSubtypeSelectorButtonDelegate : public virtual QKSelectorButtonDelegate
{
public:
    virtual void incomeOrExpenseSubtypeSelectorButton(
        QKIncomeOrExpenseSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectSubtype)
        = 0;
    // True lists expense subtypes, false income ones. It is called from items(), so the delegate
    // must be able to answer before the list is built.
    virtual bool incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
        QKIncomeOrExpenseSubtypeSelectorButton *button)
        = 0;
};

// Lists expense or income subtypes, as the delegate answers at each opening; without such a
// delegate the list is empty.
class QKIncomeOrExpenseSubtypeSelectorButton : public QKSimpleListSelectorButton
{
    Q_OBJECT

public:
    explicit QKIncomeOrExpenseSubtypeSelectorButton(QWidget *parent = nullptr);

    QList<QObject *> items() override;
    void callDelegateSelectingItem(const QVariant &item) override;
    bool requiresModuleConnection() const override { return true; }
};
