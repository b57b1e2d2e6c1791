/*
 * Exercises the application delegate from launch to quit: opening accounts from arguments and from
 * second launches, saving before quitting, and linking and unlinking Dropbox. Tests that need the
 * running application first prepare accounts, preferences or a local Dropbox server, then call
 * launch(), drive the delegate and read the outcome from open documents, the chooser, or stores
 * reopened from disk. Alerts run an event loop of their own, so a ModalDriver has to exist before
 * the step that opens one. Several objects used here are shared by the whole process, so tests put
 * back what they changed in them.
 */
#include "ShellTestSupport.h"

#include "DropboxTestServer.h"
#include "KeyTyping.h"
#include "ModalDriver.h"

#include "app/QKDropboxSyncHelper.h"
#include "app/QKInstanceChannel.h"

#include "FimboCore/documents/QKSharedDropboxSyncManager.h"
#include "FimboCore/dropbox/QKDropboxTokenStore.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKURLHandlingCenter.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/ZVUpdateProvider.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "sync/QKDropboxSyncManager.h"
#include "ui/modules/abstract/QKModule.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace {

int contactCount(const QString &storePath)
{
    // Opens the store from disk in a context of its own, so it counts what was really saved and
    // not what an open document holds in memory. A store that cannot be opened gives -1, distinct
    // from 0 for an empty address book.
    auto context = QKAccountStore::openStore(storePath);
    return context ? int(context.value()->account()->addressBook()->contacts().size()) : -1;
}

// An updater that is always in the middle of an update and ignores requests to check for one, so
// the quit question can be tested without a real download.
class BusyUpdater : public ZVUpdateProvider
{
public:
    void checkForUpdates(QObject *) override { }
    bool isCurrentlyDownloadingOrInstallingUpdate() const override { return true; }
};

} // namespace

using QKAppDelegateTest = ShellTest;

TEST_F(QKAppDelegateTest, LaunchConfiguresTheProcessAndShowsTheChooser)
{
    // Values that differ from the expected ones are planted first, and the document class is
    // cleared. The checks after the launch can then pass only if the launch itself set them.
    QKDecimal::setDefaultBehavior({QKDecimal::RoundingMode::Plain, QKDecimal::NoScale});
    QKDocumentController::shared()->setDocumentClass({});
    launch();

    EXPECT_EQ(QKDecimal::defaultBehavior().mode, QKDecimal::RoundingMode::Bankers);
    EXPECT_EQ(QKDecimal::defaultBehavior().scale, 8);
    EXPECT_NE(QKCommandRouter::shared().menuWithTitle(QStringLiteral("Debug")), nullptr);
    EXPECT_EQ(QKURLHandlingCenter::shared().handlerForScheme(QKDropboxSyncHelper::redirectScheme()),
        static_cast<QKURLHandler *>(m_delegate));
    EXPECT_TRUE(QKDropboxSyncHelper::redirectScheme().startsWith(QLatin1String("db-")));
    EXPECT_EQ(QKSharedDropboxSyncManager(), nullptr) << "no Dropbox client is authorised";
    EXPECT_TRUE(QKDocumentController::shared()->hasDocumentClass());
    EXPECT_TRUE(chooser()->window()->isVisible());

    QMenu *languages = m_delegate->languagesMenu();
    ASSERT_NE(languages, nullptr);
    ASSERT_FALSE(languages->actions().isEmpty());
    // Counting the ticks catches both a menu with no current language and one with several.
    int ticked = 0;
    for (QAction *item : languages->actions())
        ticked += item->isChecked() ? 1 : 0;
    EXPECT_EQ(ticked, 1);

    // A choice is stored for the next launch and ticks only itself.
    QAction *other = nullptr;
    for (QAction *item : languages->actions()) {
        if (!item->isChecked())
            other = item;
    }
    ASSERT_NE(other, nullptr);
    const QString running = QKLocalizationCenter::shared().localizationIdentifier();
    QString message;
    {
        // The alert runs inside trigger(), which returns only once the alert is closed, so the
        // driver must already be waiting. The text is read before the click, while the alert is
        // still there.
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        other->trigger();
    }
    EXPECT_EQ(message, QStringLiteral("This change will take effect next launch."));
    EXPECT_EQ(QKLocalizationCenter::shared().nextLaunchLocalizationIdentifier(), other->data().toString());
    // The choice must affect only the next launch; the language in use stays the same until then.
    EXPECT_EQ(QKLocalizationCenter::shared().localizationIdentifier(), running);
    for (QAction *item : languages->actions())
        EXPECT_EQ(item->isChecked(), item == other) << item->text().toStdString();
    // The localization centre is shared by the process, so the running language is stored again;
    // otherwise the choice would carry over into later tests.
    QKLocalizationCenter::shared().setCurrentLocalizationIdentifier(running);
}

TEST_F(QKAppDelegateTest, ReleaseInformationShowsAtTheFirstLaunchOnly)
{
    // False means the information has not been shown yet. The launch shows it once and turns the
    // flag to true, which is what keeps the second launch quiet.
    QKPreferences::shared().setValue(false, QKAppDelegate::releaseInformationPreferenceKey());
    int shown = 0;
    {
        ModalDriver driver([&](QWidget *modal) {
            ++shown;
            EXPECT_EQ(modal->objectName(), QStringLiteral("releaseInformationWindow"));
            FimboTest::saveScreenshot(modal, QStringLiteral("PalvoroBeta.png"));
            buttonTitled(modal, QStringLiteral("Done"))->click();
        });
        launch();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QKPreferences::shared().boolean(QKAppDelegate::releaseInformationPreferenceKey()));
    // No driver is alive at this point, so a window that did appear would have nobody to close it
    // and would still be the active modal widget after the queued work.
    launch();
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a later launch shows nothing";
}

TEST_F(QKAppDelegateTest, OpensAccountFoldersOnlyAndRefusesOthersClearly)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    // The result tells whether the path is one the application takes, not whether a document
    // opened: a PDF gives false, while a path with the account extension gives true even though no
    // such folder exists.
    EXPECT_FALSE(m_delegate->applicationOpenFile(folder() + QStringLiteral("/faktura.pdf")));
    EXPECT_TRUE(m_delegate->applicationOpenFile(accountPath(QStringLiteral("Chybí"))))
        << "the account extension is taken even when the folder is missing";
    EXPECT_TRUE(QKDocumentController::shared()->documents().isEmpty());

    // The trailing slash, common in folder paths, must not hide the extension.
    EXPECT_TRUE(m_delegate->applicationOpenFile(accountPath(QStringLiteral("Firma")) + QLatin1Char('/')));
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);

    // A dropped folder that is no account: told, and nothing opens.
    const QString photos = folder() + QStringLiteral("/Fotky");
    QDir().mkpath(photos);
    QString message;
    {
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        m_delegate->handleArguments({photos});
    }
    EXPECT_EQ(message, QStringLiteral("“Fotky” is not an account."));
    // The count is still 1 because of Firma opened above; the refused folder added nothing.
    EXPECT_EQ(QKDocumentController::shared()->documents().size(), 1);
}

TEST_F(QKAppDelegateTest, ALaunchWithAnAccountOpensItAloneAndOneWithNothingToOpenShowsTheChooser)
{
    createAccount(QStringLiteral("Firma"));
    // As the file manager hands a double-clicked account over: a file URL.
    m_delegate->setLaunchArguments({QUrl::fromLocalFile(accountPath(QStringLiteral("Firma"))).toString()});
    launch();
    const QList<QKDocument *> documents = QKDocumentController::shared()->documents();
    ASSERT_EQ(documents.size(), 1);
    auto *document = qobject_cast<QKAccountDocument *>(documents.constFirst());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->window()->isVisible());
    // The chooser could still be shown by work left in the queue, so that work runs before its
    // absence is checked.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_FALSE(chooser()->window()->isVisible()) << "the chooser stays away";

    // A folder that is no account opens nothing: told so, the launch shows the chooser.
    QPointer<QKAccountDocument> closing(document);
    document->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, FimboTest::patience));
    // Hidden first, so that finding it visible at the end can only be the work of the second
    // launch.
    chooser()->window()->hide();
    const QString photos = folder() + QStringLiteral("/Fotky");
    QDir().mkpath(photos);
    m_delegate->setLaunchArguments({photos});
    QString message;
    {
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        launch();
    }
    EXPECT_EQ(message, QStringLiteral("“Fotky” is not an account."));
    EXPECT_TRUE(chooser()->window()->isVisible());
}

TEST_F(QKAppDelegateTest, QuitSavesUnsavedDocumentsFirst)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    auto opened = QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(accountPath("Firma")));
    ASSERT_TRUE(bool(opened));
    auto *document = qobject_cast<QKAccountDocument *>(opened.value());
    EXPECT_EQ(m_delegate->applicationShouldTerminate(), QKApplication::TerminateNow) << "nothing to save";

    auto *contact = new QKContact(document->account());
    contact->setName(QStringLiteral("Jan Novák"));
    document->account()->addressBook()->addContact(contact);
    // The context is told to take in the change now and not in a later turn, so that the document
    // already counts as unsaved when the quit is asked for.
    document->managedObjectContext()->processPendingChanges();

    // With something to save, the answer is "later": the save goes on in the event loop, and the
    // pending state ends only once its outcome is known. The contact is then looked for in the
    // store on disk.
    EXPECT_EQ(QKApplication::terminate(nullptr), QKApplication::TerminateLater);
    EXPECT_TRUE(QKApplication::isTerminationPending());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QKApplication::isTerminationPending(); }, FimboTest::patience));
    EXPECT_EQ(contactCount(storePath(QStringLiteral("Firma"))), 1);
    EXPECT_FALSE(document->hasUnsavedChanges());
}

TEST_F(QKAppDelegateTest, QuitStopsWhenASaveFailsUnlessTheUserDropsTheChanges)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    auto opened = QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(accountPath("Firma")));
    ASSERT_TRUE(bool(opened));
    auto *document = qobject_cast<QKAccountDocument *>(opened.value());
    // SQLite creates a file of this name for its rollback journal when it writes. A folder in its
    // place makes the save fail while the store itself is left as it was.
    const QString journal = storePath(QStringLiteral("Firma")) + QStringLiteral("-journal");
    ASSERT_TRUE(QDir().mkdir(journal));
    auto *contact = new QKContact(document->account());
    contact->setName(QStringLiteral("Jan Novák"));
    document->account()->addressBook()->addContact(contact);
    document->managedObjectContext()->processPendingChanges();

    QString message;
    // The alert appears only after terminate() has returned, during the wait below, so this driver
    // lives until the end of the test.
    ModalDriver driver([&](QWidget *modal) {
        message = messageOf(modal);
        buttonTitled(modal, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(QKApplication::terminate(nullptr), QKApplication::TerminateLater);
    // Cancel also ends the pending state, so the end of the wait alone does not mean that the quit
    // went ahead. The unsaved changes and the document still open show that it did not.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QKApplication::isTerminationPending(); }, FimboTest::patience));
    EXPECT_EQ(message, QStringLiteral("Some changes could not be saved."));
    EXPECT_TRUE(document->hasUnsavedChanges()) << "the changes wait for the next save";
    EXPECT_EQ(QKDocumentController::shared()->documents().size(), 1);
    // With the folder gone, a later save of this document can succeed again.
    QDir().rmdir(journal);
}

class QKAppDelegateUpdating : public ShellTest
{
protected:
    // The fixture supplies the updater through this method, which launch setup can call on a const
    // fixture; the member is mutable so that a non-const pointer to it can be returned.
    ZVUpdateProvider *updateProvider() const override { return &m_updater; }
    mutable BusyUpdater m_updater;
};

TEST_F(QKAppDelegateUpdating, QuitDuringAnUpdateAsksAndCancelKeepsRunning)
{
    launch();
    QString message;
    ModalDriver driver([&](QWidget *modal) {
        message = messageOf(modal);
        buttonTitled(modal, QStringLiteral("Cancel"))->click();
    });
    // Here the answer comes at once, since the question is asked inside this call. Cancel gives
    // TerminateCancel and leaves no quit pending.
    EXPECT_EQ(m_delegate->applicationShouldTerminate(), QKApplication::TerminateCancel);
    EXPECT_EQ(message, QStringLiteral("There is an update in progress. Do you really want to quit?"));
}

TEST_F(QKAppDelegateTest, ASecondLaunchHandsItsArgumentsToTheRunningInstance)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKInstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    const QFileInfo socket(QKInstanceChannel::socketPath());
    EXPECT_EQ(socket.absolutePath(), qEnvironmentVariable("XDG_RUNTIME_DIR")) << "in the user's private folder";
    QObject::connect(&channel, &QKInstanceChannel::argumentsReceived, m_delegate, &QKAppDelegate::handleArguments);

    QKInstanceChannel second;
    EXPECT_FALSE(second.listen()) << "one instance listens";

    // The second launch runs its client on its own; here a thread stands in for the process.
    const QStringList arguments {accountPath(QStringLiteral("Firma"))};
    // The sender waits for an answer that the listening channel gives from this thread's event
    // loop. Called directly, it would block that very loop and no answer could come, so it runs on
    // a thread of its own with its own copy of the arguments.
    std::future<bool> handedOver = std::async(std::launch::async, [arguments] {
        return QKInstanceChannel::sendToRunningInstance(arguments) == QKInstanceChannel::HandOver::Delivered;
    });
    // Polling with a zero wait keeps events running on this thread. Calling get() straight away
    // would stop them and leave both sides waiting for each other.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            FimboTest::patience));
    EXPECT_TRUE(handedOver.get());
    // Delivered means only that the arguments have arrived. The account is opened by the running
    // instance in its own time, so that is waited for separately.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().size() == 1; }, FimboTest::patience));
    EXPECT_EQ(qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first())
                  ->accountPromise()
                  ->name(),
        QStringLiteral("Firma"));
}

// Hand-overs that each open an alert, arriving while one is open, wait their turn: today's
// alert never runs inside another (thousands of them overflowed the stack).
TEST_F(QKAppDelegateTest, ABurstOfHandOversOpensOneAlertAtATime)
{
    launch();
    QKInstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &QKInstanceChannel::argumentsReceived, m_delegate, &QKAppDelegate::handleLaunchRequest);

    int mostOpen = 0;
    QTimer sampler;
    // Timers also fire inside the event loop an alert runs, so this goes on counting while one is
    // open. Each visible message box adds 1, and the highest count seen is kept: two alerts nested
    // even briefly would raise it to 2.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        int open = 0;
        for (const QWidget *widget : QApplication::topLevelWidgets())
            open += qobject_cast<const QMessageBox *>(widget) && widget->isVisible();
        mostOpen = qMax(mostOpen, open);
    });
    sampler.start(1);
    // Answered as a person would, a while after each alert shows, so hand-overs arrive meanwhile.
    QStringList answered;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // An alert that is not yet visible or has no buttons is left for a later tick. The text is
        // noted before the click, since the click closes the box.
        if (!box || !box->isVisible() || box->buttons().isEmpty())
            return;
        answered << box->text();
        box->buttons().constFirst()->click();
    });
    answerer.start(40);
    // Each of the 60 paths names something that does not exist, so each hand-over is a reason for
    // an alert. At 40 ms or more per answer, many arrive while an earlier alert is still open.
    constexpr int burst = 60;
    std::future<int> delivered = std::async(std::launch::async, [] {
        int count = 0;
        for (int i = 0; i < burst; ++i)
            count += QKInstanceChannel::sendToRunningInstance({QStringLiteral("/nowhere/%1").arg(i)})
                == QKInstanceChannel::HandOver::Delivered;
        return count;
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return delivered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, FimboTest::patience));
    EXPECT_EQ(delivered.get(), burst) << "every launch is answered at once";
    // The absence of an alert can be just a gap between two of them. The queued work is run and
    // the wait repeated, so that an alert opened by a request still in the queue is answered as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!QApplication::activeModalWidget()); }, FimboTest::patience));
    EXPECT_TRUE(FimboTest::runQueuedWork());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!QApplication::activeModalWidget()); }, FimboTest::patience));
    EXPECT_EQ(mostOpen, 1);
    // How many alerts 60 hand-overs lead to is left open; what counts is that at least one was
    // shown and no two were open together.
    ASSERT_GE(answered.size(), 1);
    EXPECT_TRUE(answered.constFirst().endsWith(QStringLiteral("” is not an account.")));
}

namespace {

// Points the channel at a temporary folder of the test's making for as long as it lives.
struct ChannelFolders
{
    // Members are built in the order they are declared, so the folder is made under the old TMPDIR
    // and both old values are read before the body changes anything. XDG_RUNTIME_DIR is left for
    // each test to set, yet the destructor puts both back. That happens before the folder is
    // deleted, as members go after the destructor body.
    ChannelFolders()
        : runtime(qgetenv("XDG_RUNTIME_DIR"))
        , temporary(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", folder.path().toUtf8());
    }
    ~ChannelFolders()
    {
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temporary);
    }
    QTemporaryDir folder;
    const QByteArray runtime;
    const QByteArray temporary;
};

} // namespace

TEST_F(QKAppDelegateTest, TheChannelIsOnlyInAFolderThatIsTheUsersPrivateOne)
{
    ChannelFolders folders;
    // The place used when the runtime folder is unfit: a folder under TMPDIR whose name carries
    // the user's id.
    const QString fallback = folders.folder.filePath(QStringLiteral("fimbo-%1").arg(::getuid()));
    const QString runtime = folders.folder.filePath(QStringLiteral("runtime"));
    // Mode 0755 lets other users read and enter the folder, which is enough for the channel to
    // turn it down.
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0755), 0);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The fallback made by someone else beforehand, open to others.
    ASSERT_EQ(::mkdir(QFile::encodeName(fallback).constData(), 0777), 0);
    // mkdir applies the process's umask, so 0777 under a umask of 022 would create 0755. chmod is
    // not subject to it and sets the mode as written.
    ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0777), 0);
    // With both places turned down there is no path at all: listening fails, sending reports
    // Unavailable, and no socket is left in the open folder.
    EXPECT_TRUE(QKInstanceChannel::socketPath().isEmpty());
    QKInstanceChannel channel;
    EXPECT_FALSE(channel.listen());
    EXPECT_EQ(
        QKInstanceChannel::sendToRunningInstance({QStringLiteral("x")}), QKInstanceChannel::HandOver::Unavailable);
    EXPECT_FALSE(QFileInfo::exists(fallback + QStringLiteral("/fimbo-instance")));

    // Private again: used.
    ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0700), 0);
    // The runtime folder is still 0755 here, so the fallback is chosen. Once that folder is 0700
    // too, it comes first again.
    EXPECT_EQ(QKInstanceChannel::socketPath(), fallback + QStringLiteral("/fimbo-instance"));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    EXPECT_EQ(QKInstanceChannel::socketPath(), runtime + QStringLiteral("/fimbo-instance"));
    // A link to a private folder is no private folder.
    const QString link = folders.folder.filePath(QStringLiteral("link"));
    // The link leads to the runtime folder, by now private with mode 0700. It is still refused, so
    // the folder at the path itself is judged and not the one it points to, and the fallback is
    // used.
    ASSERT_TRUE(QFile::link(runtime, link));
    qputenv("XDG_RUNTIME_DIR", link.toUtf8());
    EXPECT_EQ(QKInstanceChannel::socketPath(), fallback + QStringLiteral("/fimbo-instance"));
}

TEST_F(QKAppDelegateTest, ALaunchThatCannotHandOverIsNoSecondInstance)
{
    ChannelFolders folders;
    qputenv("XDG_RUNTIME_DIR", folders.folder.path().toUtf8());
    // Owner-only rights, without which the channel would not use this folder and there would be no
    // socket path to listen on.
    ASSERT_TRUE(QFile::setPermissions(
        folders.folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // An instance that takes the connection but never answers.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(QKInstanceChannel::socketPath()));
    // The same arrangement as for a real second launch: the sending side blocks on a thread of its
    // own while this thread keeps running events, which the answering channel needs.
    const auto handOver = [](const QStringList &arguments) {
        std::future<QKInstanceChannel::HandOver> result = std::async(
            std::launch::async, [arguments] { return QKInstanceChannel::sendToRunningInstance(arguments, 200); });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                FimboTest::patience));
        return result.get();
    };
    // Failed differs from Unavailable: an instance is there but has not confirmed the message. A
    // launch that gets this answer must not conclude that it is alone and carry on as the main
    // instance.
    EXPECT_EQ(handOver({QStringLiteral("x")}), QKInstanceChannel::HandOver::Failed);
    QKInstanceChannel second;
    EXPECT_FALSE(second.listen()) << "the socket of a live instance is not taken over";
    // Closed so that the channel below can listen under the same name.
    silent.close();

    // Arguments over the limit are not handed over, even to an instance that answers.
    QKInstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    // A single argument as long as the whole limit is refused. The short message after it goes
    // through, which shows that the refusal left the channel working.
    EXPECT_EQ(handOver({QString(QKInstanceChannel::MaximumMessageSize, u'a')}), QKInstanceChannel::HandOver::Failed);
    EXPECT_EQ(handOver({QStringLiteral("x")}), QKInstanceChannel::HandOver::Delivered);
}

namespace {

// Stands in for the application delegate to see the quit decision asked.
class QuitProbe : public ZVAppDelegate
{
public:
    explicit QuitProbe(QKApplication::TerminateReply reply)
        : m_reply(reply)
    { }
    QKApplication::TerminateReply applicationShouldTerminate() override
    {
        // The count separates "asked and agreed" from "not asked at all", which look the same from
        // the chooser window alone.
        ++asked;
        return m_reply;
    }
    int asked = 0;

private:
    QKApplication::TerminateReply m_reply;
};

} // namespace

TEST_F(QKAppDelegateTest, ClosingTheChooserWithNoAccountOpenQuits)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    ASSERT_TRUE(chooser()->window()->isVisible());
    {
        // The quit decision keeps the program: the chooser stays, or it would run unseen.
        QuitProbe refuse(QKApplication::TerminateCancel);
        // The probe lives on the stack, so the real delegate is put back straight after the close,
        // before anything can be asked of a probe that no longer exists. The checks follow only
        // after that.
        QKApplication::setDelegate(&refuse);
        chooser()->window()->close();
        QKApplication::setDelegate(m_delegate);
        EXPECT_EQ(refuse.asked, 1);
        EXPECT_TRUE(chooser()->window()->isVisible());
    }
    {
        QuitProbe agree(QKApplication::TerminateNow);
        QKApplication::setDelegate(&agree);
        chooser()->window()->close();
        QKApplication::setDelegate(m_delegate);
        EXPECT_EQ(agree.asked, 1);
        EXPECT_FALSE(chooser()->window()->isVisible());
    }
    // With an account open, the chooser simply goes.
    ASSERT_NE(
        QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(accountPath("Firma"))).value(), nullptr);
    // The block above left the chooser hidden, so it is shown again to have something to close.
    chooser()->showChooser();
    QuitProbe watch(QKApplication::TerminateNow);
    QKApplication::setDelegate(&watch);
    chooser()->window()->close();
    QKApplication::setDelegate(m_delegate);
    // An open account gives the program a window to live in, so closing the chooser raises no
    // question about quitting, although this probe would have agreed.
    EXPECT_EQ(watch.asked, 0);
    EXPECT_FALSE(chooser()->window()->isVisible());
}

TEST_F(QKAppDelegateTest, ASecondLaunchWithoutArgumentsBringsTheWindowsToTheFront)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKInstanceChannel channel;
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &QKInstanceChannel::argumentsReceived, m_delegate, &QKAppDelegate::handleLaunchRequest);
    // An empty argument list is a valid message and has to be delivered too: it means "come to the
    // front". It is sent from another thread while this one runs the events that answer it.
    const auto secondLaunch = [] {
        std::future<bool> handedOver = std::async(std::launch::async,
            [] { return QKInstanceChannel::sendToRunningInstance({}) == QKInstanceChannel::HandOver::Delivered; });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return handedOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                FimboTest::patience));
        EXPECT_TRUE(handedOver.get());
    };

    // No account open: the chooser.
    chooser()->window()->hide();
    secondLaunch();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser()->window()->isVisible(); }, FimboTest::patience));

    // An account open and minimised: its window, not the chooser.
    chooser()->window()->hide();
    auto opened = QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(accountPath("Firma")));
    ASSERT_TRUE(bool(opened));
    QWidget *window = qobject_cast<QKAccountDocument *>(opened.value())->window();
    window->setWindowState(Qt::WindowMinimized);
    secondLaunch();
    // Only the minimised bit is tested, since the window may come back with other state flags set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(window->windowState() & Qt::WindowMinimized); }, FimboTest::patience));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(chooser()->window()->isVisible());
}

TEST_F(QKAppDelegateTest, DropboxIsAuthorisedThroughTheBrowserAndUnlinked)
{
    DropboxTestServer server;
    ASSERT_TRUE(server.listen());
    // Both addresses lead to the local test server and are set before the launch, so that no
    // request goes to the real service.
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxContentBaseURL"));
    QKMemorySecretStore secrets;
    QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
    // The helper is one object for the whole process. It is given an in-memory secret store before
    // the launch looks for saved tokens; the store is a local variable, so the helper has to let
    // go of it before the test ends.
    helper.resetForTesting(&secrets);
    QUrl opened;
    // The address is caught instead of a browser being started; returning true tells the caller
    // that it was opened.
    QKDropboxAuthenticationUIHelper::setURLOpener([&](const QUrl &url) {
        opened = url;
        return true;
    });
    launch();
    ASSERT_FALSE(helper.hasAuthorizedClient());
    EXPECT_EQ(QKSharedDropboxSyncManager(), nullptr);
    QMenu *application = QKCommandRouter::shared().menuWithTitle(QStringLiteral("Fimbo"));
    ASSERT_NE(application, nullptr);
    QAction *unauthorize = nullptr;
    for (QAction *item : application->actions()) {
        if (QKCommandRouter::actionOf(item) == "deauthorizeDropbox:")
            unauthorize = item;
    }
    ASSERT_NE(unauthorize, nullptr);
    EXPECT_FALSE(QKCommandRouter::shared().validateItem(unauthorize)) << "nothing is authorised to unlink";

    m_delegate->authorizeDropbox();
    ASSERT_TRUE(opened.isValid());
    // The address meant for the browser carries the values made for this attempt: the state that
    // the redirect must repeat and the code challenge that the server is told to expect.
    const QUrlQuery query(opened);
    QWidget *prompt = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("DropboxAuthViewController") && window->isVisible())
            prompt = window;
    }
    ASSERT_NE(prompt, nullptr);
    FimboTest::saveScreenshot(prompt, QStringLiteral("dropbox-authorization-prompt.png"));

    // A forged redirect is refused; the browser's real one authorises.
    const QString redirect = QStringLiteral("%1://2/token").arg(QKDropboxSyncHelper::redirectScheme());
    server.expectAuthorizationCode(
        QStringLiteral("c0de"), query.queryItemValue(QStringLiteral("code_challenge")), redirect);
    // True means only that the address is one of the application's own. The state differs from the
    // one sent out, so no client is authorised, although the code is the one the server expects.
    EXPECT_TRUE(m_delegate->handleURL(QUrl(redirect + QStringLiteral("?code=c0de&state=forged"))));
    EXPECT_FALSE(helper.hasAuthorizedClient());
    QString message;
    {
        // The success alert comes only after the code has been exchanged for a token in the event
        // loop, so the driver stays alive through the wait.
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        EXPECT_TRUE(m_delegate->handleURL(
            QUrl(redirect + QStringLiteral("?code=c0de&state=") + query.queryItemValue(QStringLiteral("state")))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, 30000));
    }
    EXPECT_EQ(message, QStringLiteral("Fimbo is now authorized with Dropbox."));
    ASSERT_TRUE(helper.hasAuthorizedClient());
    EXPECT_TRUE(QKCommandRouter::shared().validateItem(unauthorize));
    QKApplicationSyncManager *engine = QKSharedDropboxSyncManager();
    ASSERT_NE(engine, nullptr);
    // A second call returns the same engine; callers share one and do not start another.
    EXPECT_EQ(QKSharedDropboxSyncManager(), engine);
    const QString mirror = engine->syncRootFolderURL().toLocalFile();
    EXPECT_TRUE(QFileInfo(mirror).isDir());
    const QString token = server.accessToken();
    // The first pass is allowed to finish, so that the files it writes are on disk when they are
    // searched for the token.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine->isDownloadingData(); }, 30000));

    // The token is found in the secret store and nowhere on disk: not in HOME, the settings or the log.
    EXPECT_TRUE(secrets.readSecret(QStringLiteral("Dropbox tokens")).secret.contains(token));
    for (const QString &root : {QDir::homePath(), QFileInfo(QKLogFilePath()).path()}) {
        // Hidden files are included, as settings are often kept in them. Files of 20 MB
        // (20,971,520 bytes) or more and files that cannot be opened are passed over.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.size() < 20 * 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(file.readAll().contains(token.toUtf8())) << file.fileName().toStdString();
            }
        }
    }

    {
        ModalDriver driver([&](QWidget *modal) { buttonTitled(modal, Localized("Unauthorize"))->click(); });
        m_delegate->deauthorizeDropbox();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.hasAuthorizedClient(); }, FimboTest::patience));
    EXPECT_EQ(QKSharedDropboxSyncManager(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(mirror));
    EXPECT_TRUE(secrets.readSecret(QStringLiteral("Dropbox tokens")).secret.isEmpty());
    // The revocation is a network request of its own and may reach the server after the local
    // client is already gone, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.routes().contains(QStringLiteral("auth/token/revoke")); }, 30000));
    EXPECT_EQ(server.problems(), QStringList());

    prompt->close();
    // The opener refers to a local variable and the helper to the local secret store, so both are
    // reset while these still exist. The server's addresses are cleared as well, since the server
    // ends with this test.
    QKDropboxAuthenticationUIHelper::setURLOpener({});
    helper.resetForTesting(nullptr);
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxContentBaseURL"));
}

namespace {

QStringList contactNames(const QByteArray &storeBytes)
{
    // A store is opened by path, so the bytes are first written to a temporary file. The folder is
    // declared before the context and therefore outlives it.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("copy.sqlite")));
    // A short write counts as a failure. Failures come back as a marked entry, so a comparison
    // shows what went wrong and not just an empty list.
    if (!file.open(QIODevice::WriteOnly) || file.write(storeBytes) != storeBytes.size())
        return {QStringLiteral("<cannot write>")};
    // Closing writes out what is still buffered; opened earlier, the store might be read
    // incomplete.
    file.close();
    auto context = QKAccountStore::openStore(file.fileName());
    if (!context)
        return {QStringLiteral("<cannot open>")};
    QStringList names;
    for (QKContact *contact : context.value()->account()->addressBook()->contacts())
        names << contact->name();
    return names;
}

} // namespace

// The test makes the store unwritable for a moment: no autosave may tick into that moment and
// leave its own alert for the next unlink to meet.
class QKAppDelegateUnlinking : public ShellTest
{
protected:
    QKAccountDocument::Timing timing() const override
    {
        QKAccountDocument::Timing timing = ShellTest::timing();
        // 3600 * 1000 = 3,600,000 milliseconds, one hour, far longer than the test may run. The
        // other timings stay as the base fixture has them.
        timing.autosaveInterval = 3600 * 1000;
        return timing;
    }
};

TEST_F(QKAppDelegateUnlinking, SavesAndClosesTheOpenDropboxAccountAndTheChooserForgetsIt)
{
    DropboxTestServer server;
    ASSERT_TRUE(server.listen());
    server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxContentBaseURL"));
    QKMemorySecretStore secrets;
    // The tokens the server accepts are already in the secret store, so the launch finds an
    // authorised client and no browser step is needed.
    QKDropboxTokenStore(secrets).save({QStringLiteral("access"), QStringLiteral("refresh")});
    QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
    helper.resetForTesting(&secrets, m_manager);
    launch();
    QKApplicationSyncManager *engine = QKSharedDropboxSyncManager();
    ASSERT_NE(engine, nullptr);

    // An account of the mirror, as a pass leaves it, found by the engine's scan.
    createAccount(QStringLiteral("Sklad"));
    const QString mirror = engine->syncRootFolderURL().toLocalFile();
    const QString account = mirror + QStringLiteral("/Sklad.fimboaccount");
    // The account is made in the usual place and then moved into the mirror. The scan that follows
    // lets the manager notice that it has left the old one.
    ASSERT_TRUE(QDir().rename(accountPath(QStringLiteral("Sklad")), account));
    m_manager->scanForAccounts();
    // The engine scans when no pass runs (its first may still be under way).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The scan is repeated at each poll, as one that falls into a running pass may find
            // nothing. The wait ends once the chooser can select the account.
            engine->scanForNewDocuments();
            return chooser()->selectPromiseNamed(QStringLiteral("Sklad"));
        },
        FimboTest::patience));
    EXPECT_EQ(chooser()->selectedPromise()->synchronizationType(), QKAccountSynchronizationType::Dropbox);
    chooser()->open();
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
    auto *document = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());
    ASSERT_NE(document, nullptr);
    QPointer<QWidget> window = document->window();
    auto *contact = new QKContact(document->account());
    contact->setName(QStringLiteral("Jan Novák"));
    document->account()->addressBook()->addContact(contact);
    // save() returns its error, so false here means that the account was saved.
    ASSERT_FALSE(document->save());
    // That save's upload has gone up before the store is made unwritable below.
    auto *dropbox = qobject_cast<QKDropboxSyncManager *>(engine);
    ASSERT_NE(dropbox, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !dropbox->hasTransfersInFlight() && dropbox->failedFileUploads().isEmpty(); },
            FimboTest::patience));

    // Typed and never left, as the user reaches for the menu.
    auto *field = new QLineEdit(document->currentModule()->view());
    // The field is bound to the contact's name but keeps the typed text without having committed
    // it. Selecting all first makes the typing replace "Jan Novák", so "Petra Svobodová" can reach
    // the store only if unlinking ends the edit before it saves.
    QKBinding::bind(field, QKBinding::Binding::Value, contact, QStringLiteral("name"));
    field->show();
    field->selectAll();
    FimboTest::typeText(field, QStringLiteral("Petra Svobodová"));

    // A save that fails keeps the account open and Dropbox authorised, and says why.
    const QString store
        = QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(account)).toLocalFile();
    // As in the quit test, a folder under the journal's name makes the save fail; it is removed
    // again before the second attempt.
    const QString journal = store + QStringLiteral("-journal");
    ASSERT_TRUE(QDir().mkdir(journal));
    {
        ModalDriver driver(Localized("Unauthorize"));
        m_delegate->deauthorizeDropbox();
        // Both alerts come up within the call: first the question, then the reason why nothing was
        // done.
        ASSERT_EQ(driver.messages.size(), 2);
        EXPECT_EQ(driver.informativeTexts.first(),
            QStringLiteral("By unauthorizing Dropbox, Fimbo will no longer be able to sync your accounts over "
                           "Dropbox. The local copy of your Dropbox accounts is removed; they stay in your Dropbox. "
                           "Your open Dropbox accounts are saved and closed first."));
        EXPECT_EQ(driver.messages.last(), QStringLiteral("Dropbox was not unauthorized."));
        EXPECT_TRUE(driver.informativeTexts.last().startsWith(QStringLiteral("Account 'Sklad' could not be saved: ")))
            << driver.informativeTexts.last().toStdString();
    }
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(helper.hasAuthorizedClient());
    // The account has to be left as it was, window included, so that the user can deal with the
    // failed save and try again.
    EXPECT_TRUE(window && window->isVisible());
    ASSERT_TRUE(QDir().rmdir(journal));

    {
        ModalDriver driver(Localized("Unauthorize"));
        m_delegate->deauthorizeDropbox();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.hasAuthorizedClient(); }, FimboTest::patience));
        // Only the confirmation was shown, so this time there was neither a failed save nor a
        // warning about changes still waiting to be sent.
        EXPECT_EQ(driver.messages, QStringList {QStringLiteral("Are you sure you want to unauthorize with Dropbox?")});
    }
    // The window may already be deleted or merely hidden; the guarded pointer covers both.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // The mirror's path is cut off and the account's name put back. With the account at
    // /m/Sklad.fimboaccount and a store at /m/Sklad.fimboaccount/x, what remains is /x and the
    // remote path becomes /Sklad.fimboaccount/x.
    const QString remoteStore = QStringLiteral("/Sklad.fimboaccount") + store.mid(account.size());
    ASSERT_TRUE(server.file(remoteStore).has_value()) << remoteStore.toStdString();
    // The server's copy holds the typed name, so the edit was committed, saved and uploaded before
    // the mirror was removed.
    EXPECT_EQ(contactNames(server.file(remoteStore)->content), QStringList {QStringLiteral("Petra Svobodová")});
    EXPECT_FALSE(QFileInfo::exists(mirror));
    EXPECT_EQ(m_manager->accountPromiseForURL(QUrl::fromLocalFile(account)), nullptr);
    for (const QKAccountPromisePtr &listed : chooser()->arrangedPromises())
        EXPECT_NE(listed->name(), QStringLiteral("Sklad"));
    EXPECT_TRUE(chooser()->window()->isVisible());
    FimboTest::saveScreenshot(chooser()->window(), QStringLiteral("dropbox-unauthorized-chooser.png"));
    EXPECT_EQ(server.problems(), QStringList());

    // The helper must not keep pointing at the secret store, which is a local variable of this
    // test.
    helper.resetForTesting(nullptr);
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxContentBaseURL"));
}

TEST_F(QKAppDelegateTest, UnauthorizingWithAnUploadStillPendingAsksAgain)
{
    DropboxTestServer server;
    ASSERT_TRUE(server.listen());
    server.setTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    // Uploads are answered with 503 and so stay pending; for other requests nullopt lets the
    // server reply as usual.
    server.setOverride([](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
        if (request.path == "/2/files/upload")
            return LocalHttpServer::Response::text("busy", 503);
        return std::nullopt;
    });
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(server.baseUrl().toString(), QStringLiteral("QKDropboxContentBaseURL"));
    QKMemorySecretStore secrets;
    QKDropboxTokenStore(secrets).save({QStringLiteral("access"), QStringLiteral("refresh")});
    QKDropboxSyncHelper &helper = QKDropboxSyncHelper::sharedHelper();
    helper.resetForTesting(&secrets, m_manager);
    launch();
    QKApplicationSyncManager *engine = QKSharedDropboxSyncManager();
    ASSERT_NE(engine, nullptr);
    const QString mirror = engine->syncRootFolderURL().toLocalFile();
    QFile notes(mirror + QStringLiteral("/poznámky.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("unsent");
    notes.close();
    // The file was written behind the engine's back, so the engine is told about it. Its upload
    // then fails and stays in the list of pending ones.
    engine->didUpdateFile(QUrl::fromLocalFile(notes.fileName()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.pendingUploads().isEmpty(); }, FimboTest::patience));

    // Cancel has to come first: it leaves everything in place for the second round, whereas
    // Unauthorize ends the authorisation and there would be nothing left to ask about.
    for (const QString &answer : {QStringLiteral("Cancel"), QStringLiteral("Unauthorize")}) {
        SCOPED_TRACE(answer.toStdString());
        {
            // The first alert is answered inside deauthorizeDropbox(). The warning about pending
            // uploads follows later from the event loop, so it gets a driver of its own, which can
            // choose the other answer.
            ModalDriver confirm([&](QWidget *modal) { buttonTitled(modal, QStringLiteral("Unauthorize"))->click(); });
            m_delegate->deauthorizeDropbox();
        }
        QString warning;
        {
            ModalDriver pending([&](QWidget *modal) {
                warning = messageOf(modal);
                buttonTitled(modal, answer)->click();
            });
            ASSERT_TRUE(QTest::qWaitFor([&] { return pending.acted(); }, FimboTest::patience));
        }
        EXPECT_EQ(warning, QStringLiteral("Some changes have not reached Dropbox yet."));
        ASSERT_TRUE(FimboTest::runQueuedWork());
        EXPECT_EQ(helper.hasAuthorizedClient(), answer == QStringLiteral("Cancel"));
        // Going ahead removes the mirror together with the file that never reached the server,
        // which is why the user is asked a second time.
        EXPECT_EQ(QFileInfo::exists(notes.fileName()), answer == QStringLiteral("Cancel"));
    }

    helper.resetForTesting(nullptr);
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxAPIBaseURL"));
    QKPreferences::shared().setValue(QVariant(), QStringLiteral("QKDropboxContentBaseURL"));
}

TEST(QKApplicationTranslations, CzechReachesQtsOwnDialogsAndTheHelpMenu)
{
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own dialog texts come from this separate file. Without it the button below could not be
    // Czech, whatever the application does, so the test is skipped and not failed.
    if (!QFileInfo::exists(qtTranslations + QStringLiteral("/qtbase_cs.qm")))
        GTEST_SKIP() << "Qt's Czech translations are not installed (Debian package qt6-translations-l10n)";
    QTemporaryDir dir;
    QKPreferences preferences(dir.filePath(QStringLiteral("prefs.ini")));
    preferences.setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    QKLocalizationCenter center(&preferences);
    ASSERT_TRUE(center.installTranslator());

    // The button box is built after the translator is installed, as its standard button takes its
    // text when it is created.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
    EXPECT_EQ(Localized("Help"), QStringLiteral("Nápověda"));
    // The key is spelled with three dots, while the translation ends in the single ellipsis
    // character, so the two are not interchangeable here.
    EXPECT_EQ(Localized("Contact Support..."), QStringLiteral("Kontaktovat podporu…"));
}
