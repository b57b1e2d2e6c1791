/*
 * Runs one open account: it reads the store into an object context, shows the window and its
 * modules, saves and synchronises on timers, and handles undo, import, export and closing. The
 * usual path is readDocument(), then showWindows(), which fills the module list and starts
 * autosave, at once or after the password. While m_locked is set, saveDocument(), undo, import and
 * export return early. m_currentModule is the module on screen; its pending edit is committed
 * before writing, undo, printing or a change of module. windowWillClose() stops the timers and has
 * the document closed from the event loop.
 */
#include "app/QKAccountDocument.h"

#include "importers/QKFimbo1AccountImporter.h"
#include "importers/QKProFact3AccountImporter.h"
#include "ui/cells/QKModuleCell.h"
#include "ui/controllers/QKAccountChooserWindowController.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/controllers/QKExportWindowController.h"
#include "ui/controllers/preferences/QKPreferencesWindowController.h"
#include "ui/export/PalvoroExport.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/views/toolbar/QKToolbarView.h"

#include "FimboCore/documents/QKAccountSynchronizationType.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKUndoManager.h"
#include "QKCore/Localized.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKExceptionCatcher.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKSequenceHelpers.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QListView>
#include <QMainWindow>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QtMath>

#include <fcntl.h>
#include <sys/stat.h>

// For errors the document makes itself; when the store fails to open, readDocument() keeps the
// store error's own domain.
const QString QKAccountDocument::ErrorDomain = QStringLiteral("QKAccountDocumentError");

namespace {

// Text for the log, such as <QKAccount: 0x55d0>, or nil for a null pointer.
QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("nil");
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(object->metaObject()->className()))
        .arg(quintptr(object), 0, 16);
}

} // namespace

// A null manager means the shared one, and a null chooser is replaced by the shared one when the
// window closes. The context has no store until readDocument() opens one in it.
QKAccountDocument::QKAccountDocument(
    QKDocumentManager *manager, Timing timing, QKAccountChooserWindowController *chooser, QObject *parent)
    : QKDocument(parent)
    , m_manager(manager ? manager : QKDocumentManager::sharedManager())
    , m_timing(timing)
    , m_chooser(chooser)
    , m_context(std::make_shared<QKManagedObjectContext>(&QKAccountStore::model()))
    , m_moduleClasses(QKModule::availableModules())
{
    // The timers just get their intervals here. The save timer first starts in startAutosave(),
    // when no password is needed or the right one was given, and the sync timer in
    // setUpSynchronization().
    m_saveTimer.setInterval(m_timing.autosaveInterval);
    connect(&m_saveTimer, &QTimer::timeout, this, &QKAccountDocument::autosaveTick);
    m_syncTimer.setInterval(m_timing.syncInterval);
    connect(&m_syncTimer, &QTimer::timeout, this, &QKAccountDocument::startSync);
    // Closed by the program rather than through its window, the window's close steps still run.
    connect(this, &QKDocument::willClose, this, [this] {
        // A document that never had a window has no such steps, and m_windowClosed prevents a
        // second run when windowWillClose() itself led to this close.
        if (m_windowController && !m_windowClosed)
            windowWillClose();
    });
}

QKAccountDocument::~QKAccountDocument()
{
    m_saveTimer.stop();
    m_syncTimer.stop();
    // Its callbacks use m_context, which is moved away below, so the sync manager has to go first.
    m_syncManager.reset();
    // The module works on the account: it goes before the window and the context.
    releaseCurrentModule();
    // releaseCurrentModule() has already taken the module's view out of the window, so this does
    // not delete a view that the module still refers to.
    delete m_windowController;
    // Work queued against the account (a notification, a popover's callback) may still reach
    // it right after the document went: keep the context a moment longer.
    std::shared_ptr<QKManagedObjectContext> context = std::move(m_context);
    // Put together now, as plain text, so that the delayed log entry does not have to touch the
    // account.
    const QString description = QStringLiteral("Extended lifetime of MOC: %1 and account: %2")
                                    .arg(describe(context.get()), describe(m_account));
    // The lambda holds the shared pointer, and the context lives until the timer has fired and the
    // lambda is gone. The timer is tied to qApp because the document itself will not be there any
    // more.
    QTimer::singleShot(
        m_timing.contextLifetime, qApp, [context, description] { QKLog(description, "deinit", __FILE__, __LINE__); });
}

QUrl QKAccountDocument::fileURL() const
{
    // Once setFileURL() has found or made a promise, its address counts rather than the base
    // class's copy.
    return m_accountPromise ? m_accountPromise->URL() : QKDocument::fileURL();
}

void QKAccountDocument::setFileURL(const QUrl &url)
{
    // The registry's entry of this folder, with or without a trailing slash.
    QKAccountPromisePtr promise;
    const QString wanted = url.toString(QUrl::FullyEncoded);
    if (m_manager) {
        const QList<QKAccountPromisePtr> promises = m_manager->accountPromises();
        for (const QKAccountPromisePtr &candidate : promises) {
            const QString known = candidate->URL().toString(QUrl::FullyEncoded);
            if (known.startsWith(wanted) || wanted.startsWith(known)) {
                promise = candidate;
                break;
            }
        }
    }
    // A folder the registry does not list gets a promise of its own, so the account's name and
    // address come from a promise in both cases.
    if (!promise)
        promise = QKAccountPromise::create(url);
    m_accountPromise = promise;
    QKDocument::setFileURL(url);
}

QString QKAccountDocument::fileType() const
{
    return QKAccountUTIType;
}

bool QKAccountDocument::hasUnsavedChanges() const
{
    // A field still being typed in is a change too: it is written to the account first.
    if (!m_locked && m_currentModule)
        m_currentModule->commitEditing();
    // The base class's own state answers first; after that the context counts as changed if it
    // says so or if its deleted, inserted or updated objects are not empty.
    if (QKDocument::hasUnsavedChanges())
        return true;
    if (!m_context)
        return false;
    return m_context->hasChanges() || !m_context->deletedObjects().isEmpty() || !m_context->insertedObjects().isEmpty()
        || !m_context->updatedObjects().isEmpty();
}

QWidget *QKAccountDocument::window() const
{
    // Null until the window has been loaded. Callers take null to mean that there is nothing to
    // attach a sheet to.
    return m_windowController && m_windowController->isWindowLoaded() ? m_windowController->window() : nullptr;
}

QKError QKAccountDocument::readDocument()
{
    // The store is opened at most once in a document's life; a later call returns without touching
    // it.
    if (m_configuredContext)
        return QKError();
    m_configuredContext = true;

    const QString name = m_accountPromise ? m_accountPromise->name() : QFileInfo(fileURL().toLocalFile()).fileName();
    const QString description = Localized("Account '%@' could not be opened.", name);
    const QString storePath = QKDocumentManager::persistentStoreURLForDocumentURL(fileURL()).toLocalFile();
    // Opening creates a missing store, which would turn any folder into an empty account.
    if (!QFileInfo(storePath).isFile())
        return QKError(ErrorDomain, QKAccount::NoAccountError, description,
            Localized("Failed to find an account object in document."));
    // The account is looked for before the open migrates anything: a store without one stays as it was.
    const auto hasAccount = [&](QKManagedObjectContext *context) {
        return QKAccount::accountInManagedObjectContext(context)
            ? QKError()
            : QKError(ErrorDomain, QKAccount::NoAccountError, description,
                Localized("Failed to find an account object in document."));
    };
    if (QKError error = m_context->openStore(storePath, hasAccount)) {
        // The new error names the account and carries the original along. Its reason falls back to
        // the original's description, so that the user does not get an empty explanation.
        const QString reason
            = error.localizedFailureReason().isEmpty() ? error.localizedDescription() : error.localizedFailureReason();
        return QKError(error.domain(), error.code(), description, reason, error);
    }
    // The context's history is the document's: every change made in the account is a step.
    // Undo and Redo follow it in the menus (and with them their keys).
    connect(m_context->undoManager(), &QKUndoManager::stateChanged, this,
        [] { QKCommandRouter::shared().scheduleValidation(); });
    // The check during the open kept no object, so the account is fetched again now that the store
    // is in place.
    m_account = QKAccount::accountInManagedObjectContext(m_context.get());
    if (!m_account)
        return QKError(ErrorDomain, QKAccount::NoAccountError, description,
            Localized("Failed to find an account object in document."));
    // Comes last, because it hands the opened context on to the sync manager.
    setUpSynchronization();
    return QKError();
}

void QKAccountDocument::setUpSynchronization()
{
    if (!m_accountPromise || !m_manager)
        return;
    const QKAccountSynchronizationType type = m_accountPromise->synchronizationType();
    QKApplicationSyncManager *applicationSyncManager = m_manager->applicationSyncManagerForSynchronizationType(type);
    // Synchronising needs both a manager for the chosen type and a root folder. If either is
    // absent, a type other than None leads to the alert at the end.
    if (applicationSyncManager && !applicationSyncManager->syncRootFolderURL().isEmpty()) {
        QKDocumentSyncContext syncContext;
        // The callbacks below use this document and m_context directly, so the sync manager must
        // not outlive them; the destructor resets it before the context goes.
        syncContext.context = m_context.get();
        syncContext.documentURL = fileURL();
        syncContext.hasChanges = [this] { return m_context->hasChanges(); };
        syncContext.save = [this] { return m_context->save(); };
        syncContext.mergeChangesFromStore = [this, name = m_accountPromise->name()] {
            // The store cannot be swapped under an open context; the copy is loaded on reopening.
            return QKError(ErrorDomain, 1, Localized("Account '%@' was changed on another device.", name),
                Localized("Close the account and open it again to see the changes."));
        };
        auto created = QKDocumentSyncManager::create(
            syncContext, applicationSyncManager, m_accountPromise->documentIdentifier());
        // Without a sync manager the timer starts all the same; startSync() then saves changes and
        // does nothing more.
        if (created) {
            m_syncManager = std::move(created.value());
            m_syncManager->setDelegate(this);
        }
        m_syncTimer.start();
        return;
    }
    if (type != QKAccountSynchronizationType::None) {
        QKAlert alert;
        alert.setMessageText(Localized("Account '%@' cannot be synced using %@.", m_accountPromise->name(),
            QKAccountSynchronizationTypeLocalizedName(type)));
        alert.setInformativeText(Localized("Make sure that iCloud is enabled or that you have authorized with "
                                           "Dropbox. You can re-authorize Dropbox from the Fimbo application menu."));
        alert.addOKButton();
        alert.runModal();
    }
}

QKError QKAccountDocument::writeDocument()
{
    // A locked account is not written, not even its file date.
    if (m_locked || !m_account)
        return QKError();
    // A field that cannot be stored stays marked in its field; the rest is saved.
    commitEditing();
    QKError saveError;
    // An unchanged context is neither saved nor uploaded, but the folder's date still moves below.
    if (m_context->hasChanges()) {
        saveError = m_context->save();
        // A failed save changed nothing the service does not already have.
        if (m_syncManager && !saveError) {
            // The upload may report after the document has gone, so the callback captures the file
            // name and not the document.
            const QString fileName = QFileInfo(fileURL().toLocalFile()).fileName();
            m_syncManager->uploadWholeStore(fileURL(), [fileName](bool success, const QKError &error) {
                if (success)
                    QKLog(QStringLiteral("Successfully uploaded a whole-store file [%1]").arg(fileName), "write()",
                        __FILE__, __LINE__);
                else
                    QKLog(QStringLiteral("There was an error uploading a whole-store file [%1] %2")
                              .arg(fileName, error ? error.debugDescription() : QStringLiteral("nil")),
                        "write()", __FILE__, __LINE__);
            });
        }
    }
    touchModificationDate();
    return saveError;
}

void QKAccountDocument::touchModificationDate() const
{
    const QString path = fileURL().toLocalFile();
    // An address that is not a local file has no path and no date to move. Otherwise the null time
    // argument below sets the folder's access and modification times to now.
    if (path.isEmpty())
        return;
    // The account is a folder, which QFile cannot open to set its time.
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
}

void QKAccountDocument::showWindows()
{
    // Made at the first call and kept; later calls just show the same window again.
    if (!m_windowController) {
        m_windowController = new QKAccountWindowController(this, this);
        m_windowController->window()->setWindowTitle(m_accountPromise ? m_accountPromise->name() : QString());
        // The window must exist by now, because setUpModuleList() fills its list and connects its
        // toolbar.
        windowControllerDidLoadNib();
    }
    m_windowController->showWindow(nullptr);
}

void QKAccountDocument::windowControllerDidLoadNib()
{
    if (m_didPerformWindowLoad)
        return;
    // From here on setModuleClasses() refuses a new list.
    m_didPerformWindowLoad = true;
    // Filled before the password is asked: the first module loads even for a protected account and
    // then lies disabled under the cover. Autosave waits for unlock() in that case.
    setUpModuleList();
    if (m_account && m_account->requiresPassword())
        beginPasswordGate();
    else
        startAutosave();
}

void QKAccountDocument::beginPasswordGate()
{
    // Set before the cover goes up; from now until unlock() the account is neither written nor
    // changed by undo or import.
    m_locked = true;
    auto *mainWindow = qobject_cast<QMainWindow *>(m_windowController->window());
    QWidget *content = mainWindow ? mainWindow->centralWidget() : m_windowController->window();
    m_lockCover = new QKView;
    m_lockCover->setObjectName(QStringLiteral("lockCover"));
    m_lockCover->setColor(QColor(40, 40, 44));
    QKView::addConstraints(m_lockCover, content);
    m_lockCover->show();
    m_lockCover->raise();
    // The cover hides the module; nothing under it may take a key or a click either.
    if (m_windowController->contentView())
        m_windowController->contentView()->setEnabled(false);
    // showWindows() shows the window after this method has returned, so the sheet is put off for a
    // moment to have a window it can hang on.
    QPointer<QKAccountDocument> self(this);
    QTimer::singleShot(m_timing.passwordSheetDelay, this, [self] {
        if (self)
            self->showPasswordSheet();
    });
}

void QKAccountDocument::showPasswordSheet()
{
    QWidget *documentWindow = window();
    // Both may have changed during the delay, so they are looked at again.
    if (!documentWindow || !m_locked)
        return;
    QKAlert alert;
    alert.setMessageText(Localized("This account requires password in order to open:"));
    alert.addOKButton();
    alert.addCancelButton();
    QPointer<QKAccountDocument> self(this);
    // No text means the sheet was given up, and the account closes again. A wrong password closes
    // it too: there is no second try, and the account has to be opened anew.
    alert.beginSheetModal(QString(), true, documentWindow, [self](std::optional<QString> text) {
        if (!self)
            return;
        if (!text) {
            self->performClose();
            return;
        }
        if (self->m_account && self->m_account->checkPassword(*text)) {
            self->unlock();
            return;
        }
        QKAlert wrong;
        wrong.setMessageText(Localized("Password doesn't match."));
        wrong.addOKButton();
        wrong.runModal();
        // runModal() runs an event loop of its own, in which the document may have been deleted.
        if (self)
            self->performClose();
    });
}

void QKAccountDocument::unlock()
{
    m_locked = false;
    delete m_lockCover.data();
    if (m_windowController && m_windowController->contentView())
        m_windowController->contentView()->setEnabled(true);
    // Held back by windowControllerDidLoadNib() while the password was outstanding; the first tick
    // comes one full interval from now.
    startAutosave();
}

void QKAccountDocument::startAutosave()
{
    m_saveTimer.start();
}

void QKAccountDocument::autosaveTick()
{
    // An open modal dialog may be in the middle of an edit: try again at the next tick.
    if (QApplication::activeModalWidget())
        return;
    // Every tick saves, so that the file's date also moves when nothing changed.
    saveDocument();
}

bool QKAccountDocument::commitEditing()
{
    // With the account locked or no module on screen there is no edit to write, which counts as
    // success. False comes from the module and means that an edit could not be stored.
    if (m_locked || !m_currentModule)
        return true;
    return m_currentModule->commitEditing();
}

void QKAccountDocument::saveDocument(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_locked)
        return;
    if (QKError error = save()) {
        QK_LOG(QStringLiteral("Failed to save %1: %2").arg(fileURL().toLocalFile(), error.debugDescription()));
        // The changes stay in the context; one alert at a time, however many ticks fail.
        QWidget *documentWindow = window();
        // A failure is logged at each attempt, but no second sheet is put on a window that already
        // has one.
        if (documentWindow && !QKWindowController::attachedSheet(documentWindow)) {
            QKAlert alert(error);
            alert.beginSheetModal(documentWindow);
        }
    }
}

void QKAccountDocument::startSync()
{
    // The same rule as in autosaveTick(): a dialog may hold a half-made edit.
    if (QApplication::activeModalWidget())
        return;
    // Changes are saved first, so that the synchronisation starts from a store that has them. This
    // goes straight to the context: unlike writeDocument(), it neither commits the field being
    // typed in nor moves the folder's date. A failed save is logged and the synchronisation still
    // starts.
    if (m_context->hasChanges()) {
        if (QKError error = m_context->save())
            QKLog(QStringLiteral("Failed automatic save %1").arg(error.debugDescription()), "_startSync()", __FILE__,
                __LINE__);
    }
    // True when no sync manager could be made; the tick has then served for saving alone.
    if (!m_syncManager)
        return;
    const QString fileName = QFileInfo(fileURL().toLocalFile()).fileName();
    m_syncManager->startSynchronization([fileName](bool success, const QKError &error) {
        if (success)
            QKLog(QStringLiteral("Successfully synced [%1]").arg(fileName), "_startSync()", __FILE__, __LINE__);
        else
            QKLog(QStringLiteral("There was an error syncing [%1] %2").arg(fileName, error.debugDescription()),
                "_startSync()", __FILE__, __LINE__);
    });
}

void QKAccountDocument::documentSyncManagerDidFailToSaveSynchronizationContextWithError(
    QKDocumentSyncManager *manager, const QKError &error)
{
    Q_UNUSED(manager)
    Q_UNUSED(error)
    const QString name = m_accountPromise ? m_accountPromise->name() : QString();
    // Tied to qApp with a copy of the name, so the notice still appears if the document is gone by
    // the end of the delay.
    QTimer::singleShot(m_timing.syncFailureNoticeDelay, qApp, [name] {
        QKSystemNotificationCenter::shared().showNotification(
            Localized("There was an issue during synchronization of %@.", name),
            Localized("If these issues persist, please contact our support."));
    });
}

void QKAccountDocument::performClose(QObject *sender)
{
    // A visible window is closed through its controller. With none on screen windowWillClose() is
    // called directly, without the questions that windowShouldClose() asks.
    Q_UNUSED(sender)
    if (m_windowController && m_windowController->isWindowLoaded() && m_windowController->window()->isVisible())
        m_windowController->close();
    else
        windowWillClose();
}

bool QKAccountDocument::windowShouldClose()
{
    // While locked, nothing is committed or written, so there is nothing to ask about.
    if (m_locked)
        return true;
    // Up to two questions follow one another: this one for fields whose edits cannot be stored,
    // the later one for a save that fails.
    if (!commitEditing()) {
        QKAlert alert;
        alert.setMessageText(Localized("Some changes could not be saved."));
        alert.setInformativeText(
            Localized("If you close the account now, the changes that could not be saved are lost."));
        alert.addCancelButton();
        QKAlert::setHasDestructiveAction(alert.addButton(Localized("Close Anyway")));
        // Cancel was added first, so the second button is Close Anyway; any other answer keeps the
        // window open.
        if (alert.runModal() != QKAlert::SecondButtonReturn)
            return false;
        // The marked fields go with the window; what could be written is saved below.
    }
    if (!hasUnsavedChanges())
        return true;
    const QKError error = save();
    if (!error)
        return true;
    QKAlert alert;
    alert.setMessageText(error.localizedDescription());
    alert.setInformativeText(Localized("If you close the account now, the changes that could not be saved are lost."));
    alert.addCancelButton();
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Close Anyway")));
    if (alert.runModal() != QKAlert::SecondButtonReturn)
        return false;
    // The user gave these changes up. Taking them back leaves the context without changes, so that
    // closing does not try to save them again.
    m_context->rollback();
    return true;
}

void QKAccountDocument::windowWillClose()
{
    // Several paths lead here, performClose() and the willClose handler among them; the flag lets
    // the steps run once.
    if (m_windowClosed)
        return;
    m_windowClosed = true;
    // An import that is still running checks m_windowClosed before it restarts the timers, so they
    // stay stopped.
    m_saveTimer.stop();
    m_syncManager.reset();
    m_syncTimer.stop();

    // Only account windows count: a popover, a sheet, an alert or the About window left on
    // screen must not keep the chooser away, or the program would run with no way back.
    bool otherAccountWindow = false;
    const QList<QKDocument *> documents = QKDocumentController::shared()->documents();
    for (QKDocument *document : documents) {
        auto *account = qobject_cast<QKAccountDocument *>(document);
        if (account && account != this && account->hasOpenWindow())
            otherAccountWindow = true;
    }
    if (!otherAccountWindow) {
        // The chooser given to the constructor is preferred; the shared one stands in when there
        // is none.
        QKAccountChooserWindowController *chooser
            = m_chooser ? m_chooser.data() : QKAccountChooserWindowController::sharedAccountChooser();
        chooser->showChooser();
    }
    // The document ends with its window; the controller lets it go.
    QPointer<QKAccountDocument> self(this);
    // Put off to the event loop because the caller may still be inside the window's own closing.
    // By then the document may have been closed in another way, hence the test of isOpened().
    QTimer::singleShot(0, this, [self] {
        if (self && self->isOpened())
            self->close();
    });
}

void QKAccountDocument::setModuleClasses(const QList<QKModuleClass> &moduleClasses)
{
    // A row's number is also its index in m_moduleClasses. Replacing the list after the rows were
    // made would let a row load the wrong module.
    if (m_didPerformWindowLoad) {
        QK_LOG(QStringLiteral("The module list is filled once, when the window loads"));
        return;
    }
    m_moduleClasses = moduleClasses;
}

int QKAccountDocument::moduleRowHeight(int contentHeight, int rows)
{
    // No rows would mean a division by zero, so the least height is returned. Otherwise the height
    // is shared out: 600 pixels over 8 rows give 75 each, while 300 over 8 give 37, which is
    // raised to 48.
    if (rows <= 0)
        return 48;
    return qMax(contentHeight / rows, 48);
}

void QKAccountDocument::setUpModuleList()
{
    QListView *list = m_windowController->moduleTableView();
    auto *model = qobject_cast<QStandardItemModel *>(list->model());
    model->clear();
    // Rows are added in the list's order, which moduleTableViewSelectionDidChange() relies on when
    // it turns a row back into a class.
    for (const QKModuleClass &moduleClass : std::as_const(m_moduleClasses)) {
        auto *row = new QStandardItem(moduleClass.moduleName());
        row->setData(QVariant::fromValue(moduleClass), QKModuleCell::ModuleClassRole);
        row->setData(moduleClass.className(), Qt::UserRole);
        row->setEditable(false);
        model->appendRow(row);
    }
    // An empty module list gives no value, and the list view then keeps the width it has.
    const std::optional<qreal> width = findMaxValue(m_moduleClasses, &QKModuleCell::widthFor);
    // A name must fit drawn bold too, when its row is selected.
    const std::optional<qreal> selectedWidth = findMaxValue(m_moduleClasses, &QKModuleCell::selectedWidthFor);
    if (width) {
        // Rounded up, since 120.3 cut to 120 would be too narrow for the widest name. The scroll
        // bar is not included; windowDidResize() adds it when needed.
        m_moduleListWidth = qCeil(qMax(*width, selectedWidth.value_or(0.0)));
        list->setFixedWidth(m_moduleListWidth);
    }
    // The delegate and the signal have to be in place before the first row is selected, because
    // that selection loads the first module and loading reloads the toolbar.
    m_windowController->toolbarView()->setDelegate(this);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &QKAccountDocument::moduleTableViewSelectionDidChange);
    // The list starts on its first module.
    if (model->rowCount() > 0)
        list->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // Gives the new rows their heights now rather than at the first resize.
    windowDidResize();
}

void QKAccountDocument::windowDidResize()
{
    QWidget *content = m_windowController ? m_windowController->contentView() : nullptr;
    QListView *list = m_windowController ? m_windowController->moduleTableView() : nullptr;
    auto *model = list ? qobject_cast<QStandardItemModel *>(list->model()) : nullptr;
    // A resize may come before the window controller or the list's model exists.
    if (!content || !model)
        return;
    const int height = moduleRowHeight(content->height(), model->rowCount());
    // Rows that do not fit scroll: the scroll bar gets its own room beside the names.
    if (m_moduleListWidth > 0) {
        // With 8 rows in 300 pixels, 8 times 48 is 384 and the list scrolls; in 600 pixels 8 times
        // 75 fits exactly and needs no bar.
        const bool scrolls = height * model->rowCount() > content->height();
        list->setFixedWidth(
            m_moduleListWidth + (scrolls ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0));
    }
    // The first row speaks for the others, as they all get the same height together; an unchanged
    // height spares setting every row again.
    if (model->rowCount() > 0 && model->item(0)->sizeHint().height() == height)
        return;
    for (int row = 0; row < model->rowCount(); ++row)
        model->item(row)->setSizeHint(QSize(m_moduleListWidth > 0 ? m_moduleListWidth : list->width(), height));
}

void QKAccountDocument::moduleTableViewSelectionDidChange()
{
    QListView *list = m_windowController->moduleTableView();
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        // The list always shows which module is on screen.
        if (m_currentModuleRow >= 0)
            list->selectionModel()->select(
                list->model()->index(m_currentModuleRow, 0), QItemSelectionModel::ClearAndSelect);
        return;
    }
    const int row = selected.constFirst().row();
    // While a module is on screen, putting the selection back as above signals again and ends
    // here. So does the select() in moduleNeedsToSwitchToModuleOfClass(), which sets the row
    // beforehand. Without this test the module would be made twice.
    if (row == m_currentModuleRow && m_currentModule)
        return;
    m_currentModuleRow = row;
    loadModule(m_moduleClasses.at(row).create(m_account, this));
}

void QKAccountDocument::releaseCurrentModule()
{
    QKModule *previous = m_currentModule;
    // Cleared first, so that code running while the view is taken away no longer finds the old
    // module as the current one.
    m_currentModule = nullptr;
    if (!previous)
        return;
    if (previous->isViewLoaded()) {
        QWidget *view = previous->view();
        view->hide();
        // Without a parent the view is out of the window's layout and is not deleted along with
        // the window.
        view->setParent(nullptr);
    }
    // The module may be the one asking for the change, still inside its own code.
    previous->deleteLater();
}

void QKAccountDocument::loadModule(QKModule *module)
{
    // What is being typed in the module that goes belongs to the account.
    if (m_currentModule && !m_locked)
        m_currentModule->commitEditing();
    // The result of the commit is not looked at: the change of module goes ahead even when an edit
    // could not be stored.
    releaseCurrentModule();
    if (!module)
        return;
    // As a child of the document the module is deleted with it at the latest.
    module->setParent(this);
    m_currentModule = module;
    if (QWidget *enclosing = m_windowController->moduleEnclosingView()) {
        QWidget *view = module->view();
        enclosing->layout()->addWidget(view);
        view->show();
        m_windowController->moduleViewDidChange();
    }
    // Comes last, because the toolbar's items are answered by toolbarItemsForToolbarView() from
    // m_currentModule, which must be the new module by then.
    m_windowController->toolbarView()->reloadItems();
}

QList<std::shared_ptr<QKToolbarItem>> QKAccountDocument::toolbarItemsForToolbarView(QKToolbarView *toolbarView)
{
    if (!m_currentModule)
        return {};
    return m_currentModule->toolbarItemsForToolbarView(toolbarView);
}

void QKAccountDocument::moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &moduleClass, QKObject *item)
{
    // The index is -1 for a class that is not in the list, for example when setModuleClasses()
    // left it out.
    const int row = m_moduleClasses.indexOf(moduleClass);
    if (row < 0 || !m_windowController) {
        QK_LOG(QStringLiteral("No module %1 in the module list").arg(moduleClass.className()));
        return;
    }
    // Loading the module commits an edit and lets the old module go, and the item could be deleted
    // on the way. The pointer is then null and nothing gets selected.
    QPointer<QKObject> target(item);
    // The new instance is made here, not by the selection change.
    m_currentModuleRow = row;
    QListView *list = m_windowController->moduleTableView();
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    QKModule *module = moduleClass.create(m_account, this);
    loadModule(module);
    // Selecting an item takes a list-based module; any other kind just comes up.
    if (auto *listModule = qobject_cast<QKListBasedModule *>(module); listModule && target)
        listModule->selectItem(target);
}

void QKAccountDocument::search(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_currentModule)
        m_currentModule->selectSearchField(nullptr);
}

void QKAccountDocument::printDocument(QObject *sender)
{
    // The module prints if it also implements QKPrintableModule. With no module on screen the cast
    // gives null as well.
    auto *printable = dynamic_cast<QKPrintableModule *>(m_currentModule.data());
    if (!printable)
        return;
    // Lets the print include the value still being typed.
    m_currentModule->commitEditing();
    printable->print(sender);
}

QKPreferencesWindowController *QKAccountDocument::preferencesWindowController() const
{
    return m_preferencesWindowController;
}

void QKAccountDocument::preferences(QObject *sender)
{
    if (m_locked || !m_account)
        return;
    m_preferencesWindowController = QKPreferencesWindowController::controller(m_account);
    // The window edits the account of the account window in front, whichever document that is.
    m_preferencesWindowController->followCurrentDocument(QKDocumentController::shared(), [](QKDocument *document) {
        auto *accountDocument = qobject_cast<QKAccountDocument *>(document);
        // A document of another kind gives an empty entry, so the preferences have no account to
        // edit.
        if (!accountDocument)
            return QKPreferencesWindowController::DocumentAccount();
        return QKPreferencesWindowController::DocumentAccount {accountDocument->account(), accountDocument->isLocked()};
    });
    m_preferencesWindowController->showWindow(sender);
}

bool QKAccountDocument::validateMenuItem(QAction *item)
{
    // Printing needs a printable module, and undo and redo need an unlocked account with a step to
    // take. Actions not named here are reported as available; import, export and preferences check
    // the lock themselves when they run.
    const QByteArray action = QKCommandRouter::actionOf(item);
    if (action == "printDocument:")
        return dynamic_cast<QKPrintableModule *>(m_currentModule.data()) != nullptr;
    if (action == "undo:" || action == "redo:") {
        const QKUndoManager *history = undoManager();
        return !m_locked && history && (action == "undo:" ? history->canUndo() : history->canRedo());
    }
    return true;
}

QKUndoManager *QKAccountDocument::undoManager() const
{
    // Null when the context is gone or keeps no history; undo(), redo() and validateMenuItem()
    // then treat the step as not available.
    return m_context && m_context->hasUndoManager() ? m_context->undoManager() : nullptr;
}

void QKAccountDocument::undo(QObject *sender)
{
    Q_UNUSED(sender)
    QKUndoManager *history = undoManager();
    if (m_locked || !history)
        return;
    // What is still being typed becomes a step of its own first, the one this undo takes back.
    if (!commitEditing())
        return;
    history->undo();
}

void QKAccountDocument::redo(QObject *sender)
{
    Q_UNUSED(sender)
    QKUndoManager *history = undoManager();
    // As in undo(), an edit that cannot be stored stops the step. The order of the tests matters:
    // the commit is not tried on a locked account or without a history.
    if (m_locked || !history || !commitEditing())
        return;
    history->redo();
}

void QKAccountDocument::importFromVersion1(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_locked || !m_account || !window())
        return;
    // Passed as a name for the log and a function that makes the importer, because two instances
    // are needed: one is asked for its file extensions, the other does the import.
    const ImporterClass importerClass {
        QStringLiteral("QKFimbo1AccountImporter"), [] { return std::make_unique<QKFimbo1AccountImporter>(); }};
    // The 1.x program wrote numbers and dates in the Czech or Slovak form.
    const QString locale = QLocale().name();
    // name() gives the language before the country, such as cs_CZ or sk_SK, so the prefix decides
    // by language alone.
    if (locale.startsWith(QLatin1String("cs")) || locale.startsWith(QLatin1String("sk"))) {
        _importDataUsingImporterClass(importerClass);
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Due to technical reasons, it is not advised to import 1.x accounts under English "
                                   "locale. Please consider switching your system language to Czech and restarting "
                                   "Fimbo 2 before performing the import."));
    alert.setInformativeText(Localized("It is recommended to Czech users to even create accounts under Czech locale, "
                                       "because Fimbo 2 prepopulates the account with data in the current locale."));
    alert.addCancelButton();
    alert.addButton(Localized("Proceed Anyway"));
    QPointer<QKAccountDocument> self(this);
    // Cancel was added first, so the second button is Proceed Anyway. The document may have gone
    // while the sheet was up, hence the test of `self`.
    alert.beginSheetModal(window(), [self, importerClass](int response) {
        if (self && response == QKAlert::SecondButtonReturn)
            self->_importDataUsingImporterClass(importerClass);
    });
}

void QKAccountDocument::importFromProFact3(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_locked || !m_account || !window())
        return;
    QPointer<QKAccountDocument> self(this);
    // Unlike the 1.x import, this one has a prepare step: it turns the chosen backup into the
    // folder the user extracted, and returning nothing ends the import.
    _importDataUsingImporterClass(
        {QStringLiteral("QKProFact3AccountImporter"), [] { return std::make_unique<QKProFact3AccountImporter>(); },
            [self](const QUrl &backup) { return self ? self->_askUserToExtractCABArchive(backup) : std::nullopt; }});
}

std::optional<QUrl> QKAccountDocument::_askUserToExtractCABArchive(const QUrl &backup)
{
    QKAlert alert;
    alert.setMessageText(Localized("Fimbo needs you to extract the contents of this account using another software. "
                                   "Please extract the contents of this account and select the folder in the "
                                   "following dialog."));
    alert.setInformativeText(
        Localized("The .cab archives can be extracted e.g. by The Unarchiver (free on the AppStore)."));
    // The answers below depend on this order: the first button goes on to pick a folder, the
    // second cancels, the third opens the store page.
    alert.addButton(Localized("Select Extracted Contents..."));
    alert.addCancelButton();
    alert.addButton(Localized("Show The Unarchiver on the AppStore"));
    const int response = alert.runModal();
    // Showing the store page ends this import; the user starts it again once the archive is
    // extracted.
    if (response == QKAlert::ThirdButtonReturn) {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://apps.apple.com/app/the-unarchiver/id425424353")));
        return std::nullopt;
    }
    if (response != QKAlert::FirstButtonReturn)
        return std::nullopt;
    // The folder dialog starts in the directory of the backup, a likely place for the extracted
    // contents.
    const QString start = backup.isLocalFile() ? QFileInfo(backup.toLocalFile()).absolutePath() : QString();
    const QString folder = QFileDialog::getExistingDirectory(window(), QString(), start);
    if (folder.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(folder);
}

void QKAccountDocument::_importDataUsingImporterClass(const ImporterClass &importerClass)
{
    if (m_locked || !m_account || !window())
        return;
    // This importer is asked for its extensions and then dropped; _importData() makes its own.
    const QStringList extensions = importerClass.create()->requiredFileNameExtensions();
    auto *panel = new QFileDialog(window(), Localized("Import"));
    panel->setObjectName(QStringLiteral("importOpenPanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    // Extensions such as xml and cab give the filter "Accounts (*.xml *.cab)". An importer that
    // names none leaves the panel without a filter.
    if (!extensions.isEmpty()) {
        QStringList patterns;
        for (const QString &extension : extensions)
            patterns.append(QStringLiteral("*.") + extension);
        panel->setNameFilter(Localized("Accounts") + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    QPointer<QKAccountDocument> self(this);
    QPointer<QFileDialog> guard(panel);
    QKWindowController::beginSheet(panel, window(), [self, guard, importerClass](int response) {
        // Copied out before the panel is let go, which happens for a refusal as well as for a
        // choice.
        const QList<QUrl> urls = guard ? guard->selectedUrls() : QList<QUrl>();
        if (guard)
            guard->deleteLater();
        if (!self || response != QDialog::Accepted || urls.isEmpty())
            return;
        // Not from inside the panel's own closing: the import may ask and wait in an event loop
        // of its own, which must not delete the panel under it.
        const QUrl url = urls.constFirst();
        // With the document as receiver, Qt drops the queued call if the document is deleted
        // before its turn.
        QMetaObject::invokeMethod(
            self.data(),
            [self, importerClass, url] {
                if (self)
                    self->_importData(importerClass, url);
            },
            Qt::QueuedConnection);
    });
}

void QKAccountDocument::_importData(const ImporterClass &importerClass, const QUrl &url)
{
    // The account may have locked or closed while the panel was up.
    if (m_locked || !m_account || !window())
        return;
    (void)commitEditing();
    // The edit committed just above precedes the change guard, so it is not part of the import
    // that may be taken back.
    QUrl source = url;
    if (importerClass.prepare) {
        const std::optional<QUrl> prepared = importerClass.prepare(url);
        // The prepare step may show dialogs, and the account can lock or close while they are up.
        if (!prepared || m_locked || !m_account)
            return;
        source = *prepared;
    }
    std::unique_ptr<QKAccountImporter> importer = importerClass.create();
    // The progress sheet lets events run between the importer's steps: no autosave or
    // synchronisation may touch the context until the import is kept or taken back.
    const bool autosaving = m_saveTimer.isActive();
    const bool synchronizing = m_syncTimer.isActive();
    m_saveTimer.stop();
    m_syncTimer.stop();
    // Runs at each return below, the failing ones included. If the window closed during the
    // import, the timers stay stopped.
    const auto restartTimers = qScopeGuard([this, autosaving, synchronizing] {
        if (autosaving && !m_windowClosed)
            m_saveTimer.start();
        if (synchronizing && !m_windowClosed)
            m_syncTimer.start();
    });

    // Shown once the importer reports its first step.
    std::unique_ptr<QProgressDialog> progress;
    importer->setProgressHandler([this, &progress](int done, int total) {
        // Made at the first report, because the total is not known earlier; an import that fails
        // before that shows no dialog at all.
        if (!progress) {
            progress
                = std::make_unique<QProgressDialog>(Localized("Importing…"), Localized("Cancel"), 0, total, window());
            progress->setObjectName(QStringLiteral("importProgress"));
            progress->setWindowModality(Qt::WindowModal);
            // Shown without the usual delay. With automatic closing and resetting off, it also
            // stays up when `done` reaches the total, until it is deleted below.
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        progress->setValue(done);
        // The import runs in this same thread, so the dialog can be drawn and its Cancel button
        // clicked just while events are let through here.
        QCoreApplication::processEvents();
        // False tells the importer that the user cancelled.
        return !progress->wasCanceled();
    });

    // Everything the import does is taken back unless it succeeds: an error, a cancellation
    // or an exception leaves the account as it was.
    QKChangeGuard guard(m_context.get());
    QKError error;
    QString exception;
    // Two kinds of failure are kept apart: `error` is what the importer returns, `exception`
    // describes what it threw, in which case `finished` is false.
    const bool finished
        = QKExceptionCatcher::performBlock([&] { error = importer->importDataFromURL(source, m_account); },
            [&](const QString &description) { exception = description; });
    // Read before the dialog is deleted; without a dialog nothing can have been cancelled. An
    // importer that ran to its end in spite of Cancel is taken back as well.
    const bool cancelled = progress && progress->wasCanceled();
    progress.reset();
    if (!finished) {
        guard.rollback();
        QKLog(QStringLiteral("failed to import an account using importer %1 due to a thrown exception - %2")
                  .arg(importerClass.name, exception),
            "_importDataUsingImporterClass(_:)", __FILE__, __LINE__);
        QKAlert alert;
        alert.setMessageText(Localized("An error occurred while importing this account."));
        alert.setInformativeText(Localized("Nothing was imported. If this keeps happening, please send the log "
                                           "file (%@) to our support.",
            QKLogFilePath()));
        alert.addOKButton();
        alert.beginSheetModal(window());
        return;
    }
    if (error || cancelled) {
        guard.rollback();
        // A cancellation gets no alert, whether the dialog or the importer's own error tells of
        // it.
        if (!cancelled && !QKAccountImporter::isCancellation(error))
            QKAlert(error).beginSheetModal(window());
    } else {
        guard.commit();
    }
    // The shown module is made again, so that it lists what came in (or no longer shows what
    // was taken back).
    if (m_currentModule && m_currentModuleRow >= 0 && m_currentModuleRow < m_moduleClasses.size())
        loadModule(m_moduleClasses.at(m_currentModuleRow).create(m_account, this));
}

void QKAccountDocument::exportInvoices(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_locked || !m_account || !window())
        return;
    // One export at a time: while a controller is held, another call does nothing.
    if (m_exportWindowController)
        return;
    auto *controller = new QKExportWindowController(QStringLiteral("QKExportWindowController"), this);
    controller->setAccount(m_account);
    m_exportWindowController = controller;
    QPointer<QKExportWindowController> guard(controller);
    // The controller is let go whatever the answer was, and by deleteLater(), since the sheet is
    // still ending when this runs.
    controller->beginSheet(window(), [guard](int) {
        if (guard)
            guard->deleteLater();
    });
}

void QKAccountDocument::exportForPalvoro(QObject *sender)
{
    Q_UNUSED(sender)
    if (m_locked || !m_account || !window())
        return;
    const QString suffix = PalvoroExport::fileNameExtension();
    auto *panel = new QFileDialog(window(), Localized("Export for Palvoro"));
    panel->setObjectName(QStringLiteral("palvoroSavePanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // Completes a name that the user types without an extension.
    panel->setDefaultSuffix(suffix);
    panel->setNameFilter(QStringLiteral("Palvoro (*.%1)").arg(suffix));
    panel->selectFile((m_accountPromise ? m_accountPromise->name() : QString()) + u'.' + suffix);
    QPointer<QKAccountDocument> self(this);
    QPointer<QFileDialog> guard(panel);
    QKWindowController::beginSheet(panel, window(), [self, guard](int response) {
        const QList<QUrl> urls = guard ? guard->selectedUrls() : QList<QUrl>();
        if (guard)
            guard->deleteLater();
        // The account may have locked or closed while the panel was up, so the tests from the
        // start are made again along with those of the answer.
        if (!self || response != QDialog::Accepted || urls.isEmpty() || self->m_locked || !self->m_account)
            return;
        (void)self->commitEditing();
        // The edit committed just above is part of the export; one that could not be stored does
        // not hold the export up.
        if (const QKError error = PalvoroExport {self->m_account, urls.constFirst()}.exportAccount()) {
            QKLog(QStringLiteral("Error exporting: ") + error.debugDescription(), "exportForPalvoro(_:)", __FILE__,
                __LINE__);
            // With the window gone by now, the error is just logged.
            if (self->window())
                QKAlert(error).beginSheetModal(self->window());
        }
    });
}
