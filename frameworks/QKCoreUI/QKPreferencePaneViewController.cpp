/*
 * Gives a preference pane its defaults: the controller's title serves as its name and a null icon
 * as its picture until overridden.
 */
#include "QKCoreUI/QKPreferencePaneViewController.h"

QKPreferencePaneViewController::QKPreferencePaneViewController(const QString &nibName, QObject *parent)
    : QKViewController(nibName, parent)
{ }

QKPreferencePaneViewController::~QKPreferencePaneViewController() = default;

QString QKPreferencePaneViewController::paneName() const
{
    return title();
}

QIcon QKPreferencePaneViewController::paneIcon() const
{
    return {};
}
