/*
 * Builds the form for the account's company data, its VAT settings and its password. The fields
 * are bound to key paths under “preferences”, so values travel between field and account through
 * the bindings, and the VAT rate also passes a named range check that has to be registered before
 * the form is built. The password takes another path: changePassword() asks for it in a series of
 * prompts, hands it straight to the account and reports the outcome. The password button is not
 * bound, so its title is refreshed by hand after an account change or a password change.
 */
#include "ui/controllers/preferences/QKGeneralPreferencePaneViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/bindings/QKValueConversion.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The VAT rate is a percentage: what is outside 0 to 100 is refused in its field.
void registerPercentageTransformer()
{
    // The static local runs the registration once per process, however many panes are created. Its
    // value matters to nobody.
    static const bool registered = [] {
        // The first function leaves the account's value as it is for display. The second handles
        // what the user typed, and refuses it by returning an empty variant together with an
        // error.
        QKValueTransformer::registerTransformer(QStringLiteral("QKPercentageRangeValidator"),
            std::make_shared<QKValueTransformer>([](const QVariant &value) { return value; },
                [](const QVariant &value, QKError *error) -> QVariant {
                    QKError conversion;
                    const QVariant decimal
                        = QKValueConversion::valueForProperty(value, QMetaType::fromType<QKDecimal>(), &conversion);
                    // Two cases end here: the conversion failed and brings its own error, or it
                    // gave no value without an error, and then the general message is used. The
                    // caller may pass no error object, hence the test before writing to it.
                    if (conversion || !decimal.isValid()) {
                        if (error)
                            *error = conversion ? conversion
                                                : QKError(QKValueTransformer::errorDomain(), 0,
                                                    Localized("The rate must be a number from 0 to 100."));
                        return {};
                    }
                    const QKDecimal rate = decimal.value<QKDecimal>();
                    // Both bounds are allowed: 0 and 100 pass, 100.5 and -1 do not. NaN has its
                    // own test because range comparisons cannot be relied on to catch it.
                    if (rate.isNaN() || rate < QKDecimal(0) || rate > QKDecimal(100)) {
                        if (error)
                            *error = QKError(QKValueTransformer::errorDomain(), 0,
                                Localized("The rate must be a number from 0 to 100."));
                        return {};
                    }
                    // Passes on the converted decimal rather than the typed text, so the property
                    // receives a value of its own type.
                    return decimal;
                }));
        return true;
    }();
    Q_UNUSED(registered)
}

// Callers tell two results apart: no value means that the prompt was not answered and the change
// stops, while an empty string is an answer, which for the new password means removing it.
std::optional<QString> prompt(const QString &message)
{
    QKAlert alert;
    alert.setMessageText(message);
    alert.addOKButton();
    alert.addCancelButton();
    return alert.runModal(QString(), true);
}

} // namespace

QKGeneralPreferencePaneViewController::QKGeneralPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKGeneralPreferencePaneViewController"), parent)
{
    // The rate field names this transformer in its binding, so it must exist before
    // createContentView() runs.
    registerPercentageTransformer();
}

QString QKGeneralPreferencePaneViewController::paneName() const
{
    return Localized("General");
}

QIcon QKGeneralPreferencePaneViewController::paneIcon() const
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

QWidget *QKGeneralPreferencePaneViewController::createContentView(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *company = new QGroupBox(Localized("Company"), content);
    auto *form = new QFormLayout(company);
    // One key gives both the object name and the key path: “ico” makes the field “icoField” bound
    // to “preferences.ico”.
    const auto addLine = [&](const QString &label, const QString &key) {
        auto *field = new QLineEdit(company);
        field->setObjectName(key + QStringLiteral("Field"));
        bind(field, QKBinding::Binding::Value, QStringLiteral("preferences.") + key);
        form->addRow(label, field);
        return field;
    };
    addLine(Localized("Name:"), QStringLiteral("name"));
    addLine(Localized("Company name:"), QStringLiteral("companyName"));
    addLine(Localized("Company ID:"), QStringLiteral("ico"));
    addLine(Localized("VAT ID:"), QStringLiteral("dic"));
    auto *address = new QPlainTextEdit(company);
    address->setObjectName(QStringLiteral("addressField"));
    // Tab moves on to the next field, as in the single-line fields, instead of inserting a tab
    // character into the address.
    address->setTabChangesFocus(true);
    // Room for four lines plus 12 pixels for frame and margins: a line spacing of 16 gives a
    // height of 76.
    address->setFixedHeight(address->fontMetrics().lineSpacing() * 4 + 12);
    bind(address, QKBinding::Binding::Value, QStringLiteral("preferences.address"));
    form->addRow(Localized("Address:"), address);
    layout->addWidget(company);

    auto *vat = new QGroupBox(Localized("VAT"), content);
    auto *vatForm = new QFormLayout(vat);
    auto *paysVAT = new QCheckBox(Localized("The company pays VAT"), vat);
    paysVAT->setObjectName(QStringLiteral("paysVATCheckBox"));
    bind(paysVAT, QKBinding::Binding::Checked, QStringLiteral("preferences.paysVAT"));
    vatForm->addRow(paysVAT);
    auto *rate = new QLineEdit(vat);
    rate->setObjectName(QStringLiteral("vatPercentageField"));
    rate->setMaximumWidth(rate->fontMetrics().horizontalAdvance(QStringLiteral("000,000000")));
    QKBindingOptions percentage;
    // Must match the name used in registerPercentageTransformer() to the letter, as the
    // transformer is found by it.
    percentage.valueTransformerName = QStringLiteral("QKPercentageRangeValidator");
    bind(rate, QKBinding::Binding::Value, QStringLiteral("preferences.vatPercentage"), percentage);
    // A non-payer charges no VAT: the rate waits until the company pays it again.
    bind(rate, QKBinding::Binding::Enabled, QStringLiteral("preferences.paysVAT"));
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(rate);
    rateRow->addWidget(new QLabel(QStringLiteral("%"), vat));
    rateRow->addStretch(1);
    vatForm->addRow(Localized("Default VAT rate:"), rateRow);
    layout->addWidget(vat);

    auto *security = new QGroupBox(Localized("Security"), content);
    auto *securityRow = new QHBoxLayout(security);
    m_passwordButton = new QPushButton(security);
    m_passwordButton->setObjectName(QStringLiteral("changePasswordButton"));
    // The lambda drops the checked flag of clicked(), which does not fit the QObject pointer that
    // changePassword() takes.
    connect(m_passwordButton, &QPushButton::clicked, this, [this] { changePassword(m_passwordButton); });
    securityRow->addWidget(m_passwordButton);
    securityRow->addStretch(1);
    layout->addWidget(security);
    layout->addStretch(1);
    // The button was created without a title, because the title depends on the account.
    updatePasswordButton();
    return content;
}

void QKGeneralPreferencePaneViewController::accountDidChange()
{
    // The bound fields follow the account by themselves; the button's title does not.
    updatePasswordButton();
}

void QKGeneralPreferencePaneViewController::updatePasswordButton()
{
    // The account can be set before the view exists. createContentView() calls this again once
    // there is a button.
    if (!m_passwordButton)
        return;
    const QKAccount *current = QKAccountBoundPreferencePaneViewController::account();
    // No account and an account without a password give the same title.
    m_passwordButton->setText(
        current && current->requiresPassword() ? Localized("Change Password...") : Localized("Set Password..."));
}

void QKGeneralPreferencePaneViewController::showResult(const QString &message, const QString &informativeText)
{
    QKAlert alert;
    alert.setMessageText(message);
    alert.setInformativeText(informativeText);
    alert.addOKButton();
    // With a window to attach to, the result appears as its sheet; otherwise it is a separate
    // modal alert.
    if (QWidget *window = sheetWindow())
        alert.beginSheetModal(window);
    else
        alert.runModal();
}

// Nothing is stored until the old password has been checked and the new one confirmed, so each
// early return leaves the account as it was. The account is held in a QPointer because events are
// handled while a prompt is open and the account may be deleted meanwhile; the pointer then
// becomes null, and it is tested after each prompt.
void QKGeneralPreferencePaneViewController::changePassword(QObject *sender)
{
    Q_UNUSED(sender)
    QPointer<QKAccount> target = QKAccountBoundPreferencePaneViewController::account();
    if (!target) {
        QApplication::beep();
        return;
    }
    if (target->requiresPassword()) {
        const std::optional<QString> current = prompt(Localized("Enter your current password:"));
        if (!current || !target) {
            showResult(Localized("Your password was not changed."));
            return;
        }
        // Checked before the new password is asked for, so that a wrong one ends the change at
        // once.
        if (!target->checkPassword(*current)) {
            showResult(Localized("Password doesn't match."));
            return;
        }
    }
    const std::optional<QString> password
        = prompt(Localized("Enter your new password, or leave empty to remove password:"));
    if (!password || !target) {
        showResult(Localized("Your password was not changed."));
        return;
    }
    // An empty answer removes the password. It needs no confirmation, as there is no typing error
    // to catch.
    if (password->isEmpty()) {
        if (QKError error = target->setPassword(QString())) {
            showResult(error.localizedDescription(), error.localizedFailureReason());
            return;
        }
        // The title goes back to “Set Password...” before the result is shown.
        updatePasswordButton();
        showResult(Localized("This account will no longer require a password."));
        return;
    }
    const std::optional<QString> confirmation = prompt(Localized("Repeat password for confirmation:"));
    if (!confirmation || !target) {
        showResult(Localized("Your password was not changed."));
        return;
    }
    if (*confirmation != *password) {
        showResult(Localized("The confirmation password did not match the previous password."),
            Localized("Please try again."));
        return;
    }
    // The error converts to true when storing failed. The log gets the technical description, the
    // user the readable one.
    if (QKError error = target->setPassword(*password)) {
        QK_LOG(QStringLiteral("The password could not be stored: %1").arg(error.debugDescription()));
        showResult(Localized("Your password was not changed."), error.localizedDescription());
        return;
    }
    updatePasswordButton();
    showResult(Localized("The password has been successfully changed."));
}
