#include "QKCoreUI/ZVAppDelegate.h"

#include "QKCoreUI/QKCommandRouter.h"

ZVAppDelegate::ZVAppDelegate(QObject *parent)
    : QObject(parent)
{
}

ZVAppDelegate::~ZVAppDelegate() = default;

void ZVAppDelegate::applicationDidFinishLaunching()
{
    if (QKApplication::delegate() != this)
        QKApplication::setDelegate(this);
}

bool ZVAppDelegate::applicationOpenFile(const QString &path)
{
    Q_UNUSED(path)
    return false;
}

void ZVAppDelegate::applicationOpenFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        applicationOpenFile(path);
}

void ZVAppDelegate::terminate(QObject *sender)
{
    QKApplication::terminate(sender);
}
