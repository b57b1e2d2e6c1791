/*
 * Builds a new informational alert for each check and runs it modally, so checkForUpdates()
 * returns only once the alert has ended.
 */
#include "QKCoreUI/JQUpdateProvider.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"

#include <QApplication>

JQUpdateProvider &JQUpdateProvider::shared()
{
    // Created on first use and never deleted, so it stays valid while other static objects are
    // destroyed at exit.
    static JQUpdateProvider *provider = new JQUpdateProvider;
    return *provider;
}

JQUpdateProvider::JQUpdateProvider() = default;

void JQUpdateProvider::checkForUpdates(QObject *sender)
{
    Q_UNUSED(sender)
    QKAlert alert;
    alert.setAlertStyle(QKAlert::Style::Informational);
    alert.setMessageText(Localized("Updates come from your system's package manager."));
    const QString version
        = QApplication::applicationVersion().isEmpty() ? QStringLiteral("?") : QApplication::applicationVersion();
    alert.setInformativeText(
        Localized("Version %@ is installed. Use your distribution's software updates to get a newer one.", version));
    alert.addOKButton();
    alert.runModal();
}
