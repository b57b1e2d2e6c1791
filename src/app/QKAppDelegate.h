#pragma once

#include "QKCore/QKSettings.h"
#include "QKCore/QKURLHandler.h"
#include "QKCoreUI/QKAboutWindowController.h"
#include "QKCoreUI/ZVAppDelegate.h"
#include "app/QKAccountDocument.h"
#include "app/QKIntegrationCenter.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include "FimboCore/documents/QKDocumentManager.h"

#include <QAction>
#include <QMenu>

#include <memory>

class QKAccountChooserWindowController;
class ZVUpdateProvider;

// Fimbo's application delegate: the launch sequence, the application's menu commands, files and
// URLs handed to the program, and whether it may quit.
class QKAppDelegate : public ZVAppDelegate, public QKURLHandler, public QKAboutWindowControllerDelegate
{
    Q_OBJECT

public:
    struct Options
    {
        // The registry of accounts (the shared manager when none is given).
        QKDocumentManager *documentManager = nullptr;
        QKAccountDocument::Timing timing;
        // The updater asked at quit (the shared one when none is given).
        ZVUpdateProvider *updateProvider = nullptr;
    };

    explicit QKAppDelegate(QObject *parent = nullptr);
    explicit QKAppDelegate(Options options, QObject *parent = nullptr);
    ~QKAppDelegate() override;

    static QString releaseInformationPreferenceKey() { return QKSettings::DidShowPalvoroReleaseInfo.name(); }

    QKAccountChooserWindowController *accountChooser() const { return m_chooser; }
    QKDocumentManager *documentManager() const { return m_manager; }
    QMenu *languagesMenu() const;

    void applicationWillFinishLaunching() override;
    void applicationDidFinishLaunching() override;
    bool applicationOpenUntitledFile() override;
    bool applicationOpenFile(const QString &path) override;
    void applicationOpenFiles(const QStringList &paths) override;
    QKApplication::TerminateReply applicationShouldTerminate() override;

    // What a launch hands over: URLs of the program's schemes and account folders.
    void handleArguments(const QStringList &arguments);
    // The arguments of this process, handled while the launch finishes and before it decides
    // whether to show the chooser: an account opened from the command line or the file manager
    // comes without the chooser.
    void setLaunchArguments(const QStringList &arguments) { m_launchArguments = arguments; }
    // A later launch's arguments, passed on by the running instance: with nothing to open, the
    // running windows (or the chooser) come to the front, so the user sees the launch worked.
    // A request that arrives while an alert is open waits until it is answered (a few are
    // kept, more are dropped), so one alert never runs inside another.
    void handleLaunchRequest(const QStringList &arguments);
    static constexpr int maximumPendingLaunchRequests = 16;
    void bringWindowsToFront();

    bool handleURL(const QUrl &url) override;
    void showSupport() override;

public slots:
    void openDocument(QObject *sender = nullptr);
    void saveDocument(QObject *sender = nullptr);
    void createNewDocument(QObject *sender = nullptr);
    void showAccountChooser(QObject *sender = nullptr);
    void authorizeDropbox(QObject *sender = nullptr);
    void deauthorizeDropbox(QObject *sender = nullptr);
    void unauthorizeDropbox(QObject *sender = nullptr);
    void showPalvoroInformation(QObject *sender = nullptr);
    void _changeLanguage(QObject *sender = nullptr);
    void about(QObject *sender = nullptr);
    void contactSupport(QObject *sender = nullptr);
    void checkForUpdates(QObject *sender = nullptr);

public:
    // Unauthorizing Dropbox is offered only while a Dropbox client is authorised.
    Q_INVOKABLE bool validateMenuItem(QAction *item);

private:
    void ensureDocumentClass();
    void buildMainMenu();
    void buildLanguageMenu();
    void runReleaseInformation();
    void finishTerminationRequest();
    void handlePendingLaunchRequests();
    // The documents of accounts in the Dropbox mirror.
    QList<QKAccountDocument *> openDropboxAccounts() const;
    // Saves and closes every open account in the Dropbox mirror; false (told why) when one
    // could not be saved and stays open.
    bool closeDropboxAccounts();

    Options m_options;
    QPointer<QKDocumentManager> m_manager;
    QKAccountChooserWindowController *m_chooser = nullptr;
    QPointer<QAction> m_languagesMenuItem;
    QStringList m_launchArguments;
    // Registered for the "fimbo" scheme for the delegate's lifetime.
    std::unique_ptr<QKIntegrationCenter> m_integrationCenter;
    QQueue<QStringList> m_pendingLaunchRequests;
    bool m_handlingLaunchRequest = false;
    // Unauthorised, waiting for the closed accounts' uploads before the mirror goes.
    bool m_unlinkingDropbox = false;
    QTimer m_pendingLaunchRequestTimer;
};
