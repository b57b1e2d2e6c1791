#include "ui/util/QKFimboApplication.h"

#include "QKCore/QKPreferences.h"

#include <QDesktopServices>

QKFimboApplication::QKFimboApplication(int &argc, char **argv)
    : QKApplication(argc, argv)
{ }

QKFimboApplication::~QKFimboApplication() = default;

QUrl QKFimboApplication::userManualURL()
{
    return QUrl(QKPreferences::shared().string(
        QStringLiteral("QKUserManualURL"), QStringLiteral("https://www.fimbo.cz/manual/")));
}

void QKFimboApplication::showHelp(QObject *sender)
{
    Q_UNUSED(sender)
    QDesktopServices::openUrl(userManualURL());
}
