#include "QKCoreUI/ZVAppDelegate.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKCommandRouter.h"

#include <QApplication>
#include <QMenu>

ZVAppDelegate::ZVAppDelegate(QObject *parent)
    : QObject(parent)
{ }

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

void ZVAppDelegate::addStandardMenus()
{
    QKCommandRouter &router = QKCommandRouter::shared();
    QMenu *file = router.menuWithTitle(Localized("File"));
    if (!file)
        file = router.addMenu(Localized("File"));
    if (!file->isEmpty())
        file->addSeparator();
    QAction *quit = router.addItem(file, Localized("Quit"), "terminate:", QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu *help = router.menuWithTitle(Localized("Help"));
    if (!help)
        help = router.addMenu(Localized("Help"));
    router.addItem(help, Localized("About %@", QApplication::applicationDisplayName()), "about:");
    router.addItem(help, Localized("Contact Support..."), "contactSupport:");
    router.addItem(help, Localized("Check for Updates..."), "checkForUpdates:");
}
