#pragma once

#include "QKCoreUI/QKPopover.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonDelegate.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonOwner.h"

#include <QPointer>
#include <QPushButton>
#include <QVariant>

class QKViewController;

// A push button that toggles a popover next to itself. The popover and its content are made
// anew at each opening, so a list or editor always shows the current data. A choice goes to
// the delegate first; then the popover closes.
//
// The delegate and the owner are weak: when they are QObjects they are forgotten as they go.
class QKSelectorButton : public QPushButton, public QKPopoverDelegate
{
    Q_OBJECT

public:
    explicit QKSelectorButton(QWidget *parent = nullptr);
    ~QKSelectorButton() override;

    QKSelectorButtonDelegate *delegate() const;
    void setDelegate(QKSelectorButtonDelegate *delegate);
    QKSelectorButtonOwner *owner() const;
    void setOwner(QKSelectorButtonOwner *owner);

    // The popover shown now, or none.
    QKPopover *popover() const { return _popover; }

    // Opens a new popover, or closes the one shown (without asking anyone).
    virtual void _togglePopover(QObject *sender = nullptr);
    // Tells the button's own delegate about a chosen item; editors with nothing to report
    // override it with an empty body.
    virtual void callDelegateSelectingItem(const QVariant &item) = 0;
    // A fresh content controller for a new popover; none leaves the popover closed.
    virtual QKViewController *createViewController() = 0;
    virtual void didSelectItem(const QVariant &item);

    void popoverDidClose(QKPopover *popover) override;

protected:
    QPointer<QKPopover> _popover;

private:
    QKSelectorButtonDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QKSelectorButtonOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerObject;
    bool m_ownerIsObject = false;
};
