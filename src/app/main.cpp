#include "app/QKAppDelegate.h"
#include "app/QKInstanceChannel.h"
#include "ui/util/QKFimboApplication.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "QKCore/QKLocalizationCenter.h"

#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QKFimboApplication app(argc, argv);
    QKFimboApplication::setApplicationName(QStringLiteral("Fimbo"));
    QKFimboApplication::setOrganizationName(QStringLiteral("Fimbo"));
    QKFimboApplication::setApplicationDisplayName(QStringLiteral("Fimbo"));
    QKFimboApplication::setApplicationVersion(QStringLiteral(FIMBO_VERSION));
    QKFimboApplication::setDesktopFileName(QStringLiteral("cz.fimbo.Fimbo"));
    QKFimboApplication::setWindowIcon(QIcon(QStringLiteral(":/images/AppIcon.svg")));

    // One instance per user: a later launch (a URL from the browser, a folder from the file
    // manager) hands its arguments to the running one.
    const QStringList arguments = QKFimboApplication::arguments().mid(1);
    if (QKInstanceChannel::sendToRunningInstance(arguments))
        return 0;
    QKInstanceChannel channel;
    channel.listen();

    QKLocalizationCenter::shared().installTranslator();
    // Bindings find transformers by name; a static library may drop a unit that only registers.
    QKApplicationValueTransformers::registerAll();
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();

    QKAppDelegate delegate;
    QKApplication::setDelegate(&delegate);
    QObject::connect(&channel, &QKInstanceChannel::argumentsReceived, &delegate, &QKAppDelegate::handleLaunchRequest);
    QTimer::singleShot(0, &delegate, [&delegate, arguments] { delegate.handleArguments(arguments); });
    return QKFimboApplication::exec();
}
