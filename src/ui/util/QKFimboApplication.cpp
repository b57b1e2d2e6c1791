/*
 * Opens the user manual in the desktop's handler for its address. The address is read from the
 * preferences on every call, not kept from startup.
 */
#include "ui/util/QKFimboApplication.h"

#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QDesktopServices>

QKFimboApplication::QKFimboApplication(int &argc, char **argv)
    : QKApplication(argc, argv)
{ }

QKFimboApplication::~QKFimboApplication() = default;

QUrl QKFimboApplication::userManualURL()
{
    return QUrl(QKPreferences::shared().string(QKSettings::UserManualURL));
}

void QKFimboApplication::showHelp(QObject *sender)
{
    Q_UNUSED(sender)
    QDesktopServices::openUrl(userManualURL());
}
