#include "ShellTestSupport.h"

#include "ui/controllers/QKAccountWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKView.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QListView>

namespace {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList contactNames(const QString &storePath)
{
    auto context = QKAccountStore::openStore(storePath);
    if (!context)
        return {QStringLiteral("<cannot open>")};
    QStringList names;
    for (QKContact *contact : context.value()->account()->addressBook()->contacts())
        names << contact->name();
    return names;
}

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
    QTest::qWait(50);
    window->grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKAccountDocumentWindow.png"));

    // The same folder with a trailing slash is the same registry entry and the same document.
    EXPECT_EQ(QKDocumentController::shared()
                  ->openDocumentAtURL(QUrl::fromLocalFile(accountPath(QStringLiteral("Firma")) + QLatin1Char('/')))
                  .value(),
        document);
    EXPECT_EQ(document->accountPromise(), m_manager->accountPromiseForURL(QUrl::fromLocalFile(accountPath("Firma"))));

    addContact(document->account(), QStringLiteral("Jan Novák"));
    EXPECT_TRUE(document->hasUnsavedChanges());
    EXPECT_TRUE(contactNames(storePath(QStringLiteral("Firma"))).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document->hasUnsavedChanges(); }, 2000));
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
    ASSERT_TRUE(QDir().mkdir(journal));
    addContact(document->account(), QStringLiteral("Jan Novák"));

    QWidget *sheet = waitForSheet(document->window());
    ASSERT_NE(sheet, nullptr) << "the failed save is shown";
    EXPECT_FALSE(messageOf(sheet).isEmpty());
    EXPECT_TRUE(document->hasUnsavedChanges());
    QTest::qWait(300);
    EXPECT_EQ(QKWindowController::attachedSheet(document->window()), sheet) << "one alert however many ticks fail";
    answerSheet(document->window(), QStringLiteral("OK"));

    ASSERT_TRUE(QDir().rmdir(journal));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document->hasUnsavedChanges(); }, 2000));
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"});
}

TEST_F(QKAccountDocumentTest, APasswordProtectedAccountStaysLockedAndUntouchedOnAWrongPassword)
{
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    launch();
    const QString store = storePath(QStringLiteral("Tajná"));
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
    EXPECT_FALSE(QKCommandRouter::shared().responderChain(window).contains(document));
    EXPECT_FALSE(document->save()) << "a save of a locked account is no error";
    addContact(document->account(), QStringLiteral("Vetřelec"));

    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(messageOf(sheet), QStringLiteral("This account requires password in order to open:"));
    auto *field = sheet->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->setText(QStringLiteral("špatně"));
    QString wrong;
    ModalDriver driver([&](QWidget *modal) {
        wrong = messageOf(modal);
        buttonTitled(modal, QStringLiteral("OK"))->click();
    });
    QPointer<QKAccountDocument> watched(document);
    buttonTitled(sheet, QStringLiteral("OK"))->click();
    EXPECT_EQ(wrong, QStringLiteral("Password doesn't match."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000)) << "the window closed with its document";
    QTest::qWait(200);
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000));
    }
    QKAccountDocument *document = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(document, nullptr);
    QWidget *sheet = waitForSheet(document->window());
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QLineEdit *>()->setText(QStringLiteral("heslo"));
    buttonTitled(sheet, QStringLiteral("OK"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document->isLocked(); }, 3000));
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
    chooser()->window()->hide();

    first->window()->close();
    QTest::qWait(20);
    EXPECT_FALSE(chooser()->window()->isVisible());
    EXPECT_EQ(QKDocumentController::shared()->documents().size(), 1);

    second->window()->close();
    QTest::qWait(20);
    EXPECT_TRUE(chooser()->window()->isVisible());
    EXPECT_TRUE(QKDocumentController::shared()->documents().isEmpty());
}

TEST_F(QKAccountDocumentTest, ClosingTheWindowSavesFirstAndAFailedSaveCanKeepItOpen)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    const QString journal = storePath(QStringLiteral("Firma")) + QStringLiteral("-journal");
    ASSERT_TRUE(QDir().mkdir(journal));
    addContact(document->account(), QStringLiteral("Jan Novák"));
    document->managedObjectContext()->processPendingChanges();

    QString informative;
    {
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
    document->window()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 2000));
    EXPECT_EQ(contactNames(storePath(QStringLiteral("Firma"))), QStringList {"Jan Novák"});

    // Reopened, the account shows what was saved.
    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->account()->addressBook()->contacts().size(), 1);
    EXPECT_EQ(reopened->account()->addressBook()->contacts().first()->name(), QStringLiteral("Jan Novák"));
}

TEST_F(QKAccountDocumentTest, ADropboxAccountWithoutAuthorisationOpensUnsynchronisedAfterSayingSo)
{
    ASSERT_TRUE(
        bool(m_manager->createAccount(QStringLiteral("Sdílená"), QString(), QKAccountSynchronizationType::Dropbox)));
    launch();
    QString message;
    QKAccountDocument *document = nullptr;
    {
        ModalDriver driver([&](QWidget *modal) {
            message = messageOf(modal);
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        document = openAccount(QStringLiteral("Sdílená"));
    }
    EXPECT_EQ(message, QStringLiteral("Account 'Sdílená' cannot be synced using Dropbox."));
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->isSynchronizing());
    EXPECT_TRUE(document->isAutosaving());
}

TEST_F(QKAccountDocumentTest, ADamagedStoreIsRefusedAndLeftAsItIs)
{
    createAccount(QStringLiteral("Poškozený"));
    const QString store = storePath(QStringLiteral("Poškozený"));
    {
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
    EXPECT_EQ(fileHash(store), before);
}
