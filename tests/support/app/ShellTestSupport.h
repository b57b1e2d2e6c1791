/*
 * Builds a document manager and an application delegate for each test and takes them down in the
 * opposite order. SetUp() only installs the delegate, so a test can prepare accounts or a Dropbox
 * mirror before it calls launch(). The account helpers turn a plain name into a path below the
 * manager's base folder, and the sheet helpers poll the event loop until a sheet appears or goes
 * away.
 */
#pragma once

// Shared by the application shell's tests: a fresh accounts folder and application delegate per
// test, short timer intervals, and helpers that find and answer sheets.

#include "ModalDriver.h"

#include "FimboTest.h"
#include "app/QKAccountDocument.h"
#include "app/QKAppDelegate.h"
#include "ui/controllers/QKAccountChooserWindowController.h"

#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "QKCore/QKApplicationSyncManager.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir replaces the X's with random characters, so tests do not share a folder.
        m_folder = std::make_unique<QTemporaryDir>(FimboTest::temporaryRoot() + QStringLiteral("/shell-XXXXXX"));
        ASSERT_TRUE(m_folder->isValid());
        m_manager = new QKDocumentManager(QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/Accounts")));
        QKPreferences::shared().setValue(true, QKAppDelegate::releaseInformationPreferenceKey());
        QKAppDelegate::Options options;
        options.documentManager = m_manager;
        // Both calls are virtual and GoogleTest runs SetUp() after construction, so a subclass's
        // overrides take effect here.
        options.timing = timing();
        options.updateProvider = updateProvider();
        m_delegate = new QKAppDelegate(options);
        QKApplication::setDelegate(m_delegate);
    }

    void TearDown() override
    {
        for (QKDocument *document : QKDocumentController::shared()->documents())
            document->close();
        // A closed document finishes with its window a turn later.
        EXPECT_TRUE(FimboTest::runQueuedWork());
        // Objects waiting on deleteLater() are destroyed here, while the delegate and the manager
        // still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The application must let go of the delegate before it is deleted, and the delegate goes
        // before the manager it was given in its options.
        QKApplication::setDelegate(nullptr);
        delete m_delegate;
        delete m_manager;
        // A second pass for whatever the two destructors themselves left to deleteLater().
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    virtual QKAccountDocument::Timing timing() const
    {
        QKAccountDocument::Timing fast;
        fast.autosaveInterval = 100;
        fast.syncInterval = 100;
        fast.passwordSheetDelay = 50;
        fast.syncFailureNoticeDelay = 10;
        fast.contextLifetime = 10;
        return fast;
    }
    virtual ZVUpdateProvider *updateProvider() const { return nullptr; }

    void launch() { QKApplication::finishLaunching(); }

    QKAccountChooserWindowController *chooser() const { return m_delegate->accountChooser(); }
    QString folder() const { return m_folder->path(); }
    QString accountsPath() const { return m_manager->baseURL().toLocalFile(); }
    // With the name "Test" the result is the accounts folder followed by "/Test.fimboaccount".
    QString accountPath(const QString &name) const
    {
        return accountsPath() + QLatin1Char('/') + name + QStringLiteral(".fimboaccount");
    }
    QString storePath(const QString &name) const
    {
        return QKDocumentManager::persistentStoreURLForDocumentURL(QUrl::fromLocalFile(accountPath(name)))
            .toLocalFile();
    }

    // On failure the test is marked failed but goes on, with an empty pointer as the result.
    QKAccountPromisePtr createAccount(const QString &name, const QString &password = QString())
    {
        auto created = m_manager->createAccount(name, password, QKAccountSynchronizationType::None);
        EXPECT_TRUE(bool(created)) << name.toStdString();
        return created ? created.value() : QKAccountPromisePtr();
    }

    QKAccountDocument *openAccount(const QString &name)
    {
        // The error is read only when opening failed. Null is also returned for a document that is
        // not a QKAccountDocument.
        auto opened = QKDocumentController::shared()->openDocumentAtURL(QUrl::fromLocalFile(accountPath(name)));
        EXPECT_TRUE(bool(opened)) << (opened ? std::string() : opened.error().debugDescription().toStdString());
        return opened ? qobject_cast<QKAccountDocument *>(opened.value()) : nullptr;
    }

    // Dropbox as authorised for this test's manager: a mirror folder whose service transfers
    // nothing.
    QKApplicationSyncManager *useDropboxMirror()
    {
        const QString root = m_folder->path() + QStringLiteral("/DropBox.sync/Contents");
        QDir().mkpath(root);
        m_dropbox
            = std::make_unique<QKApplicationSyncManager>(QStringLiteral("Fimbo"), QUrl::fromLocalFile(root), m_manager);
        // The getter looks at m_dropbox on each call, so it also finds the replacement if this
        // helper is called again.
        m_manager->setDropboxSyncManagerGetter([this]() -> QKApplicationSyncManager * { return m_dropbox.get(); });
        return m_dropbox.get();
    }

    // The sheet shown on `window` once it is up, or none after the timeout.
    static QWidget *waitForSheet(QWidget *window, int milliseconds = FimboTest::patience)
    {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // Looked up afresh on each poll, since the sheet may not exist yet or may be
                // attached before it is visible.
                sheet = QKWindowController::attachedSheet(window);
                return sheet && sheet->isVisible();
            },
            milliseconds);
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    // Gives "" for a sheet that is not a QMessageBox, so an empty answer from answerSheet() does
    // not prove that no sheet came.
    static QString messageOf(QWidget *alert)
    {
        auto *box = qobject_cast<QMessageBox *>(alert);
        return box ? box->text() : QString();
    }

    static QPushButton *buttonTitled(QWidget *window, const QString &title)
    {
        // The comparison is exact, so a "&" shortcut marker in the button's text has to be in the
        // title too.
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }

    // Answers the sheet on `window` with the button titled `title`; its message, or "" when no
    // sheet came.
    static QString answerSheet(QWidget *window, const QString &title)
    {
        QWidget *sheet = waitForSheet(window);
        if (!sheet)
            return QString();
        // Read before the click, because answering may close and destroy the sheet.
        const QString message = messageOf(sheet);
        QPushButton *button = buttonTitled(sheet, title);
        EXPECT_NE(button, nullptr) << title.toStdString();
        if (button)
            button->click();
        // Only the pointer is compared, never followed, so this holds even if the sheet has been
        // deleted, and a different sheet that comes up next also ends the wait. Without a matching
        // button nothing is clicked, and the wait can run its full time and add a second failure.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window) != sheet; }, FimboTest::patience))
            << "the answered sheet went";
        return message;
    }

    // Declared ahead of m_dropbox, so the folder is removed after the sync manager whose mirror
    // lies inside it.
    std::unique_ptr<QTemporaryDir> m_folder;
    QKDocumentManager *m_manager = nullptr;
    QKAppDelegate *m_delegate = nullptr;
    std::unique_ptr<QKApplicationSyncManager> m_dropbox;
};
