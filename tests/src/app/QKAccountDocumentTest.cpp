/*
 * Exercises the life of an account document from opening to closing: autosave, locking by
 * password, failed saves, damaged stores and the return of the account chooser. The tests create
 * accounts on disk, open them as documents, edit the model or type into fields, and then read the
 * store again through a separate context to see what was really written. Saving, closing and
 * deletion finish in later turns of the event loop, so results are awaited with signal spies and
 * with QPointers that turn null when a document has gone. Modal alerts block the call that raises
 * them, so a ModalDriver is set up before that call.
 */
#include "ShellTestSupport.h"

#include "ui/controllers/QKAccountWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKView.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Lets a test prove that a store kept its exact bytes. A file that cannot be opened gives an empty
// array, which differs from any real SHA-256 result of 32 bytes.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList contactNames(const QString &storePath)
{
    // Opens the store from disk in a context of its own, so the result shows what has been saved
    // and not what an open document still holds in memory.
    auto context = QKAccountStore::openStore(storePath);
    // The marker keeps a store that fails to open from passing for one without contacts.
    if (!context)
        return {QStringLiteral("<cannot open>")};
    QStringList names;
    for (QKContact *contact : context.value()->account()->addressBook()->contacts())
        names << contact->name();
    return names;
}

// Edits the model in memory and does not save, so a test can watch how and when the change gets to
// disk.
void addContact(QKAccount *account, const QString &name)
{
    auto *contact = new QKContact(account);
    contact->setName(name);
    account->addressBook()->addContact(contact);
}

} // namespace

using QKAccountDocumentTest = ShellTest;

TEST_F(QKAccountDocumentTest, OpensItsStoreInAWindowWithTheModuleAreaAndAutosavesAnEdit)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->account(), nullptr);
    QWidget *window = document->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Firma"));
    EXPECT_NE(window->findChild<QListView *>(QStringLiteral("moduleTableView")), nullptr);
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("moduleEnclosingView")), nullptr);
    EXPECT_FALSE(document->isLocked());
    EXPECT_TRUE(document->isAutosaving());
    EXPECT_FALSE(document->isSynchronizing()) << "an unsynchronised account has no synchronisation timer";
    FimboTest::saveScreenshot(window, QStringLiteral("QKAccountDocumentWindow.png"));

    // The same folder with a trailing slash is the same registry entry and the same document.
    EXPECT_EQ(QKDocumentController::shared()
                  ->openDocumentAtURL(QUrl::fromLocalFile(accountPath(QStringLiteral("Firma")) + QLatin1Char('/')))
                  .value(),
        document);
    // The document and the manager must share one promise object for the account; the comparison
    // is by address.
    EXPECT_EQ(document->accountPromise(), m_manager->accountPromiseForURL(QUrl::fromLocalFile(accountPath("Firma"))));

    // The spy is connected before the edit, so an autosave that comes quickly cannot be missed.
    QSignalSpy saved(document->managedObjectContext(), &QKManagedObjectContext::didSave);
    addContact(document->account(), QStringLiteral("Jan Novák"));
    EXPECT_TRUE(document->hasUnsavedChanges());
    // Read before the event loop has run again: the edit is in the document while the store on
    // disk is still empty.
    EXPECT_TRUE(contactNames(storePath(QStringLiteral("Firma"))).isEmpty());
    EXPECT_TRUE(saved.wait(FimboTest::patience)) << "the autosave wrote the edit";
    EXPECT_FALSE(document->hasUnsavedChanges());
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"});
}

TEST_F(QKAccountDocumentTest, AFailedAutosaveShowsItsErrorAndKeepsTheChanges)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    // Permissions do not bind root: a directory where the rollback journal goes blocks the save.
    const QString journal = storePath(QStringLiteral("Firma")) + QStringLiteral("-journal");
    // SQLite needs to create a file of this name to write its rollback journal, and a directory in
    // its place makes that fail.
    ASSERT_TRUE(QDir().mkdir(journal));
    addContact(document->account(), QStringLiteral("Jan Novák"));

    QWidget *sheet = waitForSheet(document->window());
    ASSERT_NE(sheet, nullptr) << "the failed save is shown";
    EXPECT_FALSE(messageOf(sheet).isEmpty());
    EXPECT_TRUE(document->hasUnsavedChanges());
    // What each tick of the timer does, driven here so that the count of failing ticks is known.
    for (int tick = 0; tick < 3; ++tick)
        document->saveDocument();
    EXPECT_TRUE(FimboTest::runQueuedWork());
    // Comparing with the first sheet also catches an alert that was closed and replaced, which a
    // mere check for some sheet would miss.
    EXPECT_EQ(QKWindowController::attachedSheet(document->window()), sheet) << "one alert however many ticks fail";
    EXPECT_TRUE(document->hasUnsavedChanges());
    answerSheet(document->window(), QStringLiteral("OK"));

    // With the directory gone the journal can be created again, so the changes kept since the
    // failure can be written without a new edit.
    ASSERT_TRUE(QDir().rmdir(journal));
    QSignalSpy saved(document->managedObjectContext(), &QKManagedObjectContext::didSave);
    EXPECT_TRUE(saved.wait(FimboTest::patience)) << "the next tick saves";
    EXPECT_FALSE(document->hasUnsavedChanges());
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"});
}

TEST_F(QKAccountDocumentTest, APasswordProtectedAccountStaysLockedAndUntouchedOnAWrongPassword)
{
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    launch();
    const QString store = storePath(QStringLiteral("Tajná"));
    // Hash and date are both taken before opening, because a write of identical bytes would show
    // in the date alone.
    const QByteArray before = fileHash(store);
    const QDateTime modified = QFileInfo(accountPath(QStringLiteral("Tajná"))).lastModified();

    QKAccountDocument *document = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    EXPECT_TRUE(document->isLocked());
    ASSERT_NE(document->lockCover(), nullptr);
    EXPECT_TRUE(document->lockCover()->isVisible());
    EXPECT_EQ(QKWindowController::attachedSheet(window), nullptr) << "the sheet comes a moment later";
    EXPECT_FALSE(document->isAutosaving());

    // While locked no command reaches the account.
    window->activateWindow();
    // Menu commands find their target through the responder chain, so leaving the document out of
    // it keeps them from a locked account.
    EXPECT_FALSE(QKCommandRouter::shared().responderChain(window).contains(document));
    EXPECT_FALSE(document->save()) << "a save of a locked account is no error";
    // Puts a change into the locked account on purpose. Without something to write, the unchanged
    // file at the end would prove little.
    addContact(document->account(), QStringLiteral("Vetřelec"));

    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(messageOf(sheet), QStringLiteral("This account requires password in order to open:"));
    auto *field = sheet->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->setText(QStringLiteral("špatně"));
    QString wrong;
    // The alert for a wrong password runs inside the click on the sheet's OK button, so its answer
    // must be arranged before that click.
    ModalDriver driver([&](QWidget *modal) {
        wrong = messageOf(modal);
        buttonTitled(modal, QStringLiteral("OK"))->click();
    });
    QPointer<QKAccountDocument> watched(document);
    // The context outlives its document a moment; only its end shows that nothing wrote late.
    QPointer<QKManagedObjectContext> context(document->managedObjectContext());
    // The spy outlives the context it listens to, so its count can still be read after the context
    // has been destroyed.
    QSignalSpy saved(context.data(), &QKManagedObjectContext::didSave);
    buttonTitled(sheet, QStringLiteral("OK"))->click();
    EXPECT_EQ(wrong, QStringLiteral("Password doesn't match."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience))
        << "the window closed with its document";
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.isNull(); }, FimboTest::patience));
    // Checked after the context has ended, when no late save can follow any more.
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(fileHash(store), before);
    EXPECT_EQ(QFileInfo(accountPath(QStringLiteral("Tajná"))).lastModified(), modified);
    EXPECT_TRUE(chooser()->window()->isVisible()) << "the last window closing brings the chooser back";
}

TEST_F(QKAccountDocumentTest, TheRightPasswordUnlocksAndCancelCloses)
{
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    launch();
    {
        QKAccountDocument *document = openAccount(QStringLiteral("Tajná"));
        ASSERT_NE(document, nullptr);
        QPointer<QKAccountDocument> watched(document);
        answerSheet(document->window(), QStringLiteral("Cancel"));
        // The first document must be gone before the account is opened again, because opening an
        // account that is already open returns the existing document.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    }
    QKAccountDocument *document = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(document, nullptr);
    QWidget *sheet = waitForSheet(document->window());
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QLineEdit *>()->setText(QStringLiteral("heslo"));
    buttonTitled(sheet, QStringLiteral("OK"))->click();
    // Unlocking may finish after the click has returned, so the lock state is awaited; the cover,
    // the autosave and the responder chain are checked after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document->isLocked(); }, FimboTest::patience));
    EXPECT_EQ(document->lockCover(), nullptr);
    EXPECT_TRUE(document->isAutosaving());
    EXPECT_TRUE(QKCommandRouter::shared().responderChain(document->window()).contains(document));
}

TEST_F(QKAccountDocumentTest, ClosingTheLastAccountWindowBringsTheChooserBack)
{
    createAccount(QStringLiteral("Firma"));
    createAccount(QStringLiteral("Sklad"));
    launch();
    QKAccountDocument *first = openAccount(QStringLiteral("Firma"));
    QKAccountDocument *second = openAccount(QStringLiteral("Sklad"));
    ASSERT_TRUE(first && second);
    // Hidden by hand, so that its being visible later can be put down to the closing of a window.
    chooser()->window()->hide();

    // The document goes a turn after its window, which is after the chooser was or was not shown.
    first->window()->close();
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().size() == 1; }, FimboTest::patience));
    // One account is still open, so the chooser has to stay away; it returns with the second
    // close.
    EXPECT_FALSE(chooser()->window()->isVisible());

    second->window()->close();
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().isEmpty(); }, FimboTest::patience));
    EXPECT_TRUE(chooser()->window()->isVisible());
}

TEST_F(QKAccountDocumentTest, ClosingTheWindowSavesFirstAndAFailedSaveCanKeepItOpen)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    const QString journal = storePath(QStringLiteral("Firma")) + QStringLiteral("-journal");
    // Blocks the save as in the failed autosave test, this time for the save that closing
    // performs.
    ASSERT_TRUE(QDir().mkdir(journal));
    addContact(document->account(), QStringLiteral("Jan Novák"));
    document->managedObjectContext()->processPendingChanges();

    QString informative;
    {
        // The question comes up while close() is running. Cancel must leave the window open and
        // the edit unsaved but still there.
        ModalDriver driver([&](QWidget *modal) {
            informative = qobject_cast<QMessageBox *>(modal)->informativeText();
            buttonTitled(modal, QStringLiteral("Cancel"))->click();
        });
        document->window()->close();
    }
    EXPECT_EQ(
        informative, QStringLiteral("If you close the account now, the changes that could not be saved are lost."));
    EXPECT_TRUE(document->window()->isVisible());
    EXPECT_TRUE(document->hasUnsavedChanges());

    ASSERT_TRUE(QDir().rmdir(journal));
    QPointer<QKAccountDocument> watched(document);
    // Now that the journal can be created, the same close saves without asking and the document
    // goes away.
    document->window()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"});

    // Reopened, the account shows what was saved.
    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->account()->addressBook()->contacts().size(), 1);
    EXPECT_EQ(reopened->account()->addressBook()->contacts().first()->name(), QStringLiteral("Jan Novák"));
}

TEST_F(QKAccountDocumentTest, ADropboxAccountWithoutAuthorisationOpensUnsynchronisedAfterSayingSo)
{
    useDropboxMirror();
    const auto created
        = m_manager->createAccount(QStringLiteral("Sdílená"), QString(), QKAccountSynchronizationType::Dropbox);
    ASSERT_TRUE(bool(created));
    m_dropbox.reset(); // authorisation withdrawn; the account is still in the mirror
    launch();
    QString message;
    QKAccountDocument *document = nullptr;
    {
        // The alert appears while the document is being opened, so the driver has to exist before
        // openDocumentAtURL is called.
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        auto opened = QKDocumentController::shared()->openDocumentAtURL(created.value()->URL());
        document = opened ? qobject_cast<QKAccountDocument *>(opened.value()) : nullptr;
    }
    EXPECT_EQ(message, QStringLiteral("Account 'Sdílená' cannot be synced using Dropbox."));
    ASSERT_NE(document, nullptr);
    // Losing synchronisation does not cost the user the account: it opens and saves locally.
    EXPECT_FALSE(document->isSynchronizing());
    EXPECT_TRUE(document->isAutosaving());
}

TEST_F(QKAccountDocumentTest, ADamagedStoreIsRefusedAndLeftAsItIs)
{
    createAccount(QStringLiteral("Poškozený"));
    const QString store = storePath(QStringLiteral("Poškozený"));
    {
        // The block ends the file's life before the hash is taken, so the text has been flushed to
        // disk by then.
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("This is not an SQLite database, just some text.");
    }
    const QByteArray before = fileHash(store);
    launch();
    auto opened = QKDocumentController::shared()->openDocumentAtURL(
        QUrl::fromLocalFile(accountPath(QStringLiteral("Poškozený"))));
    ASSERT_FALSE(bool(opened));
    EXPECT_EQ(opened.error().localizedDescription(), QStringLiteral("Account 'Poškozený' could not be opened."));
    EXPECT_TRUE(QKDocumentController::shared()->documents().isEmpty());
    // A refused open must not repair, replace or truncate the store, so its bytes have to match
    // the damaged ones.
    EXPECT_EQ(fileHash(store), before);
}

namespace {

// A field of the current module's view bound straight to the contact's key, with `text` typed
// into it and never left: the contact has not seen it yet.
QLineEdit *typeIntoModuleField(QKAccountDocument *document, QKContact *contact, const QString &key, const QString &text)
{
    QWidget *view = document->currentModule()->view();
    // Parented to the module's view, so the field is part of the document's window and is deleted
    // with that view.
    auto *field = new QLineEdit(view);
    QKBinding::bind(field, QKBinding::Binding::Value, contact, key);
    field->show();
    // Selects the value that the binding filled in, so the typed text replaces it instead of being
    // added to it.
    field->selectAll();
    QTest::keyClicks(field, text); // ASCII only: QTest types no other keys
    return field;
}

void setModificationTime(const QString &path, const QDateTime &time)
{
    // The first entry is the access time and the second the modification time. Both get the same
    // whole second, so any milliseconds in the given time are dropped.
    const struct timespec times[2] = {{time_t(time.toSecsSinceEpoch()), 0}, {time_t(time.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST_F(QKAccountDocumentTest, AFieldStillBeingTypedInReachesTheDiskOnEveryWayOut)
{
    // One way of leaving a field that is still being edited. The name goes into the failure trace,
    // and act does what the user would do.
    struct Way
    {
        const char *name;
        std::function<void(QKAccountDocument *)> act;
    };
    const QList<Way> ways = {
        {"Save", [](QKAccountDocument *document) { document->saveDocument(); }},
        {"the close button", [](QKAccountDocument *document) { document->window()->close(); }},
        {"the Close command", [](QKAccountDocument *document) { document->performClose(); }},
        {"Quit",
            [](QKAccountDocument *) {
                // Termination may be put off while documents close, so an answer other than cancel
                // is accepted and the end of the pending state is awaited.
                EXPECT_NE(QKApplication::terminate(nullptr), QKApplication::TerminateCancel);
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !QKApplication::isTerminationPending(); }, FimboTest::patience));
            }},
        {"the autosave tick", [](QKAccountDocument *) {}},
    };
    launch();
    int number = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh account for each round, from "Firma 1" to "Firma 5", so no round can pass on
        // what an earlier one wrote.
        const QString name = QStringLiteral("Firma %1").arg(++number);
        createAccount(name);
        QKAccountDocument *document = openAccount(name);
        ASSERT_NE(document, nullptr);
        addContact(document->account(), QStringLiteral("Jan Novák"));
        // Stores the old name first. The disk then holds "Jan Novák", and the later wait can
        // succeed only once the typed name has replaced it. A false result means that the save
        // succeeded.
        ASSERT_FALSE(document->save());
        QKContact *contact = document->account()->addressBook()->contacts().first();

        typeIntoModuleField(document, contact, QStringLiteral("name"), QStringLiteral("Petra Svobodova"));
        ASSERT_EQ(contact->name(), QStringLiteral("Jan Novák")) << "nothing committed the field yet";
        way.act(document);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return contactNames(storePath(name)) == QStringList {QStringLiteral("Petra Svobodova")}; },
            FimboTest::patience))
            << contactNames(storePath(name)).join(QLatin1Char(',')).toStdString();
        // Saving and autosaving leave the document open, so it is closed here before the next
        // round.
        for (QKDocument *open : QKDocumentController::shared()->documents())
            open->close();
        // Objects released with deleteLater() are deleted now rather than when control returns to
        // an event loop, so none of them reach into the next round.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QKAccountDocumentTest, AFieldThatCannotBeStoredKeepsTheWindowOpenUnlessTheUserDropsIt)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    addContact(document->account(), QStringLiteral("Jan Novák"));
    QKContact *contact = document->account()->addressBook()->contacts().first();
    // The key takes a percentage and the typed text is no number, so the field cannot be committed
    // to the contact.
    typeIntoModuleField(document, contact, QStringLiteral("defaultSalePercentage"), QStringLiteral("hodne"));

    QString message;
    {
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("Cancel"))->click();
        });
        document->window()->close();
    }
    EXPECT_EQ(message, QStringLiteral("Some changes could not be saved."));
    EXPECT_TRUE(document->window()->isVisible());

    QPointer<QKAccountDocument> watched(document);
    {
        // Choosing to close anyway drops the text in the field and nothing else: the contact added
        // above is still written.
        ModalDriver driver([&](QWidget *modal) { buttonTitled(modal, QStringLiteral("Close Anyway"))->click(); });
        document->window()->close();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"})
        << "what could be stored was saved";
}

TEST_F(QKAccountDocumentTest, TheAutosaveTickMovesTheFileDateEvenWithNothingToSave)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    const QString path = accountPath(QStringLiteral("Firma"));
    // Three days back leaves a wide margin. If today is the 10th, the date is set to the 7th and
    // the wait ends once it is later than the 8th, so rounding to whole seconds does not matter.
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
    setModificationTime(path, longAgo);
    ASSERT_FALSE(document->hasUnsavedChanges());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo(path).lastModified() > longAgo.addDays(1); }, FimboTest::patience));
}

TEST_F(QKAccountDocumentTest, TheChooserComesBackHoweverTheLastAccountWindowCloses)
{
    // One way for the last account window to close. A null password makes an account without one;
    // the two rounds that go through the password sheet use "heslo".
    struct Way
    {
        const char *name;
        const char *password;
        // Opens the account and closes its window.
        std::function<void(const QString &)> act;
    };
    // Goes through the chooser as a user would, so that it is hidden by its own Open command
    // before the window closes. A failed assertion in here leaves the lambda, not the test.
    const auto openThroughChooser = [this](const QString &name) {
        QKAccountChooserWindowController *chooser = this->chooser();
        chooser->showChooser();
        ASSERT_TRUE(chooser->selectPromiseNamed(name));
        chooser->open();
        EXPECT_FALSE(chooser->window()->isVisible()) << "Open orders the chooser out";
    };
    const auto currentDocument
        = [] { return qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->currentDocument()); };
    const QList<Way> ways = {
        {"the close button", nullptr,
            [=](const QString &name) {
                openThroughChooser(name);
                currentDocument()->window()->close();
            }},
        {"the Close command", nullptr,
            [=](const QString &name) {
                openThroughChooser(name);
                currentDocument()->performClose();
            }},
        {"opening the open account again", nullptr,
            [=](const QString &name) {
                openThroughChooser(name);
                // The second pass shows the chooser again and opens an account that is already
                // open, which must reuse the document instead of adding one.
                openThroughChooser(name);
                ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
                currentDocument()->window()->close();
            }},
        {"a popover left open", nullptr,
            [=](const QString &name) {
                openThroughChooser(name);
                // A second top-level window that belongs to the account window. It is still
                // showing when the account closes and must not count as another open account.
                auto *popover = new QWidget(currentDocument()->window(), Qt::Tool | Qt::FramelessWindowHint);
                popover->show();
                currentDocument()->window()->close();
            }},
        {"the account closed by the program", nullptr,
            [=](const QString &name) {
                openThroughChooser(name);
                currentDocument()->close();
            }},
        {"the password sheet cancelled", "heslo",
            [=](const QString &name) {
                openThroughChooser(name);
                answerSheet(currentDocument()->window(), QStringLiteral("Cancel"));
            }},
        {"a wrong password", "heslo",
            [=](const QString &name) {
                openThroughChooser(name);
                QWidget *sheet = waitForSheet(currentDocument()->window());
                ASSERT_NE(sheet, nullptr);
                sheet->findChild<QLineEdit *>()->setText(QStringLiteral("špatně"));
                // Must exist before the click below, which runs the alert for the wrong password;
                // the document then closes without further help.
                ModalDriver driver([&](QWidget *modal) { buttonTitled(modal, QStringLiteral("OK"))->click(); });
                buttonTitled(sheet, QStringLiteral("OK"))->click();
            }},
    };
    launch();
    int number = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const QString name = QStringLiteral("Firma %1").arg(++number);
        createAccount(name, way.password ? QString::fromUtf8(way.password) : QString());
        way.act(name);
        // The chooser is checked after the document has gone, since its window can close some
        // turns earlier.
        EXPECT_TRUE(
            QTest::qWaitFor([] { return QKDocumentController::shared()->documents().isEmpty(); }, FimboTest::patience));
        EXPECT_TRUE(chooser()->window()->isVisible());
        // Puts the chooser away so that the next round does not start with it already showing.
        chooser()->window()->hide();
    }
}

TEST_F(QKAccountDocumentTest, ANewUsersFirstAccountBringsTheChooserBackWhenItCloses)
{
    // No account is created before the launch, which is why the chooser shows its welcome view.
    launch();
    ASSERT_TRUE(chooser()->window()->isVisible());
    ASSERT_TRUE(chooser()->welcomeView()->isVisible());
    chooser()->createNewAccount();
    QWidget *sheet = waitForSheet(chooser()->window());
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QLineEdit *>(QStringLiteral("accountNameField"))->setText(QStringLiteral("Moje firma"));
    sheet->findChild<QPushButton *>(QStringLiteral("createButton"))->click();
    // Creating the account also opens it, so the new document turns up without a separate open
    // command.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().size() == 1; }, FimboTest::patience));
    auto *document = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());

    // The chooser may go while an account is open; the program keeps running.
    chooser()->window()->close();
    EXPECT_FALSE(chooser()->window()->isVisible());
    EXPECT_TRUE(document->window()->isVisible());

    document->window()->close();
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QKDocumentController::shared()->documents().isEmpty(); }, FimboTest::patience));
    EXPECT_TRUE(chooser()->window()->isVisible());
}
