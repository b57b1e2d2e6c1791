#pragma once

#include "FimboCore/documents/QKAccountPromise.h"
#include "FimboCore/documents/QKDocument.h"
// QKDocumentSyncManager.h holds a QPointer of this class but includes only its declaration.
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKDocumentSyncManager.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "FimboCore/documents/QKDocumentManager.h"
#include "QKCoreUI/QKView.h"
#include "ui/controllers/QKAccountChooserWindowController.h"
#include "ui/controllers/QKAccountWindowControllerDelegate.h"
#include "ui/controllers/QKExportWindowController.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/views/toolbar/QKToolbarViewDelegate.h"

#include <QList>

class QKAccount;
class QKAccountImporter;
class QKAccountWindowController;
class QKManagedObjectContext;
class QKUndoManager;
class QKPreferencesWindowController;

class QAction;

// The document's intervals, in milliseconds; tests shorten them.
struct QKAccountDocumentTiming
{
    int autosaveInterval = 30000;
    int syncInterval = 30000;
    int passwordSheetDelay = 500;
    int syncFailureNoticeDelay = 1000;
    int contextLifetime = 3000;
};

// The document of one account: opens the account's store and finds its account, shows one
// module at a time beside the module list, keeps the window gated behind the account password,
// autosaves and synchronises every 30 seconds, and brings the account chooser back when its
// window was the last one.
class QKAccountDocument : public QKDocument,
                          public QKDocumentSyncManagerDelegate,
                          public QKAccountWindowControllerDelegate,
                          public QKModuleDelegate,
                          public QKToolbarViewDelegate
{
    Q_OBJECT

public:
    static const QString ErrorDomain; // "QKAccountDocumentError"

    using Timing = QKAccountDocumentTiming;

    explicit QKAccountDocument(QKDocumentManager *manager, Timing timing = Timing(),
        QKAccountChooserWindowController *chooser = nullptr, QObject *parent = nullptr);
    ~QKAccountDocument() override;

    QUrl fileURL() const override;
    void setFileURL(const QUrl &url) override;
    QString fileType() const override;
    bool hasUnsavedChanges() const override;
    void showWindows() override;

    QKAccount *account() const { return m_account; }
    QKAccountPromisePtr accountPromise() const { return m_accountPromise; }
    QKManagedObjectContext *managedObjectContext() const { return m_context.get(); }
    // The account's undo history (its context's); none before the account is read.
    QKUndoManager *undoManager() const;
    QKAccountWindowController *windowController() const { return m_windowController; }
    // The preferences window this document last opened, while it is open.
    QKPreferencesWindowController *preferencesWindowController() const;
    QWidget *window() const;
    // The window is up (shown and not closed yet).
    bool hasOpenWindow() const { return !m_windowClosed && window() && window()->isVisible(); }

    // Password-protected and not unlocked yet: nothing reaches the account.
    bool isLocked() const override { return m_locked; }
    bool isAutosaving() const { return m_saveTimer.isActive(); }
    bool isSynchronizing() const { return m_syncTimer.isActive(); }
    // The view covering a locked window.
    QKView *lockCover() const { return m_lockCover; }

    // Writes what the user is still typing in the current module to the account. False when a
    // field holds text that cannot be stored (it stays marked in its field).
    bool commitEditing();

    // Asked before the window closes: pending edits and changes are saved first, and what
    // cannot be saved keeps the window open unless the user chooses to drop it.
    bool windowShouldClose() override;
    // Called by the window controller when the user closes the window, and by the document
    // when it closes without its window closing first; runs once.
    void windowWillClose() override;

    void documentSyncManagerDidFailToSaveSynchronizationContextWithError(
        QKDocumentSyncManager *manager, const QKError &error) override;

    // The module list's classes (the registry's unless set before the window loads).
    QList<QKModuleClass> moduleClasses() const { return m_moduleClasses; }
    void setModuleClasses(const QList<QKModuleClass> &moduleClasses);
    // The module shown now; a new instance on every change of the list's selection.
    QKModule *currentModule() const { return m_currentModule; }
    // A content of `contentHeight` shared by `rows` rows, none lower than 48.
    static int moduleRowHeight(int contentHeight, int rows);
    void windowDidResize() override;

    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;
    void moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &moduleClass, QKObject *item) override;

public slots:
    void saveDocument(QObject *sender = nullptr);
    // Edit menu: the account's last change put back or made again (what is being typed is
    // committed first). A field with its own text to undo takes the command before this.
    void undo(QObject *sender = nullptr);
    void redo(QObject *sender = nullptr);
    void performClose(QObject *sender = nullptr);
    // Find: the current module's search field.
    void search(QObject *sender = nullptr);
    // Print: the current module's object, when the module prints.
    void printDocument(QObject *sender = nullptr);
    // The preferences window, on this account (a locked account takes no command).
    void preferences(QObject *sender = nullptr);
    // Data exchange. Imports are all or nothing; a locked account takes none of these.
    void importFromVersion1(QObject *sender = nullptr);
    void importFromProFact3(QObject *sender = nullptr);
    // The sent-invoices export sheet (the "export:" command).
    void exportInvoices(QObject *sender = nullptr);
    // The whole account as a ".tqmy" file for Palvoro.
    void exportForPalvoro(QObject *sender = nullptr);

public:
    // Print is offered only by a module that prints.
    Q_INVOKABLE bool validateMenuItem(QAction *item);

    // Makes the importer of one kind; its name goes into the log.
    struct ImporterClass
    {
        QString name;
        std::function<std::unique_ptr<QKAccountImporter>()> create;
        // What the user still does with the chosen file before the import: the URL to import
        // then, or none when the user cancelled. Without it the chosen file is imported.
        std::function<std::optional<QUrl>(const QUrl &chosen)> prepare = {};
    };
    // Opens the file panel of `importerClass` and imports the chosen file.
    void _importDataUsingImporterClass(const ImporterClass &importerClass);
    // Imports `url` with a new importer of `importerClass`, under a progress sheet the user
    // can cancel: committed when the importer succeeds, otherwise the account is put back.
    void _importData(const ImporterClass &importerClass, const QUrl &url);
    // ProFact 3's backup is a CAB archive another program extracts: asks the user to, then for
    // the extracted folder. None when the user cancelled.
    std::optional<QUrl> _askUserToExtractCABArchive(const QUrl &backup);
    // The export sheet while it is up.
    QKExportWindowController *exportWindowController() const { return m_exportWindowController; }

protected:
    QKError readDocument() override;
    QKError writeDocument() override;

private:
    void setUpSynchronization();
    void windowControllerDidLoadNib();
    void setUpModuleList();
    void moduleTableViewSelectionDidChange();
    void loadModule(QKModule *module);
    void releaseCurrentModule();
    void beginPasswordGate();
    void showPasswordSheet();
    void unlock();
    void startAutosave();
    void autosaveTick();
    void startSync();
    void touchModificationDate() const;

    QPointer<QKDocumentManager> m_manager;
    Timing m_timing;
    QPointer<QKAccountChooserWindowController> m_chooser;
    bool m_configuredContext = false;
    // Shared so that it can outlive the document for a moment (work queued against it).
    std::shared_ptr<QKManagedObjectContext> m_context;
    QKAccount *m_account = nullptr;
    QKAccountPromisePtr m_accountPromise;
    std::unique_ptr<QKDocumentSyncManager> m_syncManager;
    QTimer m_saveTimer;
    QTimer m_syncTimer;
    QKAccountWindowController *m_windowController = nullptr;
    QPointer<QKPreferencesWindowController> m_preferencesWindowController;
    QPointer<QKExportWindowController> m_exportWindowController;
    QPointer<QKView> m_lockCover;
    QList<QKModuleClass> m_moduleClasses;
    QPointer<QKModule> m_currentModule;
    int m_currentModuleRow = -1;
    // The module list's width without a scroll bar.
    int m_moduleListWidth = 0;
    bool m_didPerformWindowLoad = false;
    bool m_locked = false;
    bool m_windowClosed = false;
};
