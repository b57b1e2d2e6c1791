/*
 * Builds the form dialog for a new account, checks what was typed and has the chooser's document
 * manager create and open the account. A reset through prepareForPresentation comes before a
 * showing; the create button then leads to doCreateAccount, which closes the sheet only once the
 * account exists. Cancelling by button or by rejecting the dialog ends in the same closing
 * routine. The pop-up's item index doubles as the raw value of QKAccountSynchronizationType, and
 * the reset, the check on selection and the creation all depend on that.
 */
#include "ui/controllers/QKAccountCreatorWindowController.h"

#include "sync/QKDropboxAuthenticationUIHelper.h"
#include "ui/controllers/QKAccountChooserWindowController.h"

#include "FimboCore/documents/QKDocumentManager.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/QKViewAnimation.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QKAccountCreatorWindowController::QKAccountCreatorWindowController(
    QKAccountChooserWindowController *accountChooserController, QObject *parent)
    : QKWindowController(QStringLiteral("QKAccountCreatorWindowController"), parent)
    , m_accountChooserController(accountChooserController)
{ }

QKAccountCreatorWindowController::~QKAccountCreatorWindowController() = default;

QWidget *QKAccountCreatorWindowController::loadWindow()
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(Localized("New Account"));

    auto *title = new QLabel(Localized("Create a new account"), dialog);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scales the default size instead of fixing one, so a 10-point font gives a 12-point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);

    // The dialog is the parent of the fields and deletes them with itself; the QPointer members
    // then become null.
    m_accountNameField = new QLineEdit(dialog);
    m_accountNameField->setObjectName(QStringLiteral("accountNameField"));
    m_accountNameField->setPlaceholderText(Localized("Account name"));
    m_passwordField = new QLineEdit(dialog);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setPlaceholderText(Localized("Optional"));
    m_repeatPasswordField = new QLineEdit(dialog);
    m_repeatPasswordField->setObjectName(QStringLiteral("repeatPasswordField"));
    m_repeatPasswordField->setEchoMode(QLineEdit::Password);

    m_syncTypePopUpButton = new QKPopUpButton(dialog);
    m_syncTypePopUpButton->setObjectName(QStringLiteral("syncTypePopUpButton"));
    // The order must match the raw values of QKAccountSynchronizationType, because the selected
    // index is compared with and converted to that type. Moving or inserting an entry here without
    // changing the enum would create accounts with the wrong type.
    m_syncTypePopUpButton->setItems({new QAction(Localized("No Synchronization")), new QAction(Localized("iCloud")),
        new QAction(Localized("Dropbox"))});
    // A choice is checked as soon as it is made, so an unavailable type is put back before the
    // user presses Create.
    connect(m_syncTypePopUpButton, &QKPopUpButton::selectionChanged, this,
        [this] { changeSynchronizationType(m_syncTypePopUpButton); });

    auto *form = new QFormLayout;
    form->addRow(Localized("Name:"), m_accountNameField);
    form->addRow(Localized("Password:"), m_passwordField);
    form->addRow(Localized("Repeat password:"), m_repeatPasswordField);
    form->addRow(Localized("Synchronization:"), m_syncTypePopUpButton);

    auto *buttons = new QDialogButtonBox(dialog);
    m_createButton = buttons->addButton(Localized("Create"), QDialogButtonBox::AcceptRole);
    m_createButton->setObjectName(QStringLiteral("createButton"));
    m_createButton->setDefault(true);
    m_cancelButton = buttons->addButton(Localized("Cancel"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The buttons act themselves: a refusal keeps the sheet open with what was typed.
    connect(m_createButton, &QPushButton::clicked, this, [this] { doCreateAccount(m_createButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelCreatingAccount(m_cancelButton); });
    // Escape and the window's close button reject the dialog without clicking Cancel, so they need
    // their own way to the same clean-up.
    connect(dialog, &QDialog::rejected, this, [this] { cancelCreatingAccount(); });

    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog->setMinimumWidth(420);
    return dialog;
}

void QKAccountCreatorWindowController::prepareForPresentation()
{
    // Loads the dialog if it does not exist yet; the field pointers used below are null until
    // then.
    window();
    m_accountNameField->clear();
    m_passwordField->clear();
    m_repeatPasswordField->clear();
    // New accounts are not synchronised unless the user asks for it.
    const QSignalBlocker blocker(m_syncTypePopUpButton);
    // With the pop-up's signals blocked, this reset does not run changeSynchronizationType as a
    // user's choice would.
    m_syncTypePopUpButton->selectItemAtIndex(int(QKAccountSynchronizationType::None));
    m_accountNameField->setFocus();
}

// Checks the name first and the passwords second, and stops at the first refusal, so only the
// fields at fault shake. Nothing is created until both checks pass.
void QKAccountCreatorWindowController::doCreateAccount(QObject *sender)
{
    Q_UNUSED(sender)
    window();
    if (!m_accountChooserController)
        return;
    const QString name = m_accountNameField->text();
    // A result that tests true means the name is refused. The name is checked against the promises
    // the chooser lists at this moment.
    if (QKDocumentManager::validateAccountName(name, m_accountChooserController->arrangedPromises())) {
        shakeFields({m_accountNameField});
        return;
    }
    // Two empty fields are equal and pass, which is what makes the password optional; "abc" and
    // "abd" differ and shake both fields.
    if (m_passwordField->text() != m_repeatPasswordField->text()) {
        shakeFields({m_passwordField, m_repeatPasswordField});
        return;
    }
    // An index that matches no raw value gives an empty result, and the account is then created
    // without synchronisation.
    const auto type = QKAccountSynchronizationTypeFromRawValue(m_syncTypePopUpButton->indexOfSelectedItem());
    QKDocumentManager *manager = m_accountChooserController->documentManager();
    QKResult<QKAccountPromisePtr> created
        = manager->createAccount(name, m_passwordField->text(), type.value_or(QKAccountSynchronizationType::None));
    if (!created) {
        // The folder could not be made (a name the file system refuses, a full disk): the sheet
        // stays with what was typed.
        QKAlert alert(created.error());
        alert.beginSheetModal(window());
        return;
    }
    // The sheet goes before the account is opened, so a failure to open is shown by the chooser
    // and not over a finished form. The account has been created by then, and a failed opening
    // does not undo that here.
    endCreatorSheet();
    QKResult<QKDocument *> opened = manager->openAccountPromise(created.value());
    if (!opened)
        m_accountChooserController->presentError(opened.error());
}

void QKAccountCreatorWindowController::cancelCreatingAccount(QObject *sender)
{
    Q_UNUSED(sender)
    endCreatorSheet();
}

// Shared by success and cancel; both end the sheet with the same code 0, so the code does not tell
// them apart.
void QKAccountCreatorWindowController::endCreatorSheet()
{
    // Without this check, window() would build the dialog merely to hide it.
    if (!isWindowLoaded())
        return;
    if (isSheet(window()))
        endSheet(0);
    // Also covers a dialog that was shown as a plain window and not as a sheet.
    window()->hide();
}

bool QKAccountCreatorWindowController::dropboxIsAuthorized() const
{
    // Falls back on the shared manager when the chooser is gone. Having an application sync
    // manager for Dropbox is what counts as being authorised.
    QKDocumentManager *manager = m_accountChooserController ? m_accountChooserController->documentManager()
                                                            : QKDocumentManager::sharedManager();
    return manager->applicationSyncManagerForSynchronizationType(QKAccountSynchronizationType::Dropbox);
}

// Lets a type stand only if it can be used now, and otherwise explains why and returns to no
// synchronisation. If that return signals another change, the nested call finds None, matches
// neither branch and ends.
void QKAccountCreatorWindowController::changeSynchronizationType(QObject *sender)
{
    Q_UNUSED(sender)
    const int index = m_syncTypePopUpButton->indexOfSelectedItem();
    if (index == int(QKAccountSynchronizationType::ICloud)) {
        // There is no iCloud on this system.
        QKAlert alert;
        alert.setMessageText(Localized("iCloud seems to be turned off on this device."));
        alert.setInformativeText(Localized("Turn on Documents and Data for your iCloud account in the Settings "
                                           "application. Fimbo cannot move this account."));
        alert.addOKButton();
        alert.runModal();
        m_syncTypePopUpButton->selectItemAtIndex(int(QKAccountSynchronizationType::None));
    } else if (index == int(QKAccountSynchronizationType::Dropbox) && !dropboxIsAuthorized()) {
        QKAlert alert;
        alert.setMessageText(Localized("You need to first authorize with Dropbox."));
        alert.setInformativeText(Localized("Authorize with Dropbox and reselect this option."));
        alert.addOKButton();
        alert.runModal();
        QKDropboxAuthenticationUIHelper::authenticateWithDropbox();
        // The selection goes back to None whatever the authentication does, so the user has to
        // choose Dropbox again, as the alert says.
        m_syncTypePopUpButton->selectItemAtIndex(int(QKAccountSynchronizationType::None));
    }
}

void QKAccountCreatorWindowController::shakeFields(const QList<QWidget *> &fields)
{
    // One beep for the whole refusal, however many fields wobble.
    QApplication::beep();
    for (QWidget *field : fields)
        QKViewAnimation::animation(field)->wobble();
}
