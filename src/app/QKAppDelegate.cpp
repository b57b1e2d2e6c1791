/*
 * Runs the program from launch to quit, linking the shared menu router, document controller, URL
 * centre and Dropbox helper to the account chooser. At launch the menus are built first, then
 * handlers and the document factory are set up, then the launch arguments are opened, and the
 * chooser appears only if no window came of that. Files from arguments, the open dialog or the
 * system end in applicationOpenFiles, while URLs go through the shared URL centre and Dropbox
 * redirects come back to handleURL. Later launches are queued while an alert is open. Unlinking
 * Dropbox and quitting both save first and ask before anything unsaved is given up.
 */
#include "app/QKAppDelegate.h"

#include "QKCore/QKSettings.h"
#include "app/PalvoroBetaViewController.h"
#include "app/QKAccountDocument.h"
#include "app/QKDropboxSyncHelper.h"
#include "app/QKIntegrationCenter.h"
#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "ui/controllers/QKAccountChooserWindowController.h"
#include "ui/controllers/QKAccountCreatorWindowController.h"
#include "ui/controllers/preferences/QKCzechLocaleSpecificPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPreferencesWindowController.h"

#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/documents/QKSupportedLanguage.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "QKCore/Localized.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKURLHandlingCenter.h"
#include "QKCore/QKURLHelpers.h"
#include "QKCoreUI/JQUpdateProvider.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKDebugLog.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/ZVGenericSupportViewController.h"
#include "QKCoreUI/ZVSupportDialogWindowController.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Account folders may arrive as "/a/Books.ext/", for which QFileInfo gives an empty file name and
// suffix. Every slash at the end is cut, so "/a/b//" becomes "/a/b", but a lone "/" stays because
// the loop needs more than one character.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Tells a URL for the handlers from a path to open. A drive path such as "C:/Books" parses with
// the scheme "c", which matches neither test, so it is still treated as a file; "file:" URLs are
// refused here and turned into paths by handleArguments.
bool isLaunchURL(const QString &argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isLocalFile())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("fimbo") || scheme.startsWith(QLatin1String("db-"));
}

} // namespace

QKAppDelegate::QKAppDelegate(QObject *parent)
    : QKAppDelegate(Options(), parent)
{ }

QKAppDelegate::QKAppDelegate(Options options, QObject *parent)
    : ZVAppDelegate(parent)
    , m_options(options)
    , m_manager(options.documentManager ? options.documentManager : QKDocumentManager::sharedManager())
{
    // Time entries arrive as "fimbo" URLs, from a launch or handed over by a later one.
    m_integrationCenter = std::make_unique<QKIntegrationCenter>();
    // Registered in the constructor, so the "fimbo" scheme already has its handler when
    // applicationDidFinishLaunching works through the launch arguments.
    QKURLHandlingCenter::shared().registerHandler(m_integrationCenter.get(), QStringLiteral("fimbo"));
    m_chooser = new QKAccountChooserWindowController(m_manager, this);
    QKAccountChooserWindowController::setSharedAccountChooser(m_chooser);
    QKAccountStore::installNewAccountInitializer(m_manager);
    QKPreferencesWindowController::setCzechLocaleSpecificPaneFactory(
        [] { return new QKCzechLocaleSpecificPreferencePaneViewController; });
    // Waiting requests are taken up once no alert is open any more.
    m_pendingLaunchRequestTimer.setInterval(100);
    // The timer is only connected here; handleLaunchRequest starts it when a request has to wait,
    // and handlePendingLaunchRequests stops it.
    connect(&m_pendingLaunchRequestTimer, &QTimer::timeout, this, &QKAppDelegate::handlePendingLaunchRequests);
}

QKAppDelegate::~QKAppDelegate()
{
    // Withdraws the registration made in applicationDidFinishLaunching: the URL centre is shared
    // and must not hand a redirect to a delegate that is gone.
    QKURLHandlingCenter::shared().unregisterHandler(this);
}

// Null until buildMainMenu has run, and again once the menu's action is destroyed, because the
// pointer to it is guarded. Callers have to test the result.
QMenu *QKAppDelegate::languagesMenu() const
{
    return m_languagesMenuItem ? m_languagesMenuItem->menu() : nullptr;
}

// The menus must exist before applicationDidFinishLaunching, which localises them and fills the
// language submenu created here.
void QKAppDelegate::applicationWillFinishLaunching()
{
    buildMainMenu();
}

void QKAppDelegate::applicationDidFinishLaunching()
{
    ZVAppDelegate::applicationDidFinishLaunching();
    // Set before the launch arguments are handled, so accounts opened by them already work with
    // banker's rounding, where a tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    QKDecimal::setDefaultBehavior({QKDecimal::RoundingMode::Bankers, 8});
    QKDebugLog::installDebugMenu();
    // Must come before handleArguments below, or a Dropbox redirect among the launch arguments
    // would find no handler for its scheme.
    QKURLHandlingCenter::shared().registerHandler(this, QKDropboxSyncHelper::redirectScheme());
    QKDropboxSyncHelper::sharedHelper();
    ensureDocumentClass();
    QKInterfaceLocalization::localize(QKCommandRouter::shared().mainMenu());
    // What the launch was asked to open comes first, as the system hands files over on the Mac:
    // the chooser below shows only when no window opened.
    handleArguments(std::exchange(m_launchArguments, {}));

    // Looks at the windows really on screen instead of counting arguments, so a launch whose only
    // file failed to open still gets the chooser. Popups and tooltips don't count, as they give
    // the user nothing to work in.
    bool anyWindow = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows)
        anyWindow = anyWindow
            || (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip);
    if (!anyWindow)
        m_chooser->showChooser();

    // Filled after the main menu was localised, and its items are marked as localised besides, so
    // the language names keep their own spelling.
    buildLanguageMenu();
    QKAboutWindowController::shared().setDelegate(this);
    ZVSupportDialogWindowController::shared().setUpdateProvider(&JQUpdateProvider::shared());
    ZVSupportDialogWindowController::shared().setSupportPages({new ZVGenericSupportViewController});

    // The window is modal, so the preference is written only after it has been dismissed; a
    // process that ends while it is showing will show it again next time. The key written is the
    // name of the setting tested here.
    if (!QKPreferences::shared().boolean(QKSettings::DidShowPalvoroReleaseInfo)) {
        runReleaseInformation();
        QKPreferences::shared().perform(
            [] { QKPreferences::shared().setValue(true, releaseInformationPreferenceKey()); }, true);
    }
    JQUpdateProvider::shared();
}

// Each item is tied to a command string ending in a colon. Those strings are also compared in
// validateMenuItem, so renaming a Dropbox command here without changing it there would leave the
// item permanently enabled.
void QKAppDelegate::buildMainMenu()
{
    // Built once per process: the menus are the router's, shared by every window. English
    // texts, for the launch's localisation of the main menu.
    QKCommandRouter &router = QKCommandRouter::shared();
    // A second delegate in the same process finds the menus in place and only looks up the
    // language submenu by its object name. The lookup is used without a null test, so the name
    // must stay the same as the one set further down.
    if (router.menuWithTitle(QStringLiteral("Fimbo"))) {
        m_languagesMenuItem = router.menuWithTitle(QStringLiteral("Fimbo"))
                                  ->findChild<QMenu *>(QStringLiteral("languagesMenu"))
                                  ->menuAction();
        return;
    }
    QMenu *application = router.addMenu(QStringLiteral("Fimbo"));
    router.addItem(application, QStringLiteral("Authorize Dropbox..."), "authorizeDropbox:");
    router.addItem(application, QStringLiteral("Unauthorize Dropbox..."), "deauthorizeDropbox:");
    application->addSeparator();
    QMenu *languages = application->addMenu(QStringLiteral("Language"));
    languages->setObjectName(QStringLiteral("languagesMenu"));
    m_languagesMenuItem = languages->menuAction();
    router.addItem(application, QStringLiteral("Release Information..."), "showPalvoroInformation:");

    QMenu *file = router.addMenu(QStringLiteral("File"));
    router.addItem(file, QStringLiteral("New Account..."), "createNewDocument:", QKeySequence::New);
    router.addItem(file, QStringLiteral("Open Account..."), "openDocument:", QKeySequence::Open);
    router.addItem(file, QStringLiteral("Show Account Chooser"),
        "showAccountChooser:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    file->addSeparator();
    router.addItem(file, QStringLiteral("Save"), "saveDocument:", QKeySequence::Save);
    router.addItem(file, QStringLiteral("Close"), "performClose:", QKeySequence::Close);
    file->addSeparator();
    router.addItem(file, QStringLiteral("Print..."), "printDocument:", QKeySequence::Print);
    file->addSeparator();
    router.addItem(file, QStringLiteral("Import Fimbo 1.x Account..."), "importFromVersion1:");
    router.addItem(file, QStringLiteral("Import ProFact 3 Backup..."), "importFromProFact3:");
    router.addItem(file, QStringLiteral("Export Sent Invoices..."), "exportInvoices:");
    router.addItem(file, QStringLiteral("Export for Palvoro..."), "exportForPalvoro:");
    QMenu *edit = router.addMenu(QStringLiteral("Edit"));
    router.addItem(edit, QStringLiteral("Undo"), "undo:", QKeySequence::Undo);
    router.addItem(edit, QStringLiteral("Redo"), "redo:", QKeySequence::Redo);
    edit->addSeparator();
    router.addItem(edit, QStringLiteral("Cut"), "cut:", QKeySequence::Cut);
    router.addItem(edit, QStringLiteral("Copy"), "copy:", QKeySequence::Copy);
    router.addItem(edit, QStringLiteral("Paste"), "paste:", QKeySequence::Paste);
    router.addItem(edit, QStringLiteral("Delete"), "delete:");
    router.addItem(edit, QStringLiteral("Select All"), "selectAll:", QKeySequence::SelectAll);
    edit->addSeparator();
    router.addItem(edit, QStringLiteral("Find..."), "search:", QKeySequence::Find);
    edit->addSeparator();
    router.addItem(edit, QStringLiteral("Preferences..."), "preferences:", QKeySequence::Preferences);
    addStandardMenus();
    // Relies on addStandardMenus having created the Help menu, so that call must come first.
    router.menuWithTitle(QStringLiteral("Help"))->addAction(QStringLiteral("Fimbo Help"));
    // Picks out the action just appended by taking the menu's last one; adding another item
    // between these two statements would route the wrong entry.
    router.route(router.menuWithTitle(QStringLiteral("Help"))->actions().constLast(), "showHelp:");
}

// Rebuilds the submenu from the supported languages, one checkable item each. The group is
// exclusive by default, so checking one item unchecks the others.
void QKAppDelegate::buildLanguageMenu()
{
    QMenu *menu = languagesMenu();
    if (!menu)
        return;
    menu->clear();
    auto *group = new QActionGroup(menu);
    QAction *current = nullptr;
    const QList<QKSupportedLanguage> languages = QKSupportedLanguage::supportedLanguages();
    for (const QKSupportedLanguage &language : languages) {
        QAction *item
            = QKCommandRouter::shared().addItem(menu, language.displayName(), "_changeLanguage:", QKeySequence(), this);
        item->setCheckable(true);
        // The identifier travels with the item: _changeLanguage reads it back from the sender's
        // data to know which language was chosen.
        item->setData(language.localizationIdentifier());
        group->addAction(item);
        // Names of languages are shown in their own language.
        QKInterfaceLocalization::markLocalized(item);
        if (!current && language.isCurrentLanguage())
            current = item;
    }
    // When no supported language counts as the current one, the first is ticked, so a menu with
    // items never appears without a choice. With several matches the first wins.
    if (!current && !menu->actions().isEmpty())
        current = menu->actions().constFirst();
    if (current)
        current->setChecked(true);
}

// Shows the release window and returns once it is dismissed. It serves both the first launch and
// the menu command, and leaves the preference to the launch code.
void QKAppDelegate::runReleaseInformation()
{
    auto *window = new QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("releaseInformationWindow"));
    // The window has no parent to own it, so closing it is what frees it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *controller = new PalvoroBetaViewController(window);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(controller->view());
    QKApplication::runModal(window);
    if (window->isVisible())
        window->close();
}

// Tells the document controller how to make new documents. The factory captures guarded pointers
// and a copy of the timing, not this delegate, so it can outlive the delegate and then passes null
// instead of a dangling pointer. Each route that opens a document calls this first.
void QKAppDelegate::ensureDocumentClass()
{
    QKDocumentController *controller = QKDocumentController::shared();
    QPointer<QKDocumentManager> manager = m_manager;
    QPointer<QKAccountChooserWindowController> chooser = m_chooser;
    const QKAccountDocument::Timing timing = m_options.timing;
    // Set on every launch: a document made for an earlier delegate would reach a gone chooser.
    controller->setDocumentClass(
        [manager, chooser, timing]() -> QKDocument * { return new QKAccountDocument(manager, timing, chooser); });
}

bool QKAppDelegate::applicationOpenUntitledFile()
{
    ensureDocumentClass();
    m_chooser->showChooser();
    return true;
}

// The result says only whether the name has the account suffix, not whether the account opened. A
// missing folder gives true without a message, and a failed open gives true after the chooser has
// presented the error. Callers use false to report that the item is not an account.
bool QKAppDelegate::applicationOpenFile(const QString &path)
{
    if (QFileInfo(withoutTrailingSlash(path)).suffix() != QKAccountFilePathExtension)
        return false;
    applicationOpenFiles({path});
    return true;
}

void QKAppDelegate::applicationOpenFiles(const QStringList &paths)
{
    ensureDocumentClass();
    for (const QString &path : paths) {
        // Made absolute first, so a relative path is resolved against the current directory, and
        // then stripped, so the same folder with or without a final slash gives the same URL.
        const QString cleaned = withoutTrailingSlash(QFileInfo(path).absoluteFilePath());
        if (!QFileInfo::exists(cleaned))
            continue;
        QKResult<QKDocument *> opened = QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(cleaned));
        // An error is presented and the loop goes on, so one damaged account does not keep the
        // remaining paths from opening.
        if (!opened)
            m_chooser->presentError(opened.error());
    }
}

// Sorts each argument into one of three kinds: empty ones and options starting with "-" are
// skipped, URLs of the program's schemes go to the URL centre, and the rest are taken as paths. An
// alert for a wrong path is modal, so the arguments after it wait for the answer.
void QKAppDelegate::handleArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        if (isLaunchURL(argument)) {
            // Handlers dispatch on the host, which must be what was written.
            if (!hostIsAsWritten(argument)) {
                QK_LOG(QStringLiteral("Unknown URL type %1").arg(QKIntegrationCenter::describeForLog(QUrl(argument))));
                continue;
            }
            if (!QKURLHandlingCenter::shared().handleURL(QUrl(argument)))
                QK_LOG(QStringLiteral("No handler took the URL of scheme %1").arg(QUrl(argument).scheme()));
            continue;
        }
        const QString path = QUrl(argument).isLocalFile() ? QUrl(argument).toLocalFile() : argument;
        if (!applicationOpenFile(path)) {
            QKAlert alert;
            alert.setMessageText(
                Localized("“%@” is not an account.", QFileInfo(withoutTrailingSlash(path)).fileName()));
            alert.setInformativeText(
                Localized("Fimbo opens only account folders (%@).", QStringLiteral("*.") + QKAccountFilePathExtension));
            alert.addOKButton();
            alert.runModal();
        }
    }
}

void QKAppDelegate::handleLaunchRequest(const QStringList &arguments)
{
    // Inside an alert's loop (ours, or any application-modal one) a request would open its own
    // alert in a loop inside that one: it waits instead.
    const QWidget *modal = QApplication::activeModalWidget();
    // The flag covers the time between alerts as well, when a request is still being worked
    // through but no modal window is active.
    if (m_handlingLaunchRequest || (modal && modal->windowModality() == Qt::ApplicationModal)) {
        // The limit counts waiting requests, not the one in progress: with 16 in the queue the
        // next is logged and dropped, and the earlier ones keep their places.
        if (m_pendingLaunchRequests.size() < maximumPendingLaunchRequests)
            m_pendingLaunchRequests.enqueue(arguments);
        else
            QK_LOG(QStringLiteral("A launch request was dropped: too many wait while an alert is open"));
        // Polling is needed because a modal window opened elsewhere does not tell this class when
        // it closes. After one of its own requests the queue is taken up directly, without waiting
        // for a tick.
        if (!m_pendingLaunchRequestTimer.isActive())
            m_pendingLaunchRequestTimer.start();
        return;
    }
    m_handlingLaunchRequest = true;
    // Uses the same skip rule as handleArguments, so {"--flag", ""} counts as nothing to open and
    // brings the windows forward instead of appearing to do nothing.
    const bool opensSomething = std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString &argument) { return !argument.isEmpty() && !argument.startsWith(QLatin1Char('-')); });
    if (opensSomething)
        handleArguments(arguments);
    else
        bringWindowsToFront();
    m_handlingLaunchRequest = false;
    // Must follow the clearing of the flag, or the call would return at once. Each handled request
    // takes up the next one this way, so the queue drains in order of arrival.
    handlePendingLaunchRequests();
}

// Reached from the timer and from the end of handleLaunchRequest. While something still blocks, it
// returns before stopping the timer, so a running timer tries again at the next tick.
void QKAppDelegate::handlePendingLaunchRequests()
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (m_handlingLaunchRequest || (modal && modal->windowModality() == Qt::ApplicationModal))
        return;
    m_pendingLaunchRequestTimer.stop();
    if (!m_pendingLaunchRequests.isEmpty())
        handleLaunchRequest(m_pendingLaunchRequests.dequeue());
}

// Raises windows from back to front: the visible chooser, then the other accounts, then the
// current one. With accounts A, B and C open and B current, the order is A, C, B. With no account
// window open the chooser is shown alone.
void QKAppDelegate::bringWindowsToFront()
{
    const auto raise = [](QWidget *window) {
        // Clears just the minimised bit, so a window that was maximised before comes back
        // maximised.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    };
    QKDocumentController *controller = QKDocumentController::shared();
    QList<QWidget *> accountWindows;
    const QList<QKDocument *> documents = controller->documents();
    for (QKDocument *document : documents) {
        auto *account = qobject_cast<QKAccountDocument *>(document);
        if (account && account->hasOpenWindow() && document != controller->currentDocument())
            accountWindows.append(account->window());
    }
    // The current account's window ends on top.
    if (auto *current = qobject_cast<QKAccountDocument *>(controller->currentDocument());
        current && current->hasOpenWindow())
        accountWindows.append(current->window());
    if (accountWindows.isEmpty()) {
        m_chooser->showChooser();
        return;
    }
    // Tests that the window is loaded before asking for it, and raises the chooser only if it was
    // already visible, so a chooser the user closed stays closed.
    if (m_chooser->isWindowLoaded() && m_chooser->window()->isVisible())
        raise(m_chooser->window());
    for (QWidget *window : std::as_const(accountWindows))
        raise(window);
}

// True means that the scheme is ours, even if the redirect is then refused and logged. False is
// kept for other schemes, which lets handleArguments log that no handler took the URL.
bool QKAppDelegate::handleURL(const QUrl &url)
{
    if (url.scheme().compare(QKDropboxSyncHelper::redirectScheme(), Qt::CaseInsensitive) != 0)
        return false;
    // A redirect is accepted only for an authorisation this process started, with its state.
    const bool accepted = QKDropboxSyncHelper::sharedHelper().handleRedirectURL(url, [](QKError error) {
        QKAlert alert;
        if (error) {
            alert.setMessageText(Localized("Dropbox was not authorized."));
            alert.setInformativeText(error.localizedDescription());
        } else {
            alert.setMessageText(Localized("Fimbo is now authorized with Dropbox."));
            if (QKDropboxSyncHelper::sharedHelper().tokensKeptInMemoryOnly())
                alert.setInformativeText(Localized("No password store (Secret Service) is available: the authorization "
                                                   "is kept in memory only until you quit Fimbo."));
        }
        alert.addOKButton();
        alert.runModal();
    });
    if (!accepted)
        QKLog(QStringLiteral("Error: no Dropbox authorisation is in progress for this redirect"),
            "handlerShouldProcessURL(_:)", __FILE__, __LINE__);
    return true;
}

void QKAppDelegate::showSupport()
{
    ZVSupportDialogWindowController::shared().showWindow(nullptr);
}

void QKAppDelegate::openDocument(QObject *sender)
{
    Q_UNUSED(sender)
    QFileDialog dialog;
    dialog.setNameFilter(Localized("Fimbo accounts (*.%@)", QKAccountFilePathExtension));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Accounts are folders, so the dialog selects directories; the name filter alone does not
    // guarantee an account, which is why the choice is checked below.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(m_manager->baseURL().toLocalFile());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // For a folder with another suffix, handleArguments runs into the same refusal and shows its
    // "is not an account" alert, so that message exists in one place.
    if (!applicationOpenFile(path))
        handleArguments({path});
}

// Does nothing when there is no current document or it is not an account.
void QKAppDelegate::saveDocument(QObject *sender)
{
    QKDocument *document = QKDocumentController::shared()->currentDocument();
    if (auto *account = qobject_cast<QKAccountDocument *>(document))
        account->saveDocument(sender);
}

void QKAppDelegate::createNewDocument(QObject *sender)
{
    Q_UNUSED(sender)
    m_chooser->showChooser();
    // The chooser was shown first because the sheet is attached to its window, and the controller
    // is prepared before its sheet begins.
    m_chooser->createAccountController()->prepareForPresentation();
    m_chooser->createAccountController()->beginSheet(m_chooser->window());
}

void QKAppDelegate::showAccountChooser(QObject *sender)
{
    Q_UNUSED(sender)
    m_chooser->showChooser();
}

// With a client already authorised this only says so. Otherwise it starts the authorisation, whose
// outcome is reported by the callback in handleURL when the redirect arrives.
void QKAppDelegate::authorizeDropbox(QObject *sender)
{
    Q_UNUSED(sender)
    if (QKDropboxSyncHelper::sharedHelper().hasAuthorizedClient()) {
        QKAlert alert;
        alert.setMessageText(Localized("You are already authorized with Dropbox."));
        alert.addButton(QStringLiteral("OK"));
        alert.runModal();
        return;
    }
    QKDropboxAuthenticationUIHelper::authenticateWithDropbox();
}

// Works in stages: confirm, save and close the mirrored accounts, wait for transfers, confirm
// again if uploads are left, then unlink. Up to the last stage each way out leaves Dropbox
// authorised, though accounts closed by then stay closed.
void QKAppDelegate::deauthorizeDropbox(QObject *sender)
{
    Q_UNUSED(sender)
    // Nothing to unlink: the menu offers the command only while a client is authorised.
    if (!QKDropboxSyncHelper::sharedHelper().hasAuthorizedClient() || m_unlinkingDropbox)
        return;
    QString informative
        = Localized("By unauthorizing Dropbox, Fimbo will no longer be able to sync your accounts over Dropbox.")
        + QLatin1Char(' ')
        + Localized("The local copy of your Dropbox accounts is removed; they stay in your Dropbox.");
    if (!openDropboxAccounts().isEmpty())
        informative += QLatin1Char(' ') + Localized("Your open Dropbox accounts are saved and closed first.");
    QKAlert alert;
    alert.setMessageText(Localized("Are you sure you want to unauthorize with Dropbox?"));
    alert.setInformativeText(informative);
    alert.addCancelButton();
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Unauthorize")));
    // Cancel is added first, so the second button is Unauthorize. The order of the two tests
    // matters: accounts are closed only once the user has agreed.
    if (alert.runModal() != QKAlert::SecondButtonReturn || !closeDropboxAccounts())
        return;
    // The accounts' last saves go up before the mirror goes.
    m_unlinkingDropbox = true;
    // Asks for the menu to be validated again, so validateMenuItem can disable the command while
    // the flag is set; the guard at the top stops a second run in any case.
    QKCommandRouter::shared().scheduleValidation();
    // The wait can outlast the delegate, so the callback holds a guarded pointer and gives up when
    // it is null.
    QKDropboxSyncHelper::sharedHelper().whenTransfersFinished([self = QPointer<QKAppDelegate>(this)] {
        if (!self)
            return;
        // Reset before the checks that may return early, so the command becomes available again
        // whichever way this ends.
        self->m_unlinkingDropbox = false;
        QKCommandRouter::shared().scheduleValidation();
        QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
        // Authorisation is tested again because it may have ended during the wait, leaving nothing
        // to unlink.
        if (!helper.hasAuthorizedClient())
            return;
        // Finished transfers do not mean that all changes arrived. Whatever is still pending
        // exists only in the local copy, so the user is asked once more before that copy goes.
        if (!helper.pendingUploads().isEmpty()) {
            QKAlert pending;
            pending.setMessageText(Localized("Some changes have not reached Dropbox yet."));
            pending.setInformativeText(Localized("If you unauthorize now, they are lost with the local copy."));
            pending.addCancelButton();
            QKAlert::setHasDestructiveAction(pending.addButton(Localized("Unauthorize")));
            if (pending.runModal() != QKAlert::SecondButtonReturn)
                return;
        }
        helper.unlink();
    });
}

// Builds a fresh list of the opened accounts whose files lie within the sync manager's area.
// Without a sync manager the list is empty, so closeDropboxAccounts then succeeds with nothing to
// do.
QList<QKAccountDocument *> QKAppDelegate::openDropboxAccounts() const
{
    QList<QKAccountDocument *> accounts;
    const QKApplicationSyncManager *engine = QKDropboxSyncHelper::sharedHelper().syncManager();
    if (!engine)
        return accounts;
    for (QKDocument *document : QKDocumentController::shared()->documents()) {
        auto *account = qobject_cast<QKAccountDocument *>(document);
        if (account && account->isOpened() && engine->containsURL(account->fileURL()))
            accounts.append(account);
    }
    return accounts;
}

// Walks a list of its own, so closing documents does not disturb the loop. It stops at the first
// account that cannot be saved: with A, B and C open and B failing, A is already closed while B
// and C stay open.
bool QKAppDelegate::closeDropboxAccounts()
{
    for (QKAccountDocument *account : openDropboxAccounts()) {
        // Saved before its window closes, so that a failure keeps the account open and says why.
        if (!account->isLocked()) {
            QKError error;
            // Text still being edited is committed first, since that can create the unsaved
            // changes tested next. If the commit fails, no save is tried and the account stays
            // open.
            if (!account->commitEditing())
                error = QKError(QKAccountDocument::ErrorDomain, 0, Localized("Some changes could not be saved."));
            else if (account->hasUnsavedChanges())
                error = account->save();
            if (error) {
                // The account promise can be null, in which case the message carries an empty
                // name.
                const QString name = account->accountPromise() ? account->accountPromise()->name() : QString();
                QKAlert alert;
                alert.setMessageText(Localized("Dropbox was not unauthorized."));
                alert.setInformativeText(
                    Localized("Account '%@' could not be saved: %@", name, error.localizedDescription()));
                alert.addOKButton();
                alert.runModal();
                return false;
            }
        }
        account->performClose();
    }
    return true;
}

void QKAppDelegate::unauthorizeDropbox(QObject *sender)
{
    deauthorizeDropbox(sender);
}

// Both Dropbox command names are covered because deauthorizeDropbox and unauthorizeDropbox lead to
// the same action. Any other item that is asked about here is enabled.
bool QKAppDelegate::validateMenuItem(QAction *item)
{
    const QByteArray action = QKCommandRouter::actionOf(item);
    if (action == "deauthorizeDropbox:" || action == "unauthorizeDropbox:")
        return QKDropboxSyncHelper::sharedHelper().hasAuthorizedClient() && !m_unlinkingDropbox;
    return true;
}

void QKAppDelegate::showPalvoroInformation(QObject *sender)
{
    Q_UNUSED(sender)
    runReleaseInformation();
}

// Needs the menu action as sender, since the language identifier is stored in it; with any other
// sender, or none, nothing changes. The choice is stored at once, but the alert tells the user
// that it applies from the next launch.
void QKAppDelegate::_changeLanguage(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    QKLocalizationCenter::shared().setCurrentLocalizationIdentifier(item->data().toString());
    if (QMenu *menu = languagesMenu()) {
        const QList<QAction *> items = menu->actions();
        for (QAction *each : items)
            each->setChecked(each == item);
    }
    QKAlert alert;
    alert.setMessageText(Localized("This change will take effect next launch."));
    alert.addButton(Localized("OK"));
    alert.runModal();
}

void QKAppDelegate::about(QObject *sender)
{
    QKAboutWindowController::shared().showWindow(sender);
}

void QKAppDelegate::contactSupport(QObject *sender)
{
    ZVSupportDialogWindowController::shared().showWindow(sender);
}

void QKAppDelegate::checkForUpdates(QObject *sender)
{
    JQUpdateProvider::shared().checkForUpdates(sender);
}

// Asks in order about a running update, edits that cannot be committed, and unsaved documents. A
// refusal at either question cancels at once, and only the last stage puts the decision off.
QKApplication::TerminateReply QKAppDelegate::applicationShouldTerminate()
{
    ZVUpdateProvider *updater = m_options.updateProvider ? m_options.updateProvider : &JQUpdateProvider::shared();
    if (updater->isCurrentlyDownloadingOrInstallingUpdate()) {
        QKAlert alert;
        alert.setMessageText(Localized("There is an update in progress. Do you really want to quit?"));
        alert.setInformativeText(Localized("Fimbo is either currently checking for available updates, or "
                                           "downloading an update. If you quit, the downloaded update will be "
                                           "discarded."));
        alert.addCancelButton();
        alert.addButton(Localized("Quit"));
        if (alert.runModal() != QKAlert::SecondButtonReturn)
            return QKApplication::TerminateCancel;
    }
    const QList<QKDocument *> documents = QKDocumentController::shared()->documents();
    bool allCommitted = true;
    for (QKDocument *document : documents) {
        // The loop does not stop at a failure: the remaining accounts still get their edits
        // committed, so as little as possible is lost if the user quits anyway.
        if (auto *account = qobject_cast<QKAccountDocument *>(document); account && !account->commitEditing())
            allCommitted = false;
    }
    if (!allCommitted) {
        // A field holds text that cannot be stored; quitting would drop it without a word.
        QKAlert alert;
        alert.setMessageText(Localized("Some changes could not be saved."));
        alert.setInformativeText(Localized("If you quit now, the changes that could not be saved are lost."));
        alert.addCancelButton();
        QKAlert::setHasDestructiveAction(alert.addButton(Localized("Quit Anyway")));
        if (alert.runModal() != QKAlert::SecondButtonReturn)
            return QKApplication::TerminateCancel;
    }
    // Checked after the commits, because they can turn typed text into unsaved changes. This also
    // runs after "Quit Anyway", so whatever can be saved still is. One unsaved document is enough,
    // as finishTerminationRequest saves them all.
    for (const QKDocument *document : documents) {
        if (document->hasUnsavedChanges()) {
            // The answer must reach the application after it knows the reply is pending.
            QTimer::singleShot(0, this, &QKAppDelegate::finishTerminationRequest);
            return QKApplication::TerminateLater;
        }
    }
    return QKApplication::TerminateNow;
}

// Completes a quit that was answered with TerminateLater. Each path through the callback sends one
// reply: true after a full save, otherwise the user's choice, where Cancel keeps the program
// running.
void QKAppDelegate::finishTerminationRequest()
{
    QKDocumentController::shared()->saveAllDocumentsAndReplyToApplicationTerminateRequest([](bool saved) {
        if (saved) {
            QKApplication::replyToApplicationShouldTerminate(true);
            return;
        }
        // Quitting now would lose what could not be saved: only the user may choose that.
        QKAlert alert;
        alert.setMessageText(Localized("Some changes could not be saved."));
        alert.setInformativeText(Localized("If you quit now, the changes that could not be saved are lost."));
        alert.addCancelButton();
        QKAlert::setHasDestructiveAction(alert.addButton(Localized("Quit Anyway")));
        QKApplication::replyToApplicationShouldTerminate(alert.runModal() == QKAlert::SecondButtonReturn);
    });
}
