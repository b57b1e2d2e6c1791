/*
 * Drives the account chooser window against real account folders on disk. A test creates accounts,
 * launches the shell, selects an account where the command acts on the selected one, runs the
 * command and answers what it asks; then it compares the list, the open documents and the files.
 * Sheets are answered after the command has returned, while an application-modal alert blocks the
 * command and needs a ModalDriver set up before the call. The helpers at the top hash whole
 * folders and reopen stores, so that both a refused change and restored data are judged by what is
 * on disk.
 */
#include "ShellTestSupport.h"

#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "ui/controllers/QKAccountCreatorWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKViewAnimation.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>

namespace {

// Every file of an account folder with its bytes' hash, to tell "unchanged" for certain.
QMap<QString, QByteArray> folderFingerprint(const QString &path)
{
    // Keys are paths relative to the given folder, so a backup and its original compare equal
    // although they lie in different places. A file that cannot be opened is left out of the map.
    QMap<QString, QByteArray> fingerprint;
    // Hidden files have to be asked for, as Qt leaves them out otherwise. Folders without files
    // leave no trace in the result.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            fingerprint.insert(
                QDir(path).relativeFilePath(file), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return fingerprint;
}

int contactCount(const QString &storePath)
{
    // The store is opened anew, so the count is that of the saved data and not of objects the
    // chooser may hold. A store that does not open gives -1, which differs from any real count.
    auto context = QKAccountStore::openStore(storePath);
    if (!context)
        return -1;
    return int(context.value()->account()->addressBook()->contacts().size());
}

void addContact(const QString &storePath, const QString &name)
{
    auto context = QKAccountStore::openStore(storePath);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on without
    // the contact.
    ASSERT_TRUE(bool(context));
    auto *contact = new QKContact(context.value()->account());
    contact->setName(name);
    context.value()->account()->addressBook()->addContact(contact);
    // save() gives an error that converts to false on success, hence ASSERT_FALSE.
    ASSERT_FALSE(context.value()->save());
}

} // namespace

using QKAccountChooser = ShellTest;

TEST_F(QKAccountChooser, FirstLaunchWelcomesThenListsTheAccountCreatedInTheSheet)
{
    launch();
    QWidget *window = chooser()->window();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(chooser()->welcomeView()->isVisible());
    EXPECT_FALSE(chooser()->scrollView()->isVisible());

    buttonTitled(window, QStringLiteral("Create New Account..."))->click();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    QKAccountCreatorWindowController *creator = chooser()->createAccountController();
    EXPECT_EQ(sheet, creator->window());
    // The tests address this pop-up by position: 0 is no synchronisation, 1 is iCloud and 2 is
    // Dropbox.
    EXPECT_EQ(creator->syncTypePopUpButton()->indexOfSelectedItem(), 0);
    // QTest types ASCII only; the name goes in as an input method would put it.
    creator->accountNameField()->insert(QStringLiteral("Účetnictví 2024"));
    QTest::keyClicks(creator->passwordField(), QStringLiteral("tajne2024"));
    QTest::keyClicks(creator->repeatPasswordField(), QStringLiteral("tajne2024"));
    FimboTest::saveScreenshot(sheet, QStringLiteral("QKAccountCreatorSheet.png"));
    creator->createButton()->click();

    // Once the sheet is gone the store must already be on disk, so that is checked at once. The
    // list may follow a little later and gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, FimboTest::patience));
    EXPECT_TRUE(QFileInfo::exists(storePath(QStringLiteral("Účetnictví 2024"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser()->arrangedPromises().size() == 1; }, FimboTest::patience));
    EXPECT_EQ(chooser()->arrangedPromises().first()->name(), QStringLiteral("Účetnictví 2024"));
    EXPECT_FALSE(chooser()->welcomeView()->isVisible());
    EXPECT_TRUE(chooser()->scrollView()->isVisible());
    EXPECT_TRUE(window->isVisible()) << "creating leaves the chooser on screen";

    // The new account opened, behind the password it was given.
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
    auto *document = qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->account()->requiresPassword());
    // Requiring some password is not enough; it has to be the one typed into the sheet.
    EXPECT_TRUE(document->account()->checkPassword(QStringLiteral("tajne2024")));

    // More accounts: the list is sorted by name.
    createAccount(QStringLiteral("Zahrada"));
    createAccount(QStringLiteral("Byt"));
    // These accounts are made past the sheet while the chooser is on screen, so its list has to
    // catch up with them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser()->arrangedPromises().size() == 3; }, FimboTest::patience));
    QStringList names;
    for (const QKAccountPromisePtr &promise : chooser()->arrangedPromises())
        names << promise->name();
    // Ú comes after Z, as it does when character codes are compared (Z is U+005A, Ú is U+00DA).
    // Czech alphabetical order would put Účetnictví before Zahrada.
    EXPECT_EQ(names, (QStringList {"Byt", "Zahrada", "Účetnictví 2024"}));
    chooser()->selectPromiseNamed(QStringLiteral("Zahrada"));
    FimboTest::saveScreenshot(window, QStringLiteral("QKAccountChooser.png"));
}

TEST_F(QKAccountChooser, NewAccountSheetRefusesABadNameOrDifferentPasswordsAndStaysOpen)
{
    // Made before the launch so that the first two cases below have a name to collide with.
    createAccount(QStringLiteral("Firma"));
    launch();
    QWidget *window = chooser()->window();
    chooser()->createNewAccount();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    QKAccountCreatorWindowController *creator = chooser()->createAccountController();

    struct Case
    {
        QString name, password, repeated;
        // The fields that must shake on refusal; the first one is also used to wait for the end of
        // the shaking.
        QList<QWidget *> shaken;
    };
    const QList<Case> cases {
        {"Firma", "", "", {creator->accountNameField()}},
        {"FIRMA", "", "", {creator->accountNameField()}},
        {".tajné", "", "", {creator->accountNameField()}},
        {"Firma\u202Eexe", "", "", {creator->accountNameField()}},
        {"Nová firma", "abc", "abd", {creator->passwordField(), creator->repeatPasswordField()}},
    };
    for (const Case &c : cases) {
        creator->accountNameField()->setText(c.name);
        creator->passwordField()->setText(c.password);
        creator->repeatPasswordField()->setText(c.repeated);
        creator->createButton()->click();
        // Checked right after the click, while the animation is still running.
        for (QWidget *field : c.shaken)
            EXPECT_TRUE(QKViewAnimation::animation(field)->isAnimating()) << c.name.toStdString();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(creator->accountNameField()->text(), c.name) << "the typed values stay";
        // Lets the shaking end before the next case starts; otherwise a case on the same field
        // could pass on the animation left over from this one.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !QKViewAnimation::animation(c.shaken.first())->isAnimating(); }, FimboTest::patience));
    }
    // None of the refused attempts may leave a folder behind, so the account made at the start is
    // still alone.
    EXPECT_EQ(QDir(accountsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList {"Firma.fimboaccount"});

    // Dropbox without authorisation: told, the authorisation starts, and no synchronisation stays chosen.
    int authorisations = 0;
    QKDropboxAuthenticationUIHelper::setAuthenticator([&] { ++authorisations; });
    QString message;
    // In this sheet the message is application-modal and selecting the item does not return until
    // it is closed, so the driver has to exist before the selection.
    ModalDriver driver([&](QWidget *modal) {
        message = messageOf(modal);
        buttonTitled(modal, QStringLiteral("OK"))->click();
    });
    creator->syncTypePopUpButton()->selectItemAtIndex(2);
    // The authenticator is shared and its lambda refers to a local counter. It is replaced before
    // the test ends, so that no later call reaches a variable that is gone.
    QKDropboxAuthenticationUIHelper::setAuthenticator({});
    EXPECT_EQ(message, QStringLiteral("You need to first authorize with Dropbox."));
    EXPECT_EQ(authorisations, 1);
    EXPECT_EQ(creator->syncTypePopUpButton()->indexOfSelectedItem(), 0);

    // A name that differs only by a trailing space is another name: created untrimmed.
    creator->accountNameField()->setText(QStringLiteral("Firma "));
    // The last case left abc and abd in these fields. Without clearing them the new account would
    // be refused for its passwords and not judged by its name.
    creator->passwordField()->clear();
    creator->repeatPasswordField()->clear();
    creator->createButton()->click();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(accountPath(QStringLiteral("Firma "))); }, FimboTest::patience));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(QKAccountChooser, RenameTrimsAndRefusesWithTheRightMessage)
{
    createAccount(QStringLiteral("Firma"));
    createAccount(QStringLiteral("Sklad"));
    launch();
    QWidget *window = chooser()->window();

    struct Case
    {
        QString typed;
        QString refusal; // empty: accepted
        // The name the account bears after the attempt, which is also the one that the next case
        // selects and expects in the field.
        QString resultingName;
    };
    // The typed name is trimmed first: three spaces become empty, and "  Firma 2024 \n" becomes
    // "Firma 2024". Taken names, the account's own included, are refused in any letter case, and a
    // name with a slash or a leading dot gets the same message. The accepted case stands last
    // because the refusals expect the account to be still called Firma.
    const QList<Case> cases {
        {"   ", "The account name cannot be empty.", "Firma"},
        {"Firma", "An account with this name already exists. Please select a different name.", "Firma"},
        {"Sklad", "An account with this name already exists. Please select a different name.", "Firma"},
        {"Firma/2024", "An account with this name already exists. Please select a different name.", "Firma"},
        {".Firma", "An account with this name already exists. Please select a different name.", "Firma"},
        {"SKLAD", "An account with this name already exists. Please select a different name.", "Firma"},
        {"  Firma 2024 \n", "", "Firma 2024"},
    };
    QString current = QStringLiteral("Firma");
    for (const Case &c : cases) {
        // Renaming works on the selected account, so it is selected by its present name in every
        // round.
        ASSERT_TRUE(chooser()->selectPromiseNamed(current)) << current.toStdString();
        chooser()->renameAccount();
        QWidget *sheet = waitForSheet(window);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(messageOf(sheet), QStringLiteral("Enter new name:"));
        auto *field = sheet->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), current) << "prefilled with the current name";
        field->setText(c.typed);
        buttonTitled(sheet, QStringLiteral("Rename"))->click();
        // A refusal is told after the answer was handled; a rename is done once its folder is there.
        if (!c.refusal.isEmpty()) {
            // The refusal comes as a sheet of its own. Answering it also frees the window for the
            // sheet of the next round.
            EXPECT_EQ(answerSheet(window, QStringLiteral("OK")), c.refusal) << c.typed.toStdString();
        }
        // After a refusal the folder has been there all along, so this passes at once and shows
        // that it was not moved. After an accepted name it waits for the new folder to appear.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QFileInfo::exists(accountPath(c.resultingName)); }, FimboTest::patience))
            << c.typed.toStdString();
        current = c.resultingName;
    }
    // The old folder is gone and the store is in the new one, so the account was moved and not
    // copied.
    EXPECT_FALSE(QFileInfo::exists(accountPath(QStringLiteral("Firma"))));
    EXPECT_TRUE(QFileInfo::exists(storePath(QStringLiteral("Firma 2024"))));
}

TEST_F(QKAccountChooser, DeleteAsksOnceAndOnlyTheDestructiveButtonDeletes)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QWidget *window = chooser()->window();
    chooser()->selectPromiseNamed(QStringLiteral("Firma"));

    chooser()->deleteAccount();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    auto *box = qobject_cast<QMessageBox *>(sheet);
    EXPECT_EQ(box->text(), QStringLiteral("Do you really want to delete account 'Firma'?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("This action cannot be undone."));
    // The button must carry the alert's mark for a destructive action and not just the right
    // title.
    EXPECT_TRUE(QKAlert::hasDestructiveAction(buttonTitled(sheet, QStringLiteral("Delete"))));
    answerSheet(window, QStringLiteral("Cancel"));
    // Cancel has to leave the store itself in place, not just an account folder with nothing in
    // it.
    EXPECT_TRUE(QFileInfo::exists(storePath(QStringLiteral("Firma"))));

    chooser()->deleteAccount();
    answerSheet(window, QStringLiteral("Delete"));
    // Not waited for: the folder must be gone by the time answerSheet() returns.
    EXPECT_FALSE(QFileInfo::exists(accountPath(QStringLiteral("Firma"))));
    // Work still in the queue is run before looking for a sheet, so that a second question waiting
    // there would be on screen and fail the next check.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window), nullptr) << "asked once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser()->arrangedPromises().isEmpty(); }, FimboTest::patience));
    EXPECT_TRUE(chooser()->welcomeView()->isVisible());
}

TEST_F(QKAccountChooser, AnOpenAccountRefusesEveryModification)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    ASSERT_NE(openAccount(QStringLiteral("Firma")), nullptr);
    QWidget *window = chooser()->window();
    // Taken after the account was opened, so that files written by opening it do not count as a
    // change.
    const auto before = folderFingerprint(accountPath(QStringLiteral("Firma")));
    // Gives a path in case a command asks for one before it refuses. Nothing may exist at that
    // path in the end, which shows that no backup was written.
    chooser()->setFilePanelHandler(
        [&](auto, const QString &) { return folder() + QStringLiteral("/elsewhere.fimboaccount"); });

    // The commands share one signature with the sender as argument, so one loop can run them
    // through member pointers. They are called with a null sender.
    const QList<std::pair<const char *, void (QKAccountChooserWindowController::*)(QObject *)>> commands {
        {"rename", &QKAccountChooserWindowController::renameAccount},
        {"delete", &QKAccountChooserWindowController::deleteAccount},
        {"backup", &QKAccountChooserWindowController::backupAccount},
        {"restore", &QKAccountChooserWindowController::restoreAccount},
    };
    for (const auto &[name, command] : commands) {
        chooser()->selectPromiseNamed(QStringLiteral("Firma"));
        (chooser()->*command)(nullptr);
        EXPECT_EQ(answerSheet(window, QStringLiteral("OK")),
            QStringLiteral("Account 'Firma' is open. Close it before modifying it."))
            << name;
    }
    chooser()->selectPromiseNamed(QStringLiteral("Firma"));
    // Choosing another synchronisation modifies the account too, so it meets the same refusal, and
    // the pop-up has to go back from 2 to 0.
    chooser()->syncTypePopUpButton()->selectItemAtIndex(2);
    EXPECT_EQ(answerSheet(window, QStringLiteral("OK")),
        QStringLiteral("Account 'Firma' is open. Close it before modifying it."));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/elsewhere.fimboaccount")));
    EXPECT_EQ(folderFingerprint(accountPath(QStringLiteral("Firma"))), before);
}

TEST_F(QKAccountChooser, BackupRestoreAndImportWorkOnWholeAccountsAndRefuseWhatIsNoAccount)
{
    createAccount(QStringLiteral("Firma"));
    addContact(storePath(QStringLiteral("Firma")), QStringLiteral("Jan Novák"));
    launch();
    QWidget *window = chooser()->window();
    QString answer;
    // The handler captures the variable by reference and returns what it holds when the panel is
    // asked, so a step sets the answer first and runs its command afterwards.
    chooser()->setFilePanelHandler([&](auto, const QString &) { return answer; });
    // The message and the reason of the application-modal error alert a command shows.
    const auto errorOf = [&](void (QKAccountChooserWindowController::*command)(QObject *)) {
        // An empty list means that the command showed no error. A refusal gives two texts, the
        // message and then the reason. The driver is made before the command because the alert
        // blocks it.
        QStringList shown;
        ModalDriver driver([&](QWidget *modal) {
            shown << messageOf(modal) << qobject_cast<QMessageBox *>(modal)->informativeText();
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        chooser()->selectPromiseNamed(QStringLiteral("Firma"));
        (chooser()->*command)(nullptr);
        return shown;
    };

    // Backing up over an earlier backup of the account replaces it.
    const QString backup = folder() + QStringLiteral("/Záloha.fimboaccount");
    answer = backup;
    EXPECT_EQ(errorOf(&QKAccountChooserWindowController::backupAccount), QStringList());
    // Plants a file that the account does not have. If the second backup were copied into the
    // existing folder the file would survive; its absence shows that the folder was replaced as a
    // whole.
    QFile stale(backup + QStringLiteral("/stale.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_EQ(errorOf(&QKAccountChooserWindowController::backupAccount), QStringList());
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/stale.txt")));
    EXPECT_EQ(folderFingerprint(backup), folderFingerprint(accountPath(QStringLiteral("Firma"))));

    // The accounts folder and a folder that is no backup of the account are never replaced.
    const auto accountsBefore = folderFingerprint(accountsPath());
    answer = accountsPath();
    EXPECT_EQ(errorOf(&QKAccountChooserWindowController::backupAccount),
        (QStringList {
            "Account 'Firma' could not be backed up.", "The backup cannot be placed in the folder of accounts."}));
    // A folder with a file of its own: replacing it would lose the photo, and the list of keys
    // below would no longer name it.
    const QString photos = folder() + QStringLiteral("/Fotky");
    QDir().mkpath(photos);
    QFile photo(photos + QStringLiteral("/dovolená.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    answer = photos;
    EXPECT_EQ(errorOf(&QKAccountChooserWindowController::backupAccount),
        (QStringList {"Account 'Firma' could not be backed up.",
            "“Fotky” already exists and is not a backup of this account. Choose another name."}));
    EXPECT_EQ(folderFingerprint(accountsPath()), accountsBefore);
    EXPECT_EQ(folderFingerprint(photos).keys(), QStringList {"dovolená.jpg"});

    // Restoring from something that is no account is refused and changes nothing.
    const auto before = folderFingerprint(accountPath(QStringLiteral("Firma")));
    const QString emptyFolder = folder() + QStringLiteral("/Prázdný.fimboaccount");
    QDir().mkpath(emptyFolder);
    answer = emptyFolder;
    const QStringList refusal = errorOf(&QKAccountChooserWindowController::restoreAccount);
    // Two texts must have come before the first is read. The reason is required to be there, but
    // its wording is not compared.
    ASSERT_EQ(refusal.size(), 2);
    EXPECT_EQ(refusal.first(), QStringLiteral("Account 'Firma' could not be restored."));
    EXPECT_EQ(folderFingerprint(accountPath(QStringLiteral("Firma"))), before);

    // A later edit is undone by restoring the backup.
    addContact(storePath(QStringLiteral("Firma")), QStringLiteral("Eva Malá"));
    // One contact from the start and one added now make 2. The backup was taken while there was 1,
    // so restoring has to bring the count back to 1.
    EXPECT_EQ(contactCount(storePath(QStringLiteral("Firma"))), 2);
    answer = backup;
    EXPECT_EQ(errorOf(&QKAccountChooserWindowController::restoreAccount), QStringList());
    EXPECT_EQ(contactCount(storePath(QStringLiteral("Firma"))), 1);

    // Import: an existing name, in any letter case, is refused before copying; another name is
    // imported and opened; what is no account is refused.
    const QString importFolder = folder() + QStringLiteral("/import");
    QDir().mkpath(importFolder);
    const QString sameName = importFolder + QStringLiteral("/Firma.fimboaccount");
    // The manager is called directly to get a genuine account folder to import. It gives an error
    // that is false on success.
    ASSERT_FALSE(m_manager->backupAccountPromise(chooser()->arrangedPromises().first(), QUrl::fromLocalFile(sameName)));
    const QString otherCase = importFolder + QStringLiteral("/FIRMA.fimboaccount");
    for (const QString &path : {sameName, otherCase}) {
        // In the second round the same folder is offered under another letter case, so the name is
        // the sole difference. It has to be renamed before the import is started.
        if (path == otherCase) {
            ASSERT_TRUE(QDir().rename(sameName, otherCase));
        }
        answer = path;
        chooser()->importAccount();
        EXPECT_EQ(answerSheet(window, QStringLiteral("OK")),
            QStringLiteral(
                "An account with this name already exists. Please remove the account before re-importing it."))
            << path.toStdString();
        EXPECT_EQ(chooser()->arrangedPromises().size(), 1);
    }

    // A name that is taken is reported in a sheet, but a folder that is no account in an
    // application-modal alert, which is why this import goes through errorOf().
    answer = emptyFolder;
    const QStringList importRefusal = errorOf(&QKAccountChooserWindowController::importAccount);
    ASSERT_EQ(importRefusal.size(), 2);
    EXPECT_EQ(importRefusal.first(), QStringLiteral("The account “Prázdný” could not be imported."));
    EXPECT_FALSE(QFileInfo::exists(accountPath(QStringLiteral("Prázdný"))));

    const QString otherName = importFolder + QStringLiteral("/Firma 2023.fimboaccount");
    // With a free name the same folder is accepted. It was backed up after the restore, so the
    // imported account has 1 contact.
    ASSERT_TRUE(QDir().rename(otherCase, otherName));
    answer = otherName;
    chooser()->importAccount();
    EXPECT_EQ(contactCount(storePath(QStringLiteral("Firma 2023"))), 1);
    EXPECT_EQ(chooser()->arrangedPromises().size(), 2);
    EXPECT_TRUE(window->isVisible()) << "importing leaves the chooser on screen";
    // Nothing was opened earlier in this test, so the one document has to be the imported account.
    ASSERT_EQ(QKDocumentController::shared()->documents().size(), 1);
    EXPECT_EQ(qobject_cast<QKAccountDocument *>(QKDocumentController::shared()->documents().first())
                  ->accountPromise()
                  ->name(),
        QStringLiteral("Firma 2023"));
}

TEST_F(QKAccountChooser, UnavailableSynchronisationIsExplainedAndThePopUpReturns)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QWidget *window = chooser()->window();
    chooser()->selectPromiseNamed(QStringLiteral("Firma"));
    int authorisations = 0;
    // A counter takes the place of the real authorisation, so the test can tell whether one was
    // started without starting it.
    QKDropboxAuthenticationUIHelper::setAuthenticator([&] { ++authorisations; });

    chooser()->syncTypePopUpButton()->selectItemAtIndex(1);
    EXPECT_EQ(
        answerSheet(window, QStringLiteral("OK")), QStringLiteral("iCloud seems to be turned off on this device."));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 0);
    // iCloud is refused without asking for authorisation, so the counter stays at 0 until Dropbox
    // is chosen below.
    EXPECT_EQ(authorisations, 0);

    chooser()->syncTypePopUpButton()->selectItemAtIndex(2);
    EXPECT_EQ(answerSheet(window, QStringLiteral("OK")), QStringLiteral("You need to first authorize with Dropbox."));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 0);
    EXPECT_EQ(authorisations, 1);
    QKDropboxAuthenticationUIHelper::setAuthenticator({});
    // The pop-up could go back while the account kept the new type, so the account is asked as
    // well.
    EXPECT_EQ(chooser()->arrangedPromises().first()->synchronizationType(), QKAccountSynchronizationType::None);
}

TEST_F(QKAccountChooser, TurningSynchronisationOffAsksAndChangesOnlyOnConfirmation)
{
    // The mirror has to be in place before the account is made, because an account synchronised
    // with Dropbox is kept there.
    useDropboxMirror();
    ASSERT_TRUE(
        bool(m_manager->createAccount(QStringLiteral("Sdílená"), QString(), QKAccountSynchronizationType::Dropbox)));
    launch();
    QWidget *window = chooser()->window();
    chooser()->selectPromiseNamed(QStringLiteral("Sdílená"));
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 2);

    chooser()->syncTypePopUpButton()->selectItemAtIndex(0);
    EXPECT_EQ(answerSheet(window, QStringLiteral("Cancel")),
        QStringLiteral("Do you really want to turn off synchronization for this account?"));
    // Cancelling has to undo the choice in the pop-up, which already stood at 0 when the question
    // came.
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 2);
    EXPECT_EQ(chooser()->selectedPromise()->synchronizationType(), QKAccountSynchronizationType::Dropbox);

    chooser()->syncTypePopUpButton()->selectItemAtIndex(0);
    answerSheet(window, QStringLiteral("Change Synchronization"));
    EXPECT_EQ(chooser()->selectedPromise()->synchronizationType(), QKAccountSynchronizationType::None);
    EXPECT_EQ(chooser()->selectedPromise()->path(), accountPath(QStringLiteral("Sdílená"))) << "out of the mirror";
    // Moving the account out of the mirror must not leave it listed twice, once for each place.
    EXPECT_EQ(chooser()->arrangedPromises().size(), 1);
    EXPECT_EQ(chooser()->syncTypePopUpButton()->indexOfSelectedItem(), 0);
}

TEST_F(QKAccountChooser, OpeningHidesTheChooserAndAFolderThatIsNoAccountIsRefused)
{
    createAccount(QStringLiteral("Firma"));
    // A folder with the account extension but no store: listed, yet refused when opened.
    QDir().mkpath(accountPath(QStringLiteral("Prázdný")));
    // The folder was made without the manager, so a scan is needed before it can be listed.
    m_manager->scanForAccounts();
    launch();
    QWidget *window = chooser()->window();

    chooser()->selectPromiseNamed(QStringLiteral("Prázdný"));
    QString refusal;
    {
        // The inner block ends the driver right after open(), so it cannot answer anything that
        // the later double click brings up.
        ModalDriver driver([&](QWidget *modal) {
            refusal = qobject_cast<QMessageBox *>(modal)->informativeText();
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        chooser()->open();
    }
    EXPECT_EQ(refusal, QStringLiteral("Failed to find an account object in document."));
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("Prázdný")))) << "no empty store is made";
    EXPECT_TRUE(QKDocumentController::shared()->documents().isEmpty());
    EXPECT_TRUE(window->isVisible());

    chooser()->selectPromiseNamed(QStringLiteral("Firma"));
    // Firma sorts before Prázdný, so it is row 0. visualRect() gives viewport coordinates, which
    // is why the clicks go to the viewport and not to the table.
    const QPoint row = chooser()->tableView()->visualRect(chooser()->tableView()->model()->index(0, 0)).center();
    // A single click comes before the double click, as it does with a real mouse.
    QTest::mouseClick(chooser()->tableView()->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(chooser()->tableView()->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(QKDocumentController::shared()->documents().size(), 1);
    EXPECT_FALSE(window->isVisible());
}
