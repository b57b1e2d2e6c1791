/*
 * Runs account synchronization over Dropbox from the chooser window to the server and back. An
 * account is switched to Dropbox or created there on the first profile, its engine uploads the
 * files, and a pass of the second profile's engine brings them down for its chooser to list and
 * open. Edits travel the same way in the other direction. Uploads and passes run on their own
 * time, so the tests wait on conditions: a count of finished passes, the revision of the store on
 * the server, or what a chooser lists. Two further tests cover the prompt shown when there is no
 * engine to use.
 */
#include "DropboxTestServer.h"
#include "KeyTyping.h"
#include "ShellTestSupport.h"

#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/dropbox/QKDropboxClient.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/QKLocalizationCenter.h"
#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "sync/QKDropboxSyncManager.h"
#include "ui/controllers/QKAccountCreatorWindowController.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/contacts/QKAddressBookModule.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>

#include <sys/stat.h>

#include <atomic>
#include <memory>

namespace {

// Two computers of one user: the shell's profile (its delegate, chooser and accounts) and a
// second one with its own folders, document controller, chooser and engine, both linked to the
// one Dropbox of a local server. Passes are started by the test; the accounts' own timers run.
class DropboxProfiles : public ShellTest
{
protected:
    // The engine keeps a plain pointer to the client, so the client is declared first and
    // destroyed last.
    struct Engine
    {
        std::unique_ptr<QKDropboxClient> client;
        std::unique_ptr<QKDropboxSyncManager> engine;
        // Shared with the slot that counts, so the counter lives as long as either of them. It is
        // atomic because that slot runs on whichever thread emits the signal.
        std::shared_ptr<std::atomic<int>> passes = std::make_shared<std::atomic<int>>(0);
    };

    void SetUp() override
    {
        ShellTest::SetUp();
        // The server has to listen before start() runs, which takes the base URL from it and waits
        // for a first pass to finish.
        ASSERT_TRUE(m_server.listen());
        // The same two tokens are given to each client in start(); change them together.
        m_server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
        ASSERT_TRUE(m_secondHome.isValid());

        start(m_first, folder() + QStringLiteral("/support"), m_manager);
        // Passing a function and not the engine itself lets a test put another answer in its place
        // later, even after launch.
        m_manager->setDropboxSyncManagerGetter([this]() -> QKApplicationSyncManager * { return m_first.engine.get(); });

        m_secondController = std::make_unique<QKDocumentController>();
        m_secondManager = std::make_unique<QKDocumentManager>(
            QUrl::fromLocalFile(m_secondHome.path() + QStringLiteral("/Accounts")), m_secondController.get());
        m_secondChooser = new QKAccountChooserWindowController(m_secondManager.get());
        // Copied into the factory below, which runs when a document is opened, long after this
        // local variable is gone.
        const QKAccountDocument::Timing fast = timing();
        // Documents opened through the second controller have to belong to the second manager and
        // chooser, or they would act on the first computer's accounts.
        m_secondController->setDocumentClass([this, fast]() -> QKDocument * {
            return new QKAccountDocument(m_secondManager.get(), fast, m_secondChooser);
        });
        start(m_second, m_secondHome.path() + QStringLiteral("/support"), m_secondManager.get());
        m_secondManager->setDropboxSyncManagerGetter(
            [this]() -> QKApplicationSyncManager * { return m_second.engine.get(); });
    }

    void TearDown() override
    {
        // Documents are closed while the engines still exist, since closing may leave work for
        // them; the queued work is then run to its end.
        for (QKDocument *document : m_secondController->documents())
            document->close();
        EXPECT_TRUE(FimboTest::runQueuedWork());
        // Objects given to deleteLater are destroyed here and now. Left in the queue, they could
        // outlive the manager and the engines they point to.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From here on users go before what they use: the engines and the second chooser hold
        // plain pointers to the managers, so the second manager is released last. The clients stay
        // until the fixture is destroyed.
        m_first.engine.reset();
        m_second.engine.reset();
        // The QPointer turns null if the chooser has already been deleted elsewhere, and deleting
        // null does nothing.
        delete m_secondChooser.data();
        ShellTest::TearDown();
        m_secondManager.reset();
    }

    // Builds one computer's client and engine and returns once the engine's opening pass is over,
    // so that a test starts from a quiet state.
    void start(Engine &profile, const QString &support, QKApplicationSyncManagerDelegate *delegate)
    {
        QKDropboxClient::Configuration configuration;
        configuration.apiBaseURL = m_server.baseUrl();
        configuration.contentBaseURL = m_server.baseUrl();
        configuration.applicationKey = QStringLiteral("abcdefghijklmno");
        profile.client = std::make_unique<QKDropboxClient>(
            configuration, QKDropboxClient::Tokens {QStringLiteral("access"), QStringLiteral("refresh")});
        QKDropboxSyncManager::Options options;
        options.supportFolder = support;
        options.pageWaitMs = 0;
        // An hour, or 3,600,000 ms, keeps the engine's timer from starting a pass in the middle of
        // a test.
        options.intervalMs = 3600 * 1000;
        profile.engine
            = std::make_unique<QKDropboxSyncManager>(QStringLiteral("Fimbo"), profile.client.get(), delegate, options);
        // Connected right after the engine is made, so that its opening pass is counted too. The
        // direct connection counts on the emitting thread without waiting for an event loop.
        QObject::connect(
            profile.engine.get(), &QKDropboxSyncManager::syncPassFinished, profile.engine.get(),
            [passes = profile.passes] { ++*passes; }, Qt::DirectConnection);
        waitForPass(profile, 0); // the one it starts with
    }

    // Waits until more passes have finished than “before” and the engine reports nothing in
    // progress. The counter alone is not enough, as other work may still be running. The wait
    // keeps the event loop going, which the windows and the engine need.
    static void waitForPass(const Engine &profile, int before)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return *profile.passes > before && profile.engine->syncCounter() == 0; }, FimboTest::patience));
    }

    static void pass(const Engine &profile)
    {
        // Read before the pass is asked for; read afterwards, a pass that finished at once would
        // already be in the number and the wait would run out.
        const int before = *profile.passes;
        profile.engine->syncNow();
        waitForPass(profile, before);
    }

    // Joins each account's name and synchronization type, so one comparison checks which accounts
    // are listed, how often and where they are kept. “Firma:2” is the account Firma on Dropbox.
    static QStringList listed(QKAccountChooserWindowController *chooser)
    {
        QStringList names;
        for (const QKAccountPromisePtr &promise : chooser->arrangedPromises())
            names << promise->name() + QLatin1Char(':') + QString::number(promise->synchronizationTypeRawValue());
        return names;
    }

    // Picks the pop-up's item as the user does from its menu.
    static void chooseSynchronization(QKAccountChooserWindowController *chooser, int index)
    {
        // Triggering the action has the effect of a click without opening the menu. Item 2 is
        // Dropbox.
        chooser->syncTypePopUpButton()->popUpMenu()->actions().at(index)->trigger();
    }

    // Dropbox chosen before it is authorised: the prompt, the authorisation started, nothing moved.
    void expectAuthorizationPrompt(const QString &screenshot, const QString &expected)
    {
        QWidget *window = chooser()->window();
        ASSERT_TRUE(chooser()->selectPromiseNamed(QStringLiteral("Firma")));
        int authorisations = 0;
        // The function put in here stands for the real authorisation and counts the calls. It
        // refers to a local variable, so it is taken out again before this method returns.
        QKDropboxAuthenticationUIHelper::setAuthenticator([&] { ++authorisations; });
        chooseSynchronization(chooser(), 2);
        QWidget *sheet = waitForSheet(window);
        ASSERT_NE(sheet, nullptr);
        FimboTest::saveScreenshot(sheet, screenshot);
        EXPECT_EQ(answerSheet(window, QStringLiteral("OK")), expected);
        QKDropboxAuthenticationUIHelper::setAuthenticator({});
        EXPECT_EQ(authorisations, 1);
        // The pop-up has to fall back to its first item, because the account was not switched.
        EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 0);
        EXPECT_TRUE(QFileInfo::exists(accountPath(QStringLiteral("Firma")))) << "the account stays where it is";
    }

    // Gives 0 while the store is not on the server, so “> 0” means it has arrived and “> before”
    // means a newer copy has replaced the one seen earlier.
    int storeRevision() const
    {
        const auto file = m_server.file(QStringLiteral("/Firma.fimboaccount/Document.sqlite"));
        return file ? file->rev : 0;
    }

    // Declared before the engines, so it is destroyed after the clients that talk to it.
    DropboxTestServer m_server;
    Engine m_first;
    Engine m_second;
    QTemporaryDir m_secondHome {FimboTest::temporaryRoot() + QStringLiteral("/second-XXXXXX")};
    std::unique_ptr<QKDocumentController> m_secondController;
    std::unique_ptr<QKDocumentManager> m_secondManager;
    QPointer<QKAccountChooserWindowController> m_secondChooser;
};

} // namespace

TEST_F(DropboxProfiles, AnAccountSwitchedToDropboxIsEditedOnTheOtherComputerAndTheEditComesBack)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QWidget *window = chooser()->window();
    ASSERT_TRUE(chooser()->selectPromiseNamed(QStringLiteral("Firma")));

    // The first computer: the chooser's pop-up, then its confirmation.
    chooseSynchronization(chooser(), 2);
    EXPECT_EQ(answerSheet(window, QStringLiteral("Change Synchronization")),
        QStringLiteral("Do you really want to turn on synchronization with Dropbox?"));
    EXPECT_EQ(listed(chooser()), QStringList {QStringLiteral("Firma:2")}) << "listed once, now on Dropbox";
    ASSERT_TRUE(chooser()->selectedPromise());
    EXPECT_TRUE(m_first.engine->containsURL(chooser()->selectedPromise()->URL()));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 2);
    // The account is moved, not copied: its old place must be empty, or the chooser could list it
    // twice.
    EXPECT_FALSE(QFileInfo::exists(accountPath(QStringLiteral("Firma"))));
    // The upload goes on after the sheet is closed. Both files are awaited, so that the second
    // computer's pass does not meet half an account.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return storeRevision() > 0 && m_server.file(QStringLiteral("/Firma.fimboaccount/Account.json")); },
        FimboTest::patience));
    FimboTest::saveScreenshot(window, QStringLiteral("QKAccountChooser-Dropbox.png"));

    // The second computer finds it after a pass, and the user opens it there.
    pass(m_second);
    m_secondChooser->showChooser();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return listed(m_secondChooser) == QStringList {QStringLiteral("Firma:2")}; }, FimboTest::patience))
        << listed(m_secondChooser).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(m_secondChooser->selectPromiseNamed(QStringLiteral("Firma")));
    QTest::mouseClick(m_secondChooser->openButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_secondController->documents().size() == 1; }, FimboTest::patience));
    auto *document = qobject_cast<QKAccountDocument *>(m_secondController->documents().first());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isSynchronizing()) << "its 30-second synchronisation runs";

    QListView *modules = document->windowController()->moduleTableView();
    // Finds the module by its title and clicks the middle of its row. The click goes to the
    // viewport, since that is the widget which receives an item view's mouse events.
    for (int row = 0; row < modules->model()->rowCount(); ++row) {
        const QModelIndex index = modules->model()->index(row, 0);
        if (index.data().toString() == QStringLiteral("Contacts"))
            QTest::mouseClick(modules->viewport(), Qt::LeftButton, {}, modules->visualRect(index).center());
    }
    QKAddressBookModule *contacts = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (contacts = qobject_cast<QKAddressBookModule *>(document->currentModule())) != nullptr; },
        FimboTest::patience));
    // Taken before the edit, so that the wait after the save can tell the new upload from the copy
    // already there.
    const int before = storeRevision();
    QTest::mouseClick(contacts->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts->selectedEntity() != nullptr; }, FimboTest::patience));
    // Selects what the field holds, so that the typed name replaces it and is not added to it.
    contacts->nameField()->selectAll();
    FimboTest::typeText(contacts->nameField(), QStringLiteral("Účetní kancelář Šťastná"));
    // Saved straight from the field, which the user never left.
    FimboTest::typeText(
        contacts->view()->findChild<QLineEdit *>(QStringLiteral("emailField")), QStringLiteral("jirina@example.cz"));
    document->saveDocument();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storeRevision() > before; }, FimboTest::patience))
        << "the save handed the store to the engine";

    // The first computer's next pass brings the edit; the account opens with it there.
    pass(m_first);
    ASSERT_TRUE(chooser()->selectPromiseNamed(QStringLiteral("Firma")));
    chooser()->open();
    // The shared controller belongs to the first computer and the second has its own, so the
    // document open there is not counted here.
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
    auto *first = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());
    ASSERT_NE(first, nullptr);
    const QList<QKContact *> stored = first->account()->addressBook()->contacts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->name(), QStringLiteral("Účetní kancelář Šťastná"));
    EXPECT_EQ(stored.first()->email(), QStringLiteral("jirina@example.cz"));
    EXPECT_TRUE(first->isSynchronizing());

    // Open on both: a newer copy from the second never replaces the store under the first's
    // window; it comes with the first pass after the account is closed there.
    const int renamed = storeRevision();
    contacts->nameField()->selectAll();
    FimboTest::typeText(contacts->nameField(), QStringLiteral("Kancelář Růžičková"));
    document->saveDocument();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storeRevision() > renamed; }, FimboTest::patience));
    const QString store = QKDocumentManager::persistentStoreURLForDocumentURL(first->fileURL()).toLocalFile();
    // The file's inode: a replacement by rename gives a new one.
    const auto identity = [&] {
        struct stat status
        { };
        return ::stat(QFile::encodeName(store).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t opened = identity();
    pass(m_first);
    EXPECT_EQ(identity(), opened) << "the open store is the file it was";
    EXPECT_EQ(first->account()->addressBook()->contacts().first()->name(), QStringLiteral("Účetní kancelář Šťastná"));

    // Turns null when the document is destroyed, which may come some time after its window closes.
    // The plain pointer “first” must not be used after that.
    QPointer<QKAccountDocument> closing(first);
    first->window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, FimboTest::patience));
    // One pass may come too early and leave the store as it is, so each round of the wait runs
    // another pass until the inode changes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pass(m_first);
            return identity() != opened;
        },
        FimboTest::patience))
        << "the store's lock outlives the window a moment";
    chooser()->open();
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
    auto *reopened = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->account()->addressBook()->contacts().first()->name(), QStringLiteral("Kancelář Růžičková"));
    EXPECT_EQ(m_server.problems(), QStringList());
}

TEST_F(DropboxProfiles, WithoutAuthorisationTheChooserAsksToAuthorizeFirst)
{
    // Takes the place of the getter from SetUp. A null engine is how the chooser learns that
    // Dropbox is not authorised, although the fixture's own engines are still running.
    m_manager->setDropboxSyncManagerGetter([]() -> QKApplicationSyncManager * { return nullptr; });
    createAccount(QStringLiteral("Firma"));
    launch();
    expectAuthorizationPrompt(
        QStringLiteral("DropboxAuthorizationPrompt.png"), QStringLiteral("You need to first authorize with Dropbox."));
}

TEST_F(DropboxProfiles, InTheCzechInterfaceTheAuthorisationPromptIsCzech)
{
    QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    // The language is settled once for the process. If something asked for it before the
    // preference was set, it stays as it was and the Czech texts below could not appear.
    if (!QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")))
        GTEST_SKIP() << "the interface language of this run was chosen before";
    ASSERT_TRUE(QKLocalizationCenter::shared().installTranslator());
    m_manager->setDropboxSyncManagerGetter([]() -> QKApplicationSyncManager * { return nullptr; });
    createAccount(QStringLiteral("Firma"));
    launch();
    expectAuthorizationPrompt(
        QStringLiteral("DropboxAuthorizationPrompt-cs.png"), QStringLiteral("Nejprve musíte autorizovat Dropbox."));

    // Authorised now, the account goes to Dropbox.
    m_manager->setDropboxSyncManagerGetter([this]() -> QKApplicationSyncManager * { return m_first.engine.get(); });
    chooseSynchronization(chooser(), 2);
    EXPECT_EQ(answerSheet(chooser()->window(), QStringLiteral("Změnit synchronizaci")),
        QStringLiteral("Opravdu chcete zapnout synchronizaci přes Dropbox?"));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->text(), QStringLiteral("Dropbox"));
    FimboTest::saveScreenshot(chooser()->window(), QStringLiteral("QKAccountChooser-Dropbox-cs.png"));
    // The preferences are shared, so the language is removed again for whatever runs after this
    // test.
    QKPreferences::shared().removeValue(QKLocalizationCenter::preferenceKey());
}

TEST_F(DropboxProfiles, ANewDropboxAccountFromTheSheetGoesUpAndIsFoundOnTheOtherComputer)
{
    launch();
    QWidget *window = chooser()->window();
    buttonTitled(window, QStringLiteral("Create New Account..."))->click();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    QKAccountCreatorWindowController *creator = chooser()->createAccountController();
    // The name has accented letters and a space on purpose: it becomes a folder name on both
    // computers and part of a path on the server, and has to come through unchanged.
    FimboTest::typeText(creator->accountNameField(), QStringLiteral("Účetnictví 2027"));
    creator->syncTypePopUpButton()->popUpMenu()->actions().at(2)->trigger();
    EXPECT_EQ(creator->syncTypePopUpButton()->indexOfSelectedItem(), 2) << "authorised: Dropbox stays chosen";
    creator->createButton()->click();

    // Creating the account also opens it, so the new document is the sign that the sheet has done
    // its work.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().size() == 1; }, FimboTest::patience));
    auto *document = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(m_first.engine->containsURL(document->fileURL())) << "made in the mirror";
    EXPECT_TRUE(document->isSynchronizing());
    // The account is made in the engine's folder from the start; nothing may be left in the place
    // where local accounts are kept.
    EXPECT_FALSE(QFileInfo::exists(accountPath(QStringLiteral("Účetnictví 2027"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_server.file(QStringLiteral("/Účetnictví 2027.fimboaccount/Document.sqlite")).has_value(); },
        FimboTest::patience));

    pass(m_second);
    m_secondChooser->showChooser();
    // The whole list is compared, so a second entry for the account or a wrong synchronization
    // type fails as well as a missing account.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listed(m_secondChooser) == QStringList {QStringLiteral("Účetnictví 2027:2")}; },
            FimboTest::patience))
        << listed(m_secondChooser).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(m_server.problems(), QStringList());
}
