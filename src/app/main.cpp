#include "app/QKAppDelegate.h"
#include "app/QKInstanceChannel.h"
#include "ui/util/QKFimboApplication.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCoreUI/QKAlert.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    QKFimboApplication app(argc, argv);
    QKFimboApplication::setApplicationName(QStringLiteral("Fimbo"));
    QKFimboApplication::setOrganizationName(QStringLiteral("Fimbo"));
    QKFimboApplication::setApplicationDisplayName(QStringLiteral("Fimbo"));
    QKFimboApplication::setApplicationVersion(QStringLiteral(FIMBO_VERSION));
    QKFimboApplication::setDesktopFileName(QStringLiteral("cz.fimbo.Fimbo"));
    QKFimboApplication::setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));

    QKLocalizationCenter::shared().installTranslator();

    // One instance per user: a later launch (a URL from the browser, a folder from the file
    // manager) hands its arguments to the running one. One that cannot hand them over says so
    // and ends rather than open the same accounts a second time.
    const QStringList arguments = QKFimboApplication::arguments().mid(1);
    QKInstanceChannel channel;
    QKInstanceChannel::HandOver handOver = QKInstanceChannel::sendToRunningInstance(arguments);
    if (handOver == QKInstanceChannel::HandOver::NoInstance && !channel.listen())
        handOver = QKInstanceChannel::sendToRunningInstance(arguments);
    if (handOver == QKInstanceChannel::HandOver::Delivered)
        return 0;
    if (handOver == QKInstanceChannel::HandOver::Failed) {
        QKAlert alert;
        alert.setMessageText(Localized("Fimbo is already running but did not take over this launch."));
        alert.setInformativeText(
            Localized("Switch to the running Fimbo and open the account or the link there, or quit it and try again."));
        alert.addOKButton();
        alert.runModal();
        return 1;
    }

    // Bindings find transformers by name; a static library may drop a unit that only registers.
    QKApplicationValueTransformers::registerAll();
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();

    QKAppDelegate delegate;
    QKApplication::setDelegate(&delegate);
    QObject::connect(&channel, &QKInstanceChannel::argumentsReceived, &delegate, &QKAppDelegate::handleLaunchRequest);
    delegate.setLaunchArguments(arguments);
    return QKFimboApplication::exec();
}
