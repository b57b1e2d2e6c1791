/*
 * Edits an account's Czech settings: the values for electronic sales records (EET), the
 * certificate for them, and the taxpayer's particulars for the VAT control statement. Plain fields
 * are bound by key path to the preferences, while the certificate is handled by code.
 * loadCertificate asks for a file and its password, and loadCertificateFile checks them, stores
 * the password in the secret store and then the certificate in the preferences.
 * updateCertificateStatus shows what is stored, and has to be called after each change because the
 * status labels are not bound. testConnection sends a payment of zero, with m_testing keeping a
 * second test from starting during the first.
 */
#include "ui/controllers/preferences/QKCzechLocaleSpecificPreferencePaneViewController.h"

#include "FimboCore/eet/QKEETCommunicator.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "ui/controllers/preferences/QKCertificateDialog.h"
#include "ui/util/QKAppSecretStore.h"
#include "ui/util/QKEETCommunicatorUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QUuid>
#include <QVBoxLayout>

#include <variant>

namespace {

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

// Where the fields' values live, below the pane's account.
const QString DataKeyPath = QStringLiteral("preferences.localeSpecificData.");

// One chooser is shared by all panes of this class. It is returned by reference so that
// setFileChooser can replace it, and being local to the function it is constructed on first use,
// whatever the order of static initialisation.
QKCzechLocaleSpecificPreferencePaneViewController::FileChooser &fileChooser()
{
    static QKCzechLocaleSpecificPreferencePaneViewController::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget *parent)
{
    // A chooser that has been set takes the place of the file dialogue; setting an empty one
    // brings the dialogue back. Either way an empty path means that no file was chosen.
    if (fileChooser())
        return fileChooser()(parent);
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Certifikát pro EET"), QString(), QStringLiteral("Certifikát PKCS #12 (*.p12)"));
}

QPixmap statusPixmap(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap).pixmap(16, 16);
}

// The object name makes the field findable from outside, since the pane keeps no pointer to it.
QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &placeholder = QString())
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

QKCzechLocaleSpecificPreferencePaneViewController::QKCzechLocaleSpecificPreferencePaneViewController(QObject *parent)
    : QKLocaleSpecificPreferencePaneViewController(
        QStringLiteral("QKCzechLocaleSpecificPreferencePaneViewController"), parent)
{ }

QKCzechLocaleSpecificPreferencePaneViewController::~QKCzechLocaleSpecificPreferencePaneViewController() = default;

QString QKCzechLocaleSpecificPreferencePaneViewController::paneName() const
{
    return QStringLiteral("Hodnoty pro ČR");
}

QKCzechLocaleSpecificPreferencesData *QKCzechLocaleSpecificPreferencePaneViewController::czechData() const
{
    // Null both when there is no locale data and when it is of another type, so callers have to
    // check the result.
    return qobject_cast<QKCzechLocaleSpecificPreferencesData *>(localeSpecificData());
}

void QKCzechLocaleSpecificPreferencePaneViewController::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QWidget *QKCzechLocaleSpecificPreferencePaneViewController::createContentView(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    addEETGroup(layout, content);
    addCertificateGroup(layout, content);
    addControlStatementGroup(layout, content);
    // The stretch takes the surplus height, which keeps the groups together at the top.
    layout->addStretch(1);

    // The status labels exist only now; an update requested before the view was built returned
    // without doing anything.
    updateCertificateStatus();
    return content;
}

void QKCzechLocaleSpecificPreferencePaneViewController::addEETGroup(QVBoxLayout *layout, QWidget *content)
{
    const QString data = DataKeyPath;
    auto *eet = new QGroupBox(QStringLiteral("Elektronická evidence tržeb (EET)"), content);
    auto *form = new QFormLayout(eet);
    auto *shop = lineEdit(eet, QStringLiteral("eetShopIDField"), QStringLiteral("např. 11"));
    // The prefix and the property name make up the whole path, here
    // "preferences.localeSpecificData.eetShopID". The names are plain strings, so a renamed
    // property has to be changed here by hand.
    bind(shop, QKBinding::Binding::Value, data + QStringLiteral("eetShopID"));
    form->addRow(QStringLiteral("Označení provozovny:"), shop);
    auto *cashRegister = lineEdit(eet, QStringLiteral("eetCashRegisterIDField"), QStringLiteral("např. Pokladna1"));
    bind(cashRegister, QKBinding::Binding::Value, data + QStringLiteral("eetCashRegisterID"));
    form->addRow(QStringLiteral("Označení pokladního zařízení:"), cashRegister);
    auto *dic = lineEdit(eet, QStringLiteral("eetTaxpayerDICField"), QStringLiteral("podle certifikátu"));
    bind(dic, QKBinding::Binding::Value, data + QStringLiteral("eetTaxpayerDIC"));
    form->addRow(QStringLiteral("DIČ poplatníka:"), dic);
    auto *delegating
        = lineEdit(eet, QStringLiteral("eetDelegatingTaxpayerDICField"), QStringLiteral("jen při pověření"));
    bind(delegating, QKBinding::Binding::Value, data + QStringLiteral("eetDelegatingTaxpayerDIC"));
    form->addRow(QStringLiteral("DIČ pověřujícího poplatníka:"), delegating);
    auto *simplified = new QCheckBox(QStringLiteral("Zjednodušený režim evidence"), eet);
    simplified->setObjectName(QStringLiteral("eetSimplifiedModeCheckBox"));
    bind(simplified, QKBinding::Binding::Checked, data + QStringLiteral("eetSimplifiedMode"));
    form->addRow(QStringLiteral("Režim:"), simplified);
    auto *production = new QComboBox(eet);
    production->setObjectName(QStringLiteral("eetEnvironmentPopUp"));
    // In the order of eetProductionMode: false, true.
    production->addItems({QStringLiteral("Testovací (playground)"), QStringLiteral("Produkční (ostrá evidence)")});
    // The index is bound straight to a boolean: 0 is the test environment and 1 is production, so
    // swapping the entries would silently swap their meaning.
    bind(production, QKBinding::Binding::CurrentIndex, data + QStringLiteral("eetProductionMode"));
    form->addRow(QStringLiteral("Prostředí:"), production);
    auto *endpoint
        = lineEdit(eet, QStringLiteral("eetEndpointURLField"), QStringLiteral("adresa služby pro zvolené prostředí"));
    bind(endpoint, QKBinding::Binding::Value, data + QStringLiteral("eetEndpointURL"));
    form->addRow(QStringLiteral("Adresa služby:"), endpoint);
    auto *timeout = new QSpinBox(eet);
    timeout->setObjectName(QStringLiteral("eetTimeoutField"));
    // Set before binding: a spin box starts with a range of 0 to 99, and a stored 120 arriving
    // under that range would be cut to 99. The lower limit of 1 keeps a timeout of zero from being
    // entered.
    timeout->setRange(1, 300);
    timeout->setSuffix(QStringLiteral(" s"));
    bind(timeout, QKBinding::Binding::Value, data + QStringLiteral("eetTimeoutSeconds"));
    form->addRow(QStringLiteral("Časový limit odpovědi:"), timeout);
    layout->addWidget(eet);
}

// The labels, the test button and the progress bar are kept in members because
// updateCertificateStatus, showWarning and testConnection change them later; the other widgets are
// reached through their parents or signals.
void QKCzechLocaleSpecificPreferencePaneViewController::addCertificateGroup(QVBoxLayout *layout, QWidget *content)
{
    auto *certificate = new QGroupBox(QStringLiteral("Certifikát"), content);
    auto *certificateLayout = new QVBoxLayout(certificate);
    auto *status = new QHBoxLayout;
    m_certificateStatusImageView = new QLabel(certificate);
    m_certificateStatusImageView->setObjectName(QStringLiteral("certificateStatusImageView"));
    m_certificateStatusLabel = new QLabel(certificate);
    m_certificateStatusLabel->setObjectName(QStringLiteral("certificateStatusLabel"));
    status->addWidget(m_certificateStatusImageView);
    status->addWidget(m_certificateStatusLabel, 1);
    certificateLayout->addLayout(status);
    auto *warning = new QHBoxLayout;
    m_warningImageView = new QLabel(certificate);
    m_warningImageView->setObjectName(QStringLiteral("warningImageView"));
    // This picture never changes; showWarning only shows or hides it together with its text.
    m_warningImageView->setPixmap(statusPixmap(QStyle::SP_MessageBoxWarning));
    m_warningLabel = new QLabel(certificate);
    m_warningLabel->setObjectName(QStringLiteral("warningLabel"));
    m_warningLabel->setWordWrap(true);
    warning->addWidget(m_warningImageView, 0, Qt::AlignTop);
    warning->addWidget(m_warningLabel, 1);
    certificateLayout->addLayout(warning);
    auto *buttons = new QHBoxLayout;
    QPushButton *load = QKLayoutBuilder::addButton(
        buttons, certificate, QStringLiteral("loadCertificateButton"), QStringLiteral("Nahrát certifikát..."));
    connect(load, &QPushButton::clicked, this, &QKCzechLocaleSpecificPreferencePaneViewController::loadCertificate);
    QPushButton *show = QKLayoutBuilder::addButton(
        buttons, certificate, QStringLiteral("showCertificateButton"), QStringLiteral("Zobrazit certifikát..."));
    connect(show, &QPushButton::clicked, this, &QKCzechLocaleSpecificPreferencePaneViewController::showCertificate);
    m_testButton = QKLayoutBuilder::addButton(
        buttons, certificate, QStringLiteral("testConnectionButton"), QStringLiteral("Otestovat spojení"));
    connect(
        m_testButton, &QPushButton::clicked, this, &QKCzechLocaleSpecificPreferencePaneViewController::testConnection);
    m_testingActivityIndicator = new QProgressBar(certificate);
    m_testingActivityIndicator->setObjectName(QStringLiteral("testingActivityIndicator"));
    // A range of 0 to 1 is the resting state. testConnection switches to 0 to 0, which
    // QProgressBar draws as a busy indicator without a known end.
    m_testingActivityIndicator->setRange(0, 1);
    m_testingActivityIndicator->setTextVisible(false);
    m_testingActivityIndicator->setMaximumWidth(80);
    m_testingActivityIndicator->setVisible(false);
    buttons->addWidget(m_testingActivityIndicator);
    buttons->addStretch(1);
    certificateLayout->addLayout(buttons);
    layout->addWidget(certificate);
}

void QKCzechLocaleSpecificPreferencePaneViewController::addControlStatementGroup(QVBoxLayout *layout, QWidget *content)
{
    const QString data = DataKeyPath;
    // The taxpayer as the VAT control statement names them, in two columns to keep the pane low.
    auto *kh = new QGroupBox(QStringLiteral("Kontrolní hlášení DPH"), content);
    auto *khColumns = new QHBoxLayout(kh);
    auto *taxpayerForm = new QFormLayout;
    auto *addressForm = new QFormLayout;
    khColumns->addLayout(taxpayerForm, 1);
    khColumns->addLayout(addressForm, 1);
    // The property name serves twice: "khCity" gives the object name "khCityField" and the key
    // path "preferences.localeSpecificData.khCity". Capturing by reference is enough because the
    // lambda is used only within this method.
    auto khField = [&](QFormLayout *form, const char *property, const QString &label, const QString &placeholder) {
        const QString key = QString::fromLatin1(property);
        auto *field = lineEdit(kh, key + QStringLiteral("Field"), placeholder);
        bind(field, QKBinding::Binding::Value, data + key);
        form->addRow(label, field);
    };
    khField(taxpayerForm, "khTaxOfficeCode", QStringLiteral("Kód finančního úřadu:"), QStringLiteral("např. 451"));
    khField(taxpayerForm, "khWorkplaceCode", QStringLiteral("Kód územního pracoviště:"), QStringLiteral("např. 2001"));
    khField(taxpayerForm, "khTaxpayerDIC", QStringLiteral("DIČ plátce:"), QStringLiteral("CZ12345678"));
    auto *person = new QComboBox(kh);
    person->setObjectName(QStringLiteral("khIsLegalPersonPopUp"));
    // In the order of khIsLegalPerson: false, true.
    person->addItems({QStringLiteral("Fyzická osoba"), QStringLiteral("Právnická osoba")});
    // As with the environment, the index stands for the boolean, 0 for a natural person and 1 for
    // a legal one.
    bind(person, QKBinding::Binding::CurrentIndex, data + QStringLiteral("khIsLegalPerson"));
    taxpayerForm->addRow(QStringLiteral("Typ plátce:"), person);
    khField(taxpayerForm, "khFirstName", QStringLiteral("Jméno:"), QString());
    khField(taxpayerForm, "khLastName", QStringLiteral("Příjmení:"), QString());
    khField(taxpayerForm, "khCompanyName", QStringLiteral("Název právnické osoby:"), QString());
    khField(addressForm, "khStreet", QStringLiteral("Ulice:"), QString());
    khField(addressForm, "khHouseNumber", QStringLiteral("Číslo popisné:"), QString());
    khField(addressForm, "khOrientationNumber", QStringLiteral("Číslo orientační:"), QString());
    khField(addressForm, "khCity", QStringLiteral("Obec:"), QString());
    khField(addressForm, "khPostalCode", QStringLiteral("PSČ:"), QString());
    khField(addressForm, "khCountry", QStringLiteral("Stát:"), QStringLiteral("ČESKÁ REPUBLIKA"));
    khField(addressForm, "khPhone", QStringLiteral("Telefon:"), QString());
    layout->addWidget(kh);
}

// Only the certificate's status needs refreshing by hand; the other fields get their values
// through their bindings.
void QKCzechLocaleSpecificPreferencePaneViewController::loadPreferences()
{
    updateCertificateStatus();
}

// This can run before the view has been created, which updateCertificateStatus allows for.
void QKCzechLocaleSpecificPreferencePaneViewController::accountDidChange()
{
    updateCertificateStatus();
}

void QKCzechLocaleSpecificPreferencePaneViewController::updateCertificateStatus()
{
    // No label means that the view has not been built yet; createContentView calls this method
    // again at its end.
    if (!m_certificateStatusLabel)
        return;
    const QKCzechLocaleSpecificPreferencesData *czech = czechData();
    // The order of the test matters, since a null czech must not be asked. The same flag protects
    // the validity check below, which reads the certificate only when it is true.
    const bool loaded = czech && czech->hasEETCertificate();
    m_certificateStatusLabel->setText(
        loaded ? QStringLiteral("Certifikát je nahraný.") : QStringLiteral("Certifikát není nahraný."));
    m_certificateStatusImageView->setPixmap(
        statusPixmap(loaded ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    // Records the state on the widget itself, so it can be read without comparing pictures.
    m_certificateStatusImageView->setProperty("available", loaded);
    // A loaded certificate outside its validity says so for as long as it stays.
    showWarning(loaded ? czech->eetData().certificate->validityWarning(QDateTime::currentDateTime()) : QString());
}

void QKCzechLocaleSpecificPreferencePaneViewController::showWarning(const QString &warning)
{
    // The label and its picture are created together, so one check covers both.
    if (!m_warningLabel)
        return;
    m_warningLabel->setText(warning);
    // An empty warning hides text and picture, so callers clear an old warning by passing an empty
    // string.
    m_warningLabel->setVisible(!warning.isEmpty());
    m_warningImageView->setVisible(!warning.isEmpty());
}

void QKCzechLocaleSpecificPreferencePaneViewController::showMessage(const QString &message, const QString &informative)
{
    QKAlert alert;
    alert.setMessageText(message);
    alert.setInformativeText(informative);
    alert.addOKButton();
    alert.beginSheetModal(sheetWindow());
}

void QKCzechLocaleSpecificPreferencePaneViewController::loadCertificate()
{
    // A certificate is stored with an account, so without one the user is not even asked for a
    // file.
    if (!account())
        return;
    const QString path = chooseFile(sheetWindow());
    // The user cancelled the choice; the stored certificate and its status stay as they are.
    if (path.isEmpty())
        return;
    QKAlert prompt;
    prompt.setMessageText(QStringLiteral("Vložte heslo:"));
    prompt.addOKButton();
    prompt.addCancelButton();
    // The pane can be closed and the account deleted while the password prompt is open. Both
    // pointers then become null, where plain ones captured by the handler would dangle.
    const QPointer<QKCzechLocaleSpecificPreferencePaneViewController> self(this);
    const QPointer<QKAccount> forAccount(account());
    // No value ends the loading quietly, while an entered but empty password is a value and is
    // tried. The account is compared again because the pane may meanwhile have been bound to
    // another one.
    prompt.beginSheetModal(QString(), true, sheetWindow(), [self, forAccount, path](std::optional<QString> password) {
        // The password belongs to the account the file was chosen for.
        if (!password || !self || !forAccount || self->account() != forAccount)
            return;
        self->loadCertificateFile(path, *password);
    });
}

void QKCzechLocaleSpecificPreferencePaneViewController::loadCertificateFile(
    const QString &path, const QString &password)
{
    // The first failing check sets the message, and the bytes are read only if none did. The size
    // is compared before reading, so a huge file picked by mistake is not pulled into memory; a
    // file of exactly the maximum size is still accepted.
    QFile file(path);
    QByteArray bytes;
    QString failure;
    if (!file.open(QIODevice::ReadOnly))
        failure = QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(path, file.errorString());
    else if (file.size() > MaximumCertificateFileSize)
        failure = QStringLiteral("Soubor „%1“ není certifikát PKCS #12 (je příliš velký).").arg(path);
    else
        bytes = file.readAll();
    // Like the other failures before the certificate is replaced, this one refreshes the status,
    // explains itself and returns with the former certificate still in the preferences.
    if (!failure.isEmpty()) {
        updateCertificateStatus();
        showMessage(QStringLiteral("Certifikát se nepodařilo nahrát."), failure);
        return;
    }
    // Contents and password are tried together, and nothing is stored until this succeeds. On
    // failure the error itself supplies the alert's text.
    QKResult<Certificate> certificate = Certificate::fromRawData(bytes, password);
    if (!certificate) {
        updateCertificateStatus();
        QKAlert(certificate.error()).beginSheetModal(sheetWindow());
        return;
    }

    // The local variable hides the method of the same name, hence the explicit this.
    FimboCore::QKPreferences *preferences = this->preferences();
    auto *czech = czechData();
    if (!czech && preferences) {
        // An account without Czech settings gets them with its first certificate.
        QKCzechLocaleSpecificPreferencesData fresh;
        preferences->setLocaleSpecificData(&fresh);
        // Asked for again and not pointed at the local object, which ceases to exist at the end of
        // this block.
        czech = czechData();
    }
    if (!czech)
        return;
    // Outside production mode a certificate with a warning is still installed, and the warning is
    // repeated in the closing message. In production mode the same warning stops the loading.
    const QString warning = certificate->validityWarning(QDateTime::currentDateTime());
    if (!warning.isEmpty() && czech->eetProductionMode()) {
        // The production service refuses what such a certificate signs.
        updateCertificateStatus();
        showMessage(QStringLiteral("Certifikát se nepodařilo nahrát."), warning);
        return;
    }
    QKSecretStore &secrets = QKAppSecretStore::shared();
    // The password goes in before the certificate. If the store refuses it, the method returns and
    // the preferences never name a certificate whose password could not be saved.
    const qint32 status = secrets.writeSecret(QKEETCommunicator::secretKey(*certificate), password);
    if (status != QKSecretStore::Success) {
        updateCertificateStatus();
        // The store may have no text for a status; a general sentence is used then, so the alert
        // is never left without an explanation.
        const QString text = QKSecretStore::statusMessage(status);
        showMessage(QStringLiteral("Heslo k certifikátu nelze uložit do úložiště hesel."),
            text.isEmpty() ? QStringLiteral("Neznámá chyba. Není možné načíst certifikáty z klíčenky.") : text);
        return;
    }
    // Copied before the setter below replaces it, because its key is needed to remove the password
    // that belonged to it.
    const std::optional<Certificate> previous = czech->eetData().certificate;
    // Loading the same certificate again must skip the deletion: its key would be the one just
    // written, and the new password would be lost. A failed deletion is ignored, as the new
    // certificate does not depend on it.
    if (previous && previous->fingerprint() != certificate->fingerprint())
        (void)secrets.deleteSecret(QKEETCommunicator::secretKey(*previous));
    czech->setEetCertificate(certificate.value());
    updateCertificateStatus();

    // The handler below captures this copy, so it can show the chain even if the preferences
    // change while the message is open.
    const QList<QSslCertificate> chain = certificate->certificateChain();
    QKAlert done;
    done.setMessageText(QStringLiteral("Certifikát je správně nainstalovaný."));
    // The warning may be empty; it is put in regardless and filtered out below.
    QStringList notes {warning};
    // The reference has the general store type, but only QKAppSecretStore can tell whether it
    // keeps secrets in memory alone. With another kind of store the cast gives null and the note
    // is left out.
    const auto *appStore = dynamic_cast<const QKAppSecretStore *>(&secrets);
    if (appStore && appStore->usesMemoryOnly())
        notes.append(QStringLiteral("Úložiště hesel (Secret Service) není k dispozici: heslo zůstane jen v paměti do "
                                    "ukončení programu, pak si jej program vyžádá znovu."));
    // Without this an empty warning would leave a blank paragraph in front of the note. With both
    // texts present they are joined by an empty line; with neither, the informative text is empty.
    notes.removeAll(QString());
    done.setInformativeText(notes.join(QStringLiteral("\n\n")));
    done.addOKButton();
    // The handler recognises this button by its position, so it has to stay the second one added,
    // after OK.
    done.addButton(QStringLiteral("Zobrazit certifikát..."));
    const QPointer<QWidget> window(sheetWindow());
    done.beginSheetModal(window, [window, chain](int response) {
        if (response == QKAlert::SecondButtonReturn && window)
            QKCertificateDialog::beginSheet(chain, window);
    });
}

void QKCzechLocaleSpecificPreferencePaneViewController::showCertificate()
{
    // The chain is public and kept readable: showing it needs no password.
    const QKCzechLocaleSpecificPreferencesData *czech = czechData();
    // Checked in this order because czech is null for an account without Czech settings; both
    // cases get the same advice.
    if (!czech || !czech->eetData().certificate) {
        showMessage(QStringLiteral("Certifikát není nahraný."),
            QStringLiteral("Nahrajte certifikát pro EET tlačítkem „Nahrát certifikát...“."));
        return;
    }
    QKCertificateDialog::beginSheet(czech->eetData().certificate->certificateChain(), sheetWindow());
}

void QKCzechLocaleSpecificPreferencePaneViewController::testConnection()
{
    // The pane stays usable while the service answers, so a further call has to be turned away
    // here, even one that does not come from the disabled button.
    if (m_testing || !account())
        return;
    // Text still being typed has to reach the preferences first, because the communicator is
    // created from the account just below.
    commitEditing();

    QKEETCommunicator::PaymentCommand command;
    // A fresh identifier for each test, in the 36-character form without braces.
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command.documentNumber = QStringLiteral("00001");
    command.date = QDateTime::currentDateTime();
    // The total and the three VAT rates are all zero, so the test message carries no turnover.
    command.total = QKDecimal::zero();
    command.vat21 = command.vat15 = command.vat10 = QKEETCommunicator::PaymentCommand::VATPayment::zero();

    // The result holds either a communicator or the reason there is none. A failure returns before
    // the button or the indicator is touched, so there is nothing to restore.
    QKEETCommunicator::Creation creation = QKEETCommunicator::create(account(), QKAppSecretStore::shared());
    if (const auto *error = std::get_if<QKEETCommunicator::InitializationError>(&creation)) {
        QKEETCommunicatorUI::showInitializationError(*error, sheetWindow());
        return;
    }
    // Owned by this call: sendPayment receives only a reference, and the communicator is destroyed
    // when the method ends.
    std::unique_ptr<QKEETCommunicator> communicator = std::move(std::get<std::unique_ptr<QKEETCommunicator>>(creation));

    // The pane may go while the service answers (its window closed).
    const QPointer<QKCzechLocaleSpecificPreferencePaneViewController> self(this);
    // Fetched in advance and held weakly, since sheetWindow cannot be called once the pane is gone
    // and the window itself may close.
    const QPointer<QWidget> window(sheetWindow());
    m_testing = true;
    m_testButton->setEnabled(false);
    m_testingActivityIndicator->setRange(0, 0);
    m_testingActivityIndicator->setVisible(true);
    // The lines below treat the return of this call as the end of the test. The callback captures
    // only the window and not the pane, either of which may vanish during the call.
    QKEETCommunicatorUI::sendPayment(
        *communicator, command, true, window, [window](const QKEETCommunicator::PaymentResponse::Payload &payload) {
            if (window)
                QKEETCommunicatorUI::showConfirmation(
                    QStringLiteral("Ověřování proběhlo vpořádku."), payload.description(), window);
        });
    // If the pane has been destroyed, its members must not be touched, not even to reset
    // m_testing.
    if (!self)
        return;
    // Reached whether or not the payment succeeded, as the callback above only shows the
    // confirmation. Leaving m_testing set would block all later tests in this pane.
    m_testing = false;
    if (m_testButton)
        m_testButton->setEnabled(true);
    if (m_testingActivityIndicator) {
        // Back to the resting range, so the bar is no longer in its busy state while hidden.
        m_testingActivityIndicator->setRange(0, 1);
        m_testingActivityIndicator->setVisible(false);
    }
}
