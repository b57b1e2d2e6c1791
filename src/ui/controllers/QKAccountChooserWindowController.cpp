/*
 * Runs the accounts window: it lists the document manager's account promises, shows the selected
 * one's details and carries out the commands on it. m_promises holds the promise pointers, while
 * the array controller gets the bare objects, sorts them and keeps the selection;
 * arrangedPromises() and selectedPromise() map back from one to the other. loadWindow() builds the
 * widgets, then windowDidLoad() binds the table and makes this object the manager's delegate, so
 * that found and removed accounts pass through setContent(). Commands that modify an account
 * refuse one that is open, and those that ask in a sheet finish in its callback.
 */
#include "ui/controllers/QKAccountChooserWindowController.h"

#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "ui/controllers/QKAccountCreatorWindowController.h"

#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocumentGlobals.h"
#include "FimboCore/documents/QKDocumentManager.h"
#include "QKCore/Localized.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The slot does not own the chooser. It reads null once the chooser is destroyed, and
// sharedAccountChooser() then builds a new one.
QPointer<QKAccountChooserWindowController> &sharedChooserSlot()
{
    static QPointer<QKAccountChooserWindowController> chooser;
    return chooser;
}

QPushButton *makeButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// A null manager means the shared one. The accounts are not read here but in windowDidLoad().
QKAccountChooserWindowController::QKAccountChooserWindowController(QKDocumentManager *manager, QObject *parent)
    : QKWindowController(QStringLiteral("QKAccountChooserWindowController"), parent)
    , m_manager(manager ? manager : QKDocumentManager::sharedManager())
{
    m_createAccountController = new QKAccountCreatorWindowController(this, this);
    m_arrayController = new QKArrayController(this);
    m_arrayController->setSortDescriptors({QKSortDescriptor(QStringLiteral("name"), true)});
}

QKAccountChooserWindowController::~QKAccountChooserWindowController()
{
    // The delegate is cleared just when it is still this object, so one that was set in the
    // meantime stays in place.
    if (m_manager && m_manager->delegate() == this)
        m_manager->setDelegate(nullptr);
}

QKAccountChooserWindowController *QKAccountChooserWindowController::sharedAccountChooser()
{
    QPointer<QKAccountChooserWindowController> &slot = sharedChooserSlot();
    if (!slot)
        slot = new QKAccountChooserWindowController(QKDocumentManager::sharedManager(), qApp);
    // A chooser made here has the application object as its parent, which deletes it at the end.
    return slot;
}

// Swaps the shared chooser without deleting the previous one. After a null, the next
// sharedAccountChooser() call creates a fresh chooser.
void QKAccountChooserWindowController::setSharedAccountChooser(QKAccountChooserWindowController *chooser)
{
    sharedChooserSlot() = chooser;
}

QWidget *QKAccountChooserWindowController::loadWindow()
{
    auto *window = new QMainWindow;
    window->setWindowTitle(Localized("Accounts"));
    auto *central = new QWidget(window);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(makeWelcomeView(central));

    // The list and the selected account's details side by side.
    m_listArea = new QWidget(central);
    auto *listLayout = new QHBoxLayout(m_listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // makeListColumn() and makeAccountDetailView() parent their widgets to m_listArea, so it has
    // to exist before either is called.
    listLayout->addLayout(makeListColumn(), 1);

    auto *right = new QVBoxLayout;
    right->addWidget(makeAccountDetailView());
    // Shares the column with the detail view; tableViewSelectionDidChange() shows one or the
    // other.
    m_noSelectionTextField = new QLabel(Localized("Select an account."), m_listArea);
    m_noSelectionTextField->setObjectName(QStringLiteral("noSelectionTextField"));
    m_noSelectionTextField->setAlignment(Qt::AlignCenter);
    right->addWidget(m_noSelectionTextField);
    m_openButton = makeButton(Localized("Open"), QStringLiteral("openButton"), m_listArea);
    m_openButton->setDefault(true);
    connect(m_openButton, &QPushButton::clicked, this, [this] { open(m_openButton); });
    right->addWidget(m_openButton, 0, Qt::AlignRight);
    listLayout->addLayout(right, 1);
    layout->addWidget(m_listArea);

    window->setCentralWidget(central);
    window->resize(640, 420);
    return window;
}

// Shown alone while there is no account at all.
QWidget *QKAccountChooserWindowController::makeWelcomeView(QWidget *parent)
{
    m_welcomeView = new QWidget(parent);
    m_welcomeView->setObjectName(QStringLiteral("welcomeView"));
    auto *welcomeLayout = new QVBoxLayout(m_welcomeView);
    auto *title = new QLabel(Localized("Welcome to Fimbo"), m_welcomeView);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(Localized("Create your first account to start keeping your books, or import an "
                                      "account you already have."),
        m_welcomeView);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    QPushButton *create
        = makeButton(Localized("Create New Account..."), QStringLiteral("welcomeCreateButton"), m_welcomeView);
    QPushButton *import
        = makeButton(Localized("Import Account..."), QStringLiteral("welcomeImportButton"), m_welcomeView);
    connect(create, &QPushButton::clicked, this, [this, create] { createNewAccount(create); });
    connect(import, &QPushButton::clicked, this, [this, import] { importAccount(import); });
    buttons->addStretch();
    buttons->addWidget(import);
    buttons->addWidget(create);
    buttons->addStretch();
    welcomeLayout->addStretch();
    welcomeLayout->addWidget(title);
    welcomeLayout->addWidget(text);
    welcomeLayout->addLayout(buttons);
    welcomeLayout->addStretch();
    return m_welcomeView;
}

// The table of accounts over the buttons that add one.
QVBoxLayout *QKAccountChooserWindowController::makeListColumn()
{
    auto *left = new QVBoxLayout;
    m_tableView = new QTableView(m_listArea);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: selectedPromise() looks at the first selected object and the commands act
    // on that one account.
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setMinimumWidth(240);
    left->addWidget(m_tableView);
    auto *listButtons = new QHBoxLayout;
    QPushButton *create = makeButton(Localized("New Account..."), QStringLiteral("createButton"), m_listArea);
    QPushButton *import = makeButton(Localized("Import..."), QStringLiteral("importButton"), m_listArea);
    connect(create, &QPushButton::clicked, this, [this, create] { createNewAccount(create); });
    connect(import, &QPushButton::clicked, this, [this, import] { importAccount(import); });
    QPushButton *helpButton = makeButton(QStringLiteral("?"), QStringLiteral("helpButton"), m_listArea);
    helpButton->setToolTip(Localized("Fimbo Help"));
    connect(helpButton, &QPushButton::clicked, this, [this, helpButton] { help(helpButton); });
    listButtons->addWidget(create);
    listButtons->addWidget(import);
    listButtons->addStretch();
    listButtons->addWidget(helpButton);
    left->addLayout(listButtons);
    return left;
}

// The selected account: its name, its synchronisation and the commands on it.
QWidget *QKAccountChooserWindowController::makeAccountDetailView()
{
    m_accountDetailView = new QWidget(m_listArea);
    m_accountDetailView->setObjectName(QStringLiteral("accountDetailView"));
    auto *detail = new QVBoxLayout(m_accountDetailView);
    m_accountNameLabel = new QLabel(m_accountDetailView);
    m_accountNameLabel->setObjectName(QStringLiteral("accountNameLabel"));
    QFont font = m_accountNameLabel->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    m_accountNameLabel->setFont(font);
    detail->addWidget(m_accountNameLabel);
    auto *syncRow = new QHBoxLayout;
    syncRow->addWidget(new QLabel(Localized("Synchronization:"), m_accountDetailView));
    m_syncTypePopUpButton = new QKPopUpButton(m_accountDetailView);
    m_syncTypePopUpButton->setObjectName(QStringLiteral("syncTypePopUpButton"));
    // The order is significant. An item's index is used as the raw value of the synchronization
    // type, both when the pop-up is set and when it is read, so index 2, Dropbox, stands for raw
    // value 2.
    m_syncTypePopUpButton->setItems({new QAction(Localized("No Synchronization")), new QAction(Localized("iCloud")),
        new QAction(Localized("Dropbox"))});
    // This also fires for changes made in code unless signals are blocked, which is why
    // revertSyncTypePopUp() blocks them.
    connect(m_syncTypePopUpButton, &QKPopUpButton::selectionChanged, this,
        [this] { changeSynchronizationType(m_syncTypePopUpButton); });
    syncRow->addWidget(m_syncTypePopUpButton);
    syncRow->addStretch();
    detail->addLayout(syncRow);
    const QList<std::pair<QString, void (QKAccountChooserWindowController::*)(QObject *)>> commands {
        {Localized("Rename..."), &QKAccountChooserWindowController::renameAccount},
        {Localized("Back Up..."), &QKAccountChooserWindowController::backupAccount},
        {Localized("Restore..."), &QKAccountChooserWindowController::restoreAccount},
        {Localized("Delete..."), &QKAccountChooserWindowController::deleteAccount},
    };
    // Runs parallel to the commands above: a new command needs its object name at the same
    // position, because the loop indexes both lists with one counter.
    const QStringList names {QStringLiteral("renameButton"), QStringLiteral("backupButton"),
        QStringLiteral("restoreButton"), QStringLiteral("deleteButton")};
    for (int i = 0; i < commands.size(); ++i) {
        QPushButton *button = makeButton(commands.at(i).first, names.at(i), m_accountDetailView);
        // Copied for the lambda, since the list of commands is gone by the time a button is
        // clicked.
        const auto command = commands.at(i).second;
        connect(button, &QPushButton::clicked, this, [this, button, command] { (this->*command)(button); });
        detail->addWidget(button);
    }
    detail->addStretch();
    return m_accountDetailView;
}

// Connects the finished widgets to the data. The order matters: table model first, then its
// selection, then the content, and the manager's delegate after that.
void QKAccountChooserWindowController::windowDidLoad()
{
    m_model = new QKArrayControllerModel(m_arrayController, this);
    m_model->addColumn(QStringLiteral("name"), Localized("Account"));
    m_tableView->setModel(m_model);
    // The view gets a new selection model in setModel(), so binding any earlier would attach to
    // one that is no longer used.
    m_model->bindSelectionModel(m_tableView->selectionModel());
    m_model->attachView(m_tableView);
    connect(m_tableView, &QTableView::doubleClicked, this, [this] { open(m_tableView); });
    connect(m_arrayController, &QKArrayController::selectionChanged, this,
        &QKAccountChooserWindowController::tableViewSelectionDidChange);

    reloadContent();
    // Set after the first load, so that a report from the manager is merged into a full list
    // instead of an empty one.
    m_manager->setDelegate(this);
    // setContent() refreshes the views just when the window already counts as loaded, so both
    // refreshes are made here explicitly to give the window its right first state.
    updateViewVisibility();
    tableViewSelectionDidChange();
}

void QKAccountChooserWindowController::showChooser()
{
    QWidget *chooserWindow = window();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // move() places the outer frame, so it is the frame geometry that is centred. In an
        // available area of 1920 by 1040 at the origin, a frame of 640 by 420 ends up at 640, 310.
        QRect frame = chooserWindow->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        chooserWindow->move(frame.topLeft());
    }
    showWindow(nullptr);
}

// With an account open, the chooser is just one window among others and may close. With none open,
// closing it means quitting, so the window stays if the termination is cancelled.
bool QKAccountChooserWindowController::windowShouldClose()
{
    const QList<QKDocument *> documents = QKDocumentController::shared()->documents();
    const bool accountOpen = std::any_of(
        documents.cbegin(), documents.cend(), [](const QKDocument *document) { return document->isOpened(); });
    if (accountOpen)
        return true;
    return QKApplication::terminate(this) != QKApplication::TerminateCancel;
}

// Walks the controller's sorted objects and finds the promise that holds each one by comparing
// addresses. The result is in table order, which lets selectPromiseNamed() and selectPromise() use
// a position in it as the selection index.
QList<QKAccountPromisePtr> QKAccountChooserWindowController::arrangedPromises() const
{
    QList<QKAccountPromisePtr> arranged;
    const QList<QObject *> objects = m_arrayController->arrangedObjects_fix();
    for (QObject *object : objects) {
        for (const QKAccountPromisePtr &promise : m_promises) {
            if (promise.data() == object) {
                arranged.append(promise);
                break;
            }
        }
    }
    return arranged;
}

// Gives a null promise when nothing is selected or the selected object is not in m_promises, so
// callers have to test the result.
QKAccountPromisePtr QKAccountChooserWindowController::selectedPromise() const
{
    const QList<QObject *> selected = m_arrayController->selectedObjects();
    if (selected.isEmpty())
        return {};
    for (const QKAccountPromisePtr &promise : m_promises) {
        if (promise.data() == selected.first())
            return promise;
    }
    return {};
}

bool QKAccountChooserWindowController::selectPromiseNamed(const QString &name)
{
    // The result is not needed: the call comes first so that the window, and with it the list
    // filled in windowDidLoad(), is there before rows are searched.
    window();
    const QList<QKAccountPromisePtr> arranged = arrangedPromises();
    for (int row = 0; row < arranged.size(); ++row) {
        // An exact comparison that takes letter case into account; the first match in table order
        // is selected.
        if (arranged.at(row)->name() == name)
            return m_arrayController->setSelectionIndex(row);
    }
    return false;
}

// Finds the account by identity instead of by name. A promise that is not in the list gives row
// -1, and the answer is false without touching the selection.
bool QKAccountChooserWindowController::selectPromise(const QKAccountPromisePtr &promise)
{
    window();
    const QList<QKAccountPromisePtr> arranged = arrangedPromises();
    const qsizetype row = arranged.indexOf(promise);
    return row >= 0 && m_arrayController->setSelectionIndex(int(row));
}

QWidget *QKAccountChooserWindowController::scrollView() const
{
    // A table view is itself a scroll area, so no separate wrapper exists.
    return m_tableView;
}

void QKAccountChooserWindowController::reloadContent()
{
    setContent(m_manager->accountPromises());
}

// Every change of the list comes through here, whether a full reload or a single account found or
// removed.
void QKAccountChooserWindowController::setContent(const QList<QKAccountPromisePtr> &promises)
{
    // Replaced before the controller's content, because a selection change there leads to
    // selectedPromise(), which searches this list.
    m_promises = promises;
    QList<QObject *> content;
    for (const QKAccountPromisePtr &promise : promises)
        content.append(promise.data());
    m_arrayController->setContent(content);
    // Before the window is loaded the widgets do not exist yet; windowDidLoad() catches up on both
    // refreshes.
    if (isWindowLoaded()) {
        updateViewVisibility();
        tableViewSelectionDidChange();
    }
}

void QKAccountChooserWindowController::updateViewVisibility()
{
    // Welcome view and list exclude each other: removing the last account brings the welcome view
    // back, and adding the first one hides it.
    const bool hasAccounts = !m_arrayController->arrangedObjects_fix().isEmpty();
    m_welcomeView->setVisible(!hasAccounts);
    m_listArea->setVisible(hasAccounts);
}

// Brings the right-hand column in line with the selection. It is also called directly after
// content changes, because the selected account's details may differ although the selection did
// not move.
void QKAccountChooserWindowController::tableViewSelectionDidChange()
{
    const QKAccountPromisePtr promise = selectedPromise();
    m_openButton->setVisible(bool(promise));
    if (promise) {
        m_accountDetailView->show();
        m_noSelectionTextField->hide();
        m_accountNameLabel->setText(promise->name());
        revertSyncTypePopUp(promise);
    } else {
        m_accountDetailView->hide();
        // With no accounts at all, the hint to select one would make no sense, so it stays hidden.
        m_noSelectionTextField->setVisible(!m_arrayController->arrangedObjects_fix().isEmpty());
    }
}

void QKAccountChooserWindowController::revertSyncTypePopUp(const QKAccountPromisePtr &promise)
{
    // Without the blocker, selecting the item would emit selectionChanged and run
    // changeSynchronizationType(), as if the user had made the choice.
    const QSignalBlocker blocker(m_syncTypePopUpButton);
    // Without a promise the pop-up falls back to item 0, no synchronization.
    m_syncTypePopUpButton->selectItemAtIndex(promise ? promise->synchronizationTypeRawValue() : 0);
}

void QKAccountChooserWindowController::documentManagerFoundAccount(
    QKDocumentManager *manager, const QKAccountPromisePtr &promise)
{
    Q_UNUSED(manager)
    QList<QKAccountPromisePtr> promises = m_promises;
    // An account reported twice is listed once. The content is set again even then, which
    // refreshes what the window shows of it.
    if (!promises.contains(promise))
        promises.append(promise);
    setContent(promises);
}

void QKAccountChooserWindowController::documentManagerRemovedAccount(
    QKDocumentManager *manager, const QKAccountPromisePtr &promise)
{
    Q_UNUSED(manager)
    QList<QKAccountPromisePtr> promises = m_promises;
    // Removing a promise that is not listed changes nothing, so a repeated report does no harm to
    // the list.
    promises.removeAll(promise);
    setContent(promises);
}

// For commands that need an account: the beep tells the user why nothing happened. open() uses the
// silent selectedPromise() instead.
QKAccountPromisePtr QKAccountChooserWindowController::selectedPromiseOrBeep() const
{
    QKAccountPromisePtr promise = selectedPromise();
    if (!promise)
        QApplication::beep();
    return promise;
}

// Answers true, after telling the user, when the account's file belongs to an opened document.
// Callers must stop then, since the command would change or copy files that are in use.
bool QKAccountChooserWindowController::refuseIfOpen(const QKAccountPromisePtr &promise)
{
    const QList<QKDocument *> documents = QKDocumentController::shared()->documents();
    for (QKDocument *document : documents) {
        // A document without a file cannot be this account, and one that is not opened does not
        // block the command.
        if (document->fileURL().isEmpty() || !document->isOpened())
            continue;
        // Both paths are made absolute, so a relative and an absolute spelling of one location
        // compare equal.
        if (QFileInfo(document->fileURL().toLocalFile()).absoluteFilePath()
            == QFileInfo(promise->path()).absoluteFilePath()) {
            showSheetAlert(Localized("Account '%@' is open. Close it before modifying it.", promise->name()));
            return true;
        }
    }
    return false;
}

void QKAccountChooserWindowController::showSheetAlert(
    const QString &message, const QString &informativeText, std::function<void()> completion)
{
    QKAlert alert;
    alert.setMessageText(message);
    if (!informativeText.isEmpty())
        alert.setInformativeText(informativeText);
    alert.addOKButton();
    // The completion is moved into the handler, so it does not depend on this call's arguments. It
    // runs whichever way the sheet ends, and may be empty.
    alert.beginSheetModal(window(), [completion = std::move(completion)](int) {
        if (completion)
            completion();
    });
}

void QKAccountChooserWindowController::presentError(const QKError &error)
{
    QKAlert alert(error);
    alert.runModal();
}

// Returns the chosen path, or an empty string when the user cancels, which callers take as the end
// of the command. A handler in m_filePanelHandler answers in place of the dialog when one is set.
QString QKAccountChooserWindowController::askForPath(FilePanel panel, const QString &proposedName)
{
    if (m_filePanelHandler)
        return m_filePanelHandler(panel, proposedName);
    const QString filter = Localized("Fimbo accounts (*.%@)", QKAccountFilePathExtension);
    QFileDialog dialog(panel == FilePanel::Import ? nullptr : window());
    dialog.setNameFilter(filter);
    // An account is a folder, so the dialog's own widgets are used: they let a folder be chosen
    // as a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (panel == FilePanel::Backup) {
        // Save mode accepts a name that does not exist yet, as a new backup needs; the other two
        // panels pick an existing folder.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(proposedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void QKAccountChooserWindowController::open(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromise();
    if (!promise)
        return;
    QKResult<QKDocument *> opened = m_manager->openAccountPromise(promise);
    // The chooser is hidden after success alone, so a failed opening leaves the list there for
    // another try.
    if (!opened) {
        presentError(opened.error());
        return;
    }
    window()->hide();
}

// One creator controller, made in the constructor, serves each new account, so it is prepared
// again before its sheet appears.
void QKAccountChooserWindowController::createNewAccount(QObject *sender)
{
    Q_UNUSED(sender)
    m_createAccountController->prepareForPresentation();
    m_createAccountController->beginSheet(window());
}

void QKAccountChooserWindowController::importAccount(QObject *sender)
{
    Q_UNUSED(sender)
    const QString path = askForPath(FilePanel::Import, QString());
    if (path.isEmpty())
        return;
    // The manager checks the name against every account (letter case aside) before it copies
    // anything, then opens the copy as an account before it is put in place.
    QKResult<QKAccountPromisePtr> imported = m_manager->importAccount(QUrl::fromLocalFile(path));
    if (!imported) {
        // A name already in use is something the user can put right, so it gets a plain sheet;
        // other failures go through presentError().
        if (imported.error().code() == QKDocumentManager::NameExistsError)
            showSheetAlert(imported.error().localizedDescription());
        else
            presentError(imported.error());
        return;
    }
    // Read again from the manager before opening, so the new account is listed even if opening it
    // fails.
    reloadContent();
    QKResult<QKDocument *> opened = m_manager->openAccountPromise(imported.value());
    if (!opened)
        presentError(opened.error());
}

void QKAccountChooserWindowController::backupAccount(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromiseOrBeep();
    if (!promise || refuseIfOpen(promise))
        return;
    // Proposes the account's name with the account extension appended after a dot; the user may
    // choose another in the dialog.
    const QString path = askForPath(FilePanel::Backup, promise->name() + QLatin1Char('.') + QKAccountFilePathExtension);
    if (path.isEmpty())
        return;
    // An error object tests true when it holds a failure, so success passes by silently.
    if (QKError error = m_manager->backupAccountPromise(promise, QUrl::fromLocalFile(path)))
        presentError(error);
}

void QKAccountChooserWindowController::restoreAccount(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromiseOrBeep();
    if (!promise || refuseIfOpen(promise))
        return;
    const QString path = askForPath(FilePanel::Restore, QString());
    if (path.isEmpty())
        return;
    // What is not an account (no store, not SQLite, damaged, no account in it) is refused untouched.
    if (QKError error = m_manager->restoreAccountPromise(promise, QUrl::fromLocalFile(path)))
        presentError(error);
    // Shows the account's details afresh after the restore; on failure it merely repeats what was
    // there.
    tableViewSelectionDidChange();
}

void QKAccountChooserWindowController::renameAccount(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromiseOrBeep();
    if (!promise || refuseIfOpen(promise))
        return;
    QKAlert alert;
    alert.setMessageText(Localized("Enter new name:"));
    alert.addButton(Localized("Rename"));
    alert.addCancelButton();
    // The sheet's answer may come after this controller is gone; the guarded pointer then reads
    // null and the callback stops. The promise is captured by value, so a selection change in the
    // meantime does not redirect the command.
    QPointer<QKAccountChooserWindowController> self(this);
    // The field starts with the current name. A cancelled sheet passes no text, which differs from
    // an empty text: the first ends quietly, the second is reported.
    alert.beginSheetModal(promise->name(), false, window(), [self, promise](std::optional<QString> text) {
        if (!self || !text)
            return;
        // Surrounding blanks are not part of a name: "  Shop " becomes "Shop", and blanks alone
        // count as empty.
        const QString name = text->trimmed();
        if (name.isEmpty()) {
            self->showSheetAlert(Localized("The account name cannot be empty."));
            return;
        }
        // The selected account is among the arranged ones, so its own name is refused too.
        if (const QKError refusal = QKDocumentManager::validateAccountName(name, self->arrangedPromises())) {
            // One message for every refusal; a name that cannot be used also says why.
            self->showSheetAlert(Localized("An account with this name already exists. Please select a different name."),
                refusal.code() == QKDocumentManager::NameExistsError ? QString() : refusal.localizedFailureReason());
            return;
        }
        QKResult<QKAccountPromisePtr> renamed = self->m_manager->renameAccountPromise(promise, name);
        if (!renamed) {
            QKAlert failure(renamed.error());
            failure.beginSheetModal(self->window());
            return;
        }
        // Looked up under its new name, because the list is sorted by name and the account may now
        // sit in another row.
        self->selectPromiseNamed(name);
    });
}

void QKAccountChooserWindowController::deleteAccount(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromiseOrBeep();
    if (!promise || refuseIfOpen(promise))
        return;
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to delete account '%@'?", promise->name()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    // Cancel is added first, so Delete is the second button, and the callback's test for
    // SecondButtonReturn depends on this order.
    alert.addCancelButton();
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Delete")));
    QPointer<QKAccountChooserWindowController> self(this);
    alert.beginSheetModal(window(), [self, promise](int response) {
        // Only the destructive button deletes: a sheet dismissed any other way keeps the account.
        if (!self || response != QKAlert::SecondButtonReturn)
            return;
        // Nothing here edits the list; the account leaves it through
        // documentManagerRemovedAccount().
        if (QKError error = self->m_manager->removeAccountPromise(promise))
            self->presentError(error);
    });
}

// Runs after the user has picked an item, so the pop-up already shows the new choice while the
// account still has the old type. The paths that refuse, fail or are cancelled therefore set the
// pop-up back to the account's real type.
void QKAccountChooserWindowController::changeSynchronizationType(QObject *sender)
{
    Q_UNUSED(sender)
    const QKAccountPromisePtr promise = selectedPromiseOrBeep();
    if (!promise)
        return;
    if (refuseIfOpen(promise)) {
        revertSyncTypePopUp(promise);
        return;
    }
    const auto requested = QKAccountSynchronizationTypeFromRawValue(m_syncTypePopUpButton->indexOfSelectedItem());
    // An index that stands for no type, or the type the account already has, needs no question and
    // ends the command here.
    if (!requested || *requested == promise->synchronizationType())
        return;
    QPointer<QKAccountChooserWindowController> self(this);
    QString message;
    QString informative;
    switch (*requested) {
    case QKAccountSynchronizationType::None:
        message = Localized("Do you really want to turn off synchronization for this account?");
        informative = Localized("This will stop synchronization with other devices.");
        break;
    case QKAccountSynchronizationType::ICloud:
        // There is no iCloud on this system: the availability check always answers "off".
        showSheetAlert(Localized("iCloud seems to be turned off on this device."),
            Localized("Turn on Documents and Data for your iCloud account in the Settings application. "
                      "Fimbo cannot move this account."),
            [self, promise] {
                if (self)
                    self->revertSyncTypePopUp(promise);
            });
        return;
    case QKAccountSynchronizationType::Dropbox:
        // No sync manager for Dropbox means that it is not authorized yet. The change is not
        // resumed after authorization: the pop-up goes back and the user selects Dropbox again.
        if (!m_manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::Dropbox)) {
            showSheetAlert(Localized("You need to first authorize with Dropbox."),
                Localized("Authorize with Dropbox and reselect this option."), [self, promise] {
                    // Starts even when the chooser has gone meanwhile, since it needs nothing from
                    // it; resetting the pop-up does need it, hence the check that follows.
                    QKDropboxAuthenticationUIHelper::authenticateWithDropbox();
                    if (self)
                        self->revertSyncTypePopUp(promise);
                });
            return;
        }
        message = Localized("Do you really want to turn on synchronization with Dropbox?");
        informative = Localized("This will start synchronization with other devices.");
        break;
    }
    QKAlert alert;
    alert.setMessageText(message);
    alert.setInformativeText(informative);
    alert.addButton(Localized("Change Synchronization"));
    alert.addCancelButton();
    const QKAccountSynchronizationType type = *requested;
    // Three outcomes: confirmed and changed ends at the inner return, confirmed but failed shows
    // the error and goes on to the reset, and cancelled goes straight to the reset.
    alert.beginSheetModal(window(), [self, promise, type](int response) {
        if (!self)
            return;
        if (response == QKAlert::FirstButtonReturn) {
            // A move gives the account a new promise: the selection follows it.
            const QKResult<QKAccountPromisePtr> changed = self->m_manager->setSynchronizationType(type, promise);
            if (changed) {
                // Selected by identity, and the pop-up is then set from the new promise, since the
                // captured one no longer stands for the account.
                self->selectPromise(*changed);
                self->revertSyncTypePopUp(*changed);
                return;
            }
            self->presentError(changed.error());
        }
        // Reached after a cancel or a failure, when the account still has its former type.
        self->revertSyncTypePopUp(promise);
    });
}

void QKAccountChooserWindowController::help(QObject *sender)
{
    // Sent by name through the shared command router, so this window does not need to know who
    // shows the help.
    QKCommandRouter::shared().sendAction("showHelp:", sender);
}
