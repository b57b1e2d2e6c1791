/*
 * Stores the opening button weakly, so selectorButton() turns null if the button goes before the
 * editor.
 */
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

QKSelectorButtonViewController::QKSelectorButtonViewController(QKSelectorButton *button, const QString &nibName)
    : QKViewController(nibName)
    , m_selectorButton(button)
{ }
