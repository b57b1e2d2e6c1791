#pragma once

#include "FimboCore/documents/QKAccountPromise.h"
#include "FimboCore/documents/QKDocumentManagerDelegate.h"
#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "FimboCore/documents/QKDocumentManager.h"
#include "QKCoreUI/QKPopUpButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

class QKAccountCreatorWindowController;
class QKArrayController;
class QKArrayControllerModel;
class QVBoxLayout;
class QKError;

// The window in which the user manages account files without opening them: the list of known
// accounts and the commands that open, create, import, back up, restore, rename and delete an
// account or change its synchronisation type. Every account is handled as a promise; file work
// is the document manager's.
class QKAccountChooserWindowController : public QKWindowController, public QKDocumentManagerDelegate
{
    Q_OBJECT

public:
    enum class FilePanel { Backup, Restore, Import, Open };
    // Asks the user for a path; an empty answer is a cancel. Tests answer without a dialog.
    using FilePanelHandler = std::function<QString(FilePanel panel, const QString &proposedName)>;

    // The chooser of `manager`'s accounts (the shared manager's when none is given).
    explicit QKAccountChooserWindowController(QKDocumentManager *manager = nullptr, QObject *parent = nullptr);
    ~QKAccountChooserWindowController() override;

    // The application's chooser, made on first use unless one was set.
    static QKAccountChooserWindowController *sharedAccountChooser();
    static void setSharedAccountChooser(QKAccountChooserWindowController *chooser);

    QKDocumentManager *documentManager() const { return m_manager; }
    QKAccountCreatorWindowController *createAccountController() const { return m_createAccountController; }

    // Centres the window and brings it to the front.
    void showChooser();

    QList<QKAccountPromisePtr> arrangedPromises() const;
    QKAccountPromisePtr selectedPromise() const;
    bool selectPromiseNamed(const QString &name);
    bool selectPromise(const QKAccountPromisePtr &promise);

    void setFilePanelHandler(FilePanelHandler handler) { m_filePanelHandler = std::move(handler); }

    // An error as an application-modal alert.
    void presentError(const QKError &error);

    // Views, for the tests and screenshots.
    QWidget *welcomeView() const { return m_welcomeView; }
    QWidget *scrollView() const;
    QWidget *accountDetailView() const { return m_accountDetailView; }
    QLabel *noSelectionTextField() const { return m_noSelectionTextField; }
    QPushButton *openButton() const { return m_openButton; }
    QKPopUpButton *syncTypePopUpButton() const { return m_syncTypePopUpButton; }
    QTableView *tableView() const { return m_tableView; }

    void documentManagerFoundAccount(QKDocumentManager *manager, const QKAccountPromisePtr &promise) override;
    void documentManagerRemovedAccount(QKDocumentManager *manager, const QKAccountPromisePtr &promise) override;

public slots:
    void open(QObject *sender = nullptr);
    void createNewAccount(QObject *sender = nullptr);
    void importAccount(QObject *sender = nullptr);
    void backupAccount(QObject *sender = nullptr);
    void restoreAccount(QObject *sender = nullptr);
    void renameAccount(QObject *sender = nullptr);
    void deleteAccount(QObject *sender = nullptr);
    void changeSynchronizationType(QObject *sender = nullptr);
    void help(QObject *sender = nullptr);

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;
    // Closed while no account is open, the chooser ends the program (a Linux program without a
    // window does not stay running); the quit decision may still keep it.
    bool windowShouldClose() override;

private:
    QWidget *makeWelcomeView(QWidget *parent);
    QVBoxLayout *makeListColumn();
    QWidget *makeAccountDetailView();
    void reloadContent();
    void setContent(const QList<QKAccountPromisePtr> &promises);
    void updateViewVisibility();
    void tableViewSelectionDidChange();
    // The selected promise, or a beep and none.
    QKAccountPromisePtr selectedPromiseOrBeep() const;
    // True (after showing the "is open" sheet) when the account is open in a document.
    bool refuseIfOpen(const QKAccountPromisePtr &promise);
    void showSheetAlert(
        const QString &message, const QString &informativeText = QString(), std::function<void()> completion = {});
    void revertSyncTypePopUp(const QKAccountPromisePtr &promise);
    QString askForPath(FilePanel panel, const QString &proposedName);

    QPointer<QKDocumentManager> m_manager;
    QKAccountCreatorWindowController *m_createAccountController = nullptr;
    QKArrayController *m_arrayController = nullptr;
    QKArrayControllerModel *m_model = nullptr;
    // The array controller holds plain pointers; the promises live here meanwhile.
    QList<QKAccountPromisePtr> m_promises;
    FilePanelHandler m_filePanelHandler;

    QPointer<QWidget> m_welcomeView;
    QPointer<QWidget> m_listArea;
    QPointer<QWidget> m_accountDetailView;
    QPointer<QLabel> m_accountNameLabel;
    QPointer<QLabel> m_noSelectionTextField;
    QPointer<QPushButton> m_openButton;
    QPointer<QKPopUpButton> m_syncTypePopUpButton;
    QPointer<QTableView> m_tableView;
};
