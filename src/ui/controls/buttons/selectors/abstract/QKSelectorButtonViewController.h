#pragma once

#include "QKCoreUI/QKViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

#include <QPointer>

// Base of the editor popovers' content: keeps the button that opened the popover, through
// which the editor reaches the owner's account and reports that it is done. The view's
// objectName is the subclass's own class name.
class QKSelectorButtonViewController : public QKViewController
{
    Q_OBJECT
    Q_PROPERTY(QKSelectorButton *selectorButton READ selectorButton CONSTANT)

public:
    QKSelectorButton *selectorButton() const { return m_selectorButton; }

protected:
    // `nibName` is the subclass's class name.
    QKSelectorButtonViewController(QKSelectorButton *button, const QString &nibName);

private:
    QPointer<QKSelectorButton> m_selectorButton;
};
