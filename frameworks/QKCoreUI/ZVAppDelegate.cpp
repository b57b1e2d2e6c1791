/*
 * Gives application delegates their default behaviour: registering as the delegate after launch,
 * declining files, and passing Quit on to QKApplication. A list of files is broken up into single
 * calls of the virtual applicationOpenFile(), so a subclass that overrides only that one handles
 * both cases. addStandardMenus() works on the shared command router and should run after the
 * program has added its own File items, so that Quit ends up last.
 */
#include "QKCoreUI/ZVAppDelegate.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKInterfaceLocalization.h"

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
    // The answer for each file is dropped, so one that cannot be opened does not stop those after
    // it.
    for (const QString &path : paths)
        applicationOpenFile(path);
}

void ZVAppDelegate::terminate(QObject *sender)
{
    QKApplication::terminate(sender);
}

void ZVAppDelegate::addStandardMenus()
{
    // English texts, for the launch's localisation of the main menu; only About, which is
    // formatted with the program's name, is localised here already.
    QKCommandRouter &router = QKCommandRouter::shared();
    QMenu *file = router.menuWithTitle(QStringLiteral("File"));
    if (!file)
        file = router.addMenu(QStringLiteral("File"));
    // A separator is needed only when Quit follows other items; a newly made menu starts with Quit
    // itself.
    if (!file->isEmpty())
        file->addSeparator();
    QAction *quit = router.addItem(file, QStringLiteral("Quit"), "terminate:", QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu *help = router.menuWithTitle(QStringLiteral("Help"));
    if (!help)
        help = router.addMenu(QStringLiteral("Help"));
    QAction *about = router.addItem(help, Localized("About %@", QApplication::applicationDisplayName()), "about:");
    QKInterfaceLocalization::markLocalized(about);
    router.addItem(help, QStringLiteral("Contact Support..."), "contactSupport:");
    router.addItem(help, QStringLiteral("Check for Updates..."), "checkForUpdates:");
}
