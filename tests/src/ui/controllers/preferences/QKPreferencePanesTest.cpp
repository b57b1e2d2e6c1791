/*
 * Drives the preference panes through their fields, pop-ups and list models, then checks what
 * arrived in the account's preferences and what the pane shows after a refusal. Most tests share a
 * fixture that makes one account in a managed object context and owns the panes shown for it;
 * those panes have to go before the context does. Modal password alerts are answered by a timer
 * set up before the blocking call, while sheets are answered after the call that began them has
 * returned. Tests about what is kept on disk create their own store in a temporary folder and open
 * it through a separate context.
 */
#include "FimboTest.h"
#include "KeyTyping.h"
#include "QKCoreUI/QKDateField.h"

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKAdvancedPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKAutomatizationPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKCustomFieldsPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKDocumentTypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKGeneralPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPreferenceListEditor.h"
#include "ui/controllers/preferences/QKPreferencesWindowController.h"
#include "ui/controllers/preferences/QKPrintingPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKSubtypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKTaxTablePreferencePaneViewController.h"
#include "ui/controls/popup_buttons/QKShippingTypePopUpButton.h"

#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "QKCoreUI/QKPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/model/preferences/QKTaxDefinition.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Answers the application-modal alerts of a password dialogue in turn: a prompt (an alert with a
// text field) gets the next scripted text and OK, or Cancel for a scripted nothing; an alert
// without a field is acknowledged. Notes every message.
class ScriptedAlerts
{
public:
    // Has to exist before the dialogue is opened. The call that shows a modal alert does not
    // return until the alert is closed, so only a timer already running can answer it from inside
    // the alert's own event loop.
    explicit ScriptedAlerts(QList<std::optional<QString>> answers)
        : m_answers(std::move(answers))
    {
        // The connection ends with m_timer. That member is declared last and so destroyed first,
        // which means no tick can reach the other members once they are gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }

    // In the order shown, with the closing alert included: the last entry is the outcome and the
    // ones before it are the prompts.
    QStringList messages;
    QStringList informativeTexts;

private:
    // Matches the button text exactly, so a text holding a mnemonic ampersand does not match.
    // Without a match the first button is used, and null comes back only for a box without
    // buttons.
    static QAbstractButton *button(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == title)
                return candidate;
        }
        return box->buttons().isEmpty() ? nullptr : box->buttons().constFirst();
    }

    void answer()
    {
        // Runs every 5 ms, so most ticks find no alert, one not yet visible, or the one answered
        // last, which may still be the active modal widget while it closes. All three are skipped.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered)
            return;
        // Noted before any click, so that no later tick can answer or record the same box twice.
        m_answered = box;
        messages << box->text();
        informativeTexts << box->informativeText();
        // A text field is what tells a prompt from a plain message. Plain messages use up no
        // scripted answer.
        auto *field = box->findChild<QLineEdit *>();
        if (!field) {
            button(box, QStringLiteral("OK"))->click();
            return;
        }
        // Once the script is used up, a further prompt is cancelled. An unexpected prompt
        // therefore shows up as a wrong list of messages instead of leaving the test waiting.
        const std::optional<QString> text = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        if (!text) {
            button(box, QStringLiteral("Cancel"))->click();
            return;
        }
        field->setText(*text);
        button(box, QStringLiteral("OK"))->click();
    }

    QList<std::optional<QString>> m_answers;
    // Becomes null when the box is deleted, so a later alert allocated at the same address is not
    // mistaken for the answered one.
    QPointer<QMessageBox> m_answered;
    QTimer m_timer;
};

// Gives each test a new context with one account and owns the panes made for it. Tests that bring
// in a second account from a local context must move their panes off it before they end, because
// the panes live until TearDown.
class PreferencePanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context is built on the account model alone, with no store file named. Tests that
        // check the file open a store of their own.
        m_context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        m_account = QKAccountStore::insertNewAccount(m_context.get(), QStringLiteral("en"));
    }

    void TearDown() override
    {
        // The panes go while the account they show still exists. Objects they hand to deleteLater
        // are then deleted at once, since no event loop is left running between tests to do it.
        m_panes.clear();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The pane belongs to m_panes from the start, so the returned pointer is borrowed and good
    // until TearDown. The view is really shown because isVisible() on a child, such as the
    // unavailable label, is false while its window is hidden.
    template <typename Pane> Pane *showPane()
    {
        auto *pane = new Pane;
        m_panes.emplace_back(pane);
        pane->setAccount(m_account);
        pane->view()->resize(680, 460);
        pane->view()->show();
        return pane;
    }

    FimboCore::QKPreferences *preferences() const { return m_account->preferences(); }

    // The alert begun as a sheet on the pane's window, answered with OK; its message.
    static QString acknowledgeSheet(QKAccountBoundPreferencePaneViewController *pane)
    {
        QWidget *window = pane->view()->window();
        QWidget *sheet = nullptr;
        // Runs the event loop while polling, so a sheet that appears only after the pane's call
        // has returned is still found.
        const bool shown = QTest::qWaitFor(
            [&] {
                sheet = QKWindowController::attachedSheet(window);
                return sheet && sheet->isVisible();
            },
            FimboTest::patience);
        // A null string makes the caller's comparison fail with a readable message when no sheet
        // came up.
        if (!shown)
            return QString();
        auto *box = qobject_cast<QMessageBox *>(sheet);
        const QString message = box ? box->text() : QString();
        if (box && !box->buttons().isEmpty())
            box->buttons().constFirst()->click();
        // Waits until the sheet has left the window, so a following call cannot pick up the old
        // one. The pointer is only compared here, as the sheet may already be deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window) != sheet; }));
        return message;
    }

    // Replaces the text by key events, as QLineEdit::setText() would not emit textEdited. Delete
    // clears the field even when the new text is empty. No Return or Tab is sent, so the edit
    // stays pending until commitEditing() or a change of account.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<QKManagedObjectContext> m_context;
    QKAccount *m_account = nullptr;
    // Held by the common base class so that one list can own panes of different kinds. Declared
    // after m_context, so even without TearDown the panes would be destroyed first.
    std::vector<std::unique_ptr<QKAccountBoundPreferencePaneViewController>> m_panes;
};

TEST(PreferencesWindowSections, FirstSectionHoldsTheCountryPaneOnlyForCzech)
{
    // The factory is static and stays set for the whole process. The pane it makes is of the same
    // class as the ordinary Advanced pane, so its object name is what tells the two apart below.
    QKPreferencesWindowController::setCzechLocaleSpecificPaneFactory([] {
        auto *pane = new QKAdvancedPreferencePaneViewController;
        pane->setTitle(QStringLiteral("Hodnoty pro ČR"));
        pane->setObjectName(QStringLiteral("czechPane"));
        return pane;
    });
    const struct
    {
        const char *localization;
        QStringList first;
    } cases[] = {
        {"cs", {"General", "Automatization", "Printing", "czechPane", "Advanced"}},
        {"cs_CZ", {"General", "Automatization", "Printing", "czechPane", "Advanced"}},
        {"en", {"General", "Automatization", "Printing", "Advanced"}},
        {"sk", {"General", "Automatization", "Printing", "Advanced"}},
        {"de", {"General", "Automatization", "Printing", "Advanced"}},
    };
    // The extra pane depends on the language, with or without a country: both "cs" and "cs_CZ" get
    // it, while the neighbouring "sk" does not.
    for (const auto &c : cases) {
        const QList<QKPreferencePanesSection> sections
            = QKPreferencesWindowController::sectionsForLocalization(QString::fromLatin1(c.localization));
        // Has to stop the test here, as both sections are indexed below.
        ASSERT_EQ(sections.size(), 2) << c.localization;
        QStringList first;
        for (QKPreferencePaneViewController *pane : sections.at(0).panes())
            first << (pane->objectName() == QLatin1String("czechPane") ? pane->objectName() : pane->paneName());
        QStringList second;
        for (QKPreferencePaneViewController *pane : sections.at(1).panes())
            second << pane->paneName();
        EXPECT_EQ(first, c.first) << c.localization;
        EXPECT_EQ(second, QStringList({"Subtypes", "Document Types", "Tax Table", "Custom Fields"})) << c.localization;
        // Sections are built anew for each localization and their panes belong to the caller.
        for (const QKPreferencePanesSection &section : sections)
            qDeleteAll(section.panes());
    }
    // An empty function takes the factory out again, so later tests in the same process do not get
    // the extra pane.
    QKPreferencesWindowController::setCzechLocaleSpecificPaneFactory({});
}

TEST_F(PreferencePanes, SettingTheAccountAnnouncesPreferencesEachTimeAndNoAccountShowsWhy)
{
    auto *pane = showPane<QKGeneralPreferencePaneViewController>();
    // Attached after showPane() has already set the account once, so just the two calls below are
    // counted. Setting the same account again must still announce it.
    QSignalSpy announced(pane, &QKAccountBoundPreferencePaneViewController::preferencesChanged);
    pane->setAccount(m_account);
    pane->setAccount(m_account);
    EXPECT_EQ(announced.count(), 2);
    auto *name = pane->view()->findChild<QLineEdit *>(QStringLiteral("nameField"));
    // Changed in the model without touching the pane: the field has to follow through its binding.
    preferences()->setName(QStringLiteral("Jana Nováková"));
    EXPECT_EQ(name->text(), QStringLiteral("Jana Nováková"));
    EXPECT_FALSE(pane->unavailableLabel()->isVisible());

    // The reason is given before the account is taken away, so the label has the right text when
    // it appears.
    pane->setUnavailability(QKAccountBoundPreferencePaneViewController::Unavailability::LockedAccount);
    pane->setAccount(nullptr);
    EXPECT_EQ(pane->preferences(), nullptr);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(pane->unavailableLabel()->isVisible());
    EXPECT_EQ(pane->unavailableLabel()->text(), QStringLiteral("Unlock the account to change its preferences."));
}

TEST_F(PreferencePanes, WhatIsTypedGoesToTheAccountItWasTypedForWhenTheAccountChanges)
{
    auto *pane = showPane<QKGeneralPreferencePaneViewController>();
    auto *company = pane->view()->findChild<QLineEdit *>(QStringLiteral("companyNameField"));
    // Typed but not committed. Changing the account has to write the pending text to the old
    // account first and only then load the new one.
    type(company, QStringLiteral("Novakova s.r.o."));
    QKManagedObjectContext other(&QKAccountStore::model());
    QKAccount *second = QKAccountStore::insertNewAccount(&other, QStringLiteral("en"));
    pane->setAccount(second);
    EXPECT_EQ(preferences()->companyName(), QStringLiteral("Novakova s.r.o."));
    EXPECT_TRUE(second->preferences()->companyName().isEmpty());
    // The field now shows the second account's empty name, not the text left over from the first.
    EXPECT_TRUE(company->text().isEmpty());
    // The second account lives in a local context that ends with this test, while the pane lives
    // until TearDown, so the pane is moved back first.
    pane->setAccount(m_account);
}

TEST_F(PreferencePanes, MalformedNumbersRatesAndFormatsAreRefusedAndTheStoredValueKept)
{
    auto *general = showPane<QKGeneralPreferencePaneViewController>();
    auto *rate = general->view()->findChild<QLineEdit *>(QStringLiteral("vatPercentageField"));
    const QKDecimal before = preferences()->vatPercentage();
    // Two numbers that cannot be a percentage here, one too high and one negative, and two texts
    // that are not numbers at all.
    for (const char *text : {"150", "-1", "abc", "1,2,3"}) {
        type(rate, QString::fromLatin1(text));
        // A refusal shows in three places: commitEditing() returns false, the stored rate is
        // unchanged, and the field carries a property marking its value as invalid.
        EXPECT_FALSE(general->commitEditing()) << text;
        EXPECT_EQ(preferences()->vatPercentage(), before) << text;
        EXPECT_TRUE(rate->property("qkInvalidValue").toBool()) << text;
    }
    type(rate, QStringLiteral("15"));
    EXPECT_TRUE(general->commitEditing());
    EXPECT_EQ(preferences()->vatPercentage(), QKDecimal(15));

    auto *automatization = showPane<QKAutomatizationPreferencePaneViewController>();
    auto *format = automatization->view()->findChild<QLineEdit *>(QStringLiteral("variableSymbolFormatField"));
    // A known valid format to start from, so that the refusal below can be seen to keep it.
    preferences()->setVariableSymbolFormat(QStringLiteral("YYYYNNNNN"));
    // The year is fine, but the letters after it are neither tokens nor digits, so the whole
    // format is refused.
    type(format, QStringLiteral("YYYYABC"));
    EXPECT_FALSE(automatization->commitEditing());
    EXPECT_EQ(preferences()->variableSymbolFormat(), QStringLiteral("YYYYNNNNN"));
    type(format, QStringLiteral("YYMMNNNN"));
    EXPECT_TRUE(automatization->commitEditing());
    EXPECT_EQ(preferences()->variableSymbolFormat(), QStringLiteral("YYMMNNNN"));
}

TEST_F(PreferencePanes, PopUpsShowEachAccountsStoredValueAndNeverWriteBack)
{
    QKManagedObjectContext otherContext(&QKAccountStore::model());
    QKAccount *other = QKAccountStore::insertNewAccount(&otherContext, QStringLiteral("en"));
    FimboCore::QKPreferences *otherPreferences = other->preferences();
    // The two accounts differ in both values, 2 against 1 for the rounding and a different
    // shipping type. A pop-up that wrote its selection back while being refilled would carry one
    // account's value into the other, and the checks after the loop would see it.
    otherPreferences->setRoundedSumRounding(2);
    QKShipping *courier = otherPreferences->builtInShippingOfType(QKShipping::Courier);
    otherPreferences->setDefaultShipping(courier);
    preferences()->setRoundedSumRounding(1);
    // The value the account came with, kept as the reference for both the display and the stored
    // preference.
    QKShipping *collection = preferences()->defaultShipping();

    auto *advanced = showPane<QKAdvancedPreferencePaneViewController>();
    auto *automatization = showPane<QKAutomatizationPreferencePaneViewController>();
    auto *rounding = advanced->view()->findChild<QComboBox *>(QStringLiteral("roundedSumRoundingPopUp"));
    auto *shipping
        = automatization->view()->findChild<QKShippingTypePopUpButton *>(QStringLiteral("defaultShippingPopUp"));
    EXPECT_EQ(rounding->currentIndex(), 1);
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(shipping->selectedItem()), collection);
    // Each pane changes account four times. The second round repeats the checks with values that a
    // write-back in the first round would already have spoiled.
    for (int round = 0; round < 2; ++round) {
        advanced->setAccount(other);
        automatization->setAccount(other);
        EXPECT_EQ(rounding->currentIndex(), 2);
        EXPECT_EQ(QKEntityPopUpButton::entityOfItem(shipping->selectedItem()), courier);
        advanced->setAccount(m_account);
        automatization->setAccount(m_account);
        EXPECT_EQ(rounding->currentIndex(), 1);
        EXPECT_EQ(QKEntityPopUpButton::entityOfItem(shipping->selectedItem()), collection);
    }
    // The stored values are checked on both accounts, since a display can look right while the
    // preference behind it was overwritten.
    EXPECT_EQ(preferences()->roundedSumRounding(), 1);
    EXPECT_EQ(preferences()->defaultShipping(), collection);
    EXPECT_EQ(otherPreferences->roundedSumRounding(), 2);
    EXPECT_EQ(otherPreferences->defaultShipping(), courier);

    // Without an account the pop-up must have no selected item, rather than keep the last
    // account's choice.
    automatization->setAccount(nullptr);
    EXPECT_EQ(shipping->selectedItem(), nullptr) << "no account: no shipping type of the last one";
    advanced->setAccount(nullptr);
    automatization->setAccount(m_account);
}

TEST(VariableSymbolFormat, AcceptsOnlyTokensAndDigitsThatFitASymbol)
{
    // A valid format is empty or made of whole tokens and literal digits, at most ten characters
    // long, with a part that counts. "9YYNNN" passes with its leading digit; "YYYNNN" fails
    // because three Y are neither a two-digit nor a four-digit year, "YYYYMNNN" because one M is
    // not a month, and lower case is not accepted.
    const struct
    {
        const char *format;
        bool valid;
    } cases[] = {
        {"", true}, {"YYYYNNNNN", true}, {"YYMMNNNN", true}, {"9YYNNN", true}, {"NNNNNNNNNN", true},
        {"YYYY", false}, // every document of the year would get one symbol
        {"YYYNNN", false}, {"YYYYMNNN", false}, {"YYYY-NNNN", false}, {"yyyynnnn", false},
        {"YYYYMMNNNNN", false}, // eleven digits: the year would be cut off
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            QKAutomatizationPreferencePaneViewController::isValidVariableSymbolFormat(QString::fromLatin1(c.format)),
            c.valid)
            << c.format;
}

// One run of the password dialogue: the password in force before it, what is answered, the
// messages expected, and the password in force afterwards.
struct PasswordCase
{
    const char *name;
    const char *existing; // "" for none
    // An absent value presses Cancel, whereas an empty string presses OK on an empty field. In the
    // new-password prompt the first changes nothing and the second removes the password.
    QList<std::optional<QString>> answers;
    // All messages but the last, in order. Their number shows where the dialogue stopped: a wrong
    // current password must end it after one prompt.
    QStringList prompts;
    QString result;
    const char *passwordAfter; // what unlocks the account afterwards; "" for no password
};

TEST_F(PreferencePanes, PasswordDialogueChecksTheOldPasswordAndStoresOnlyTheHash)
{
    const QString newPrompt = QStringLiteral("Enter your new password, or leave empty to remove password:");
    const QString currentPrompt = QStringLiteral("Enter your current password:");
    const QString repeatPrompt = QStringLiteral("Repeat password for confirmation:");
    const PasswordCase cases[] = {
        {"set on an unprotected account", "", {QStringLiteral("Tajne-1"), QStringLiteral("Tajne-1")},
            {newPrompt, repeatPrompt}, QStringLiteral("The password has been successfully changed."), "Tajne-1"},
        {"empty on an unprotected account", "", {QString()}, {newPrompt},
            QStringLiteral("This account will no longer require a password."), ""},
        {"current prompt cancelled", "stare", {std::nullopt}, {currentPrompt},
            QStringLiteral("Your password was not changed."), "stare"},
        {"wrong current password", "stare", {QStringLiteral("Stare")}, {currentPrompt},
            QStringLiteral("Password doesn't match."), "stare"},
        {"confirmation differs in case", "stare",
            {QStringLiteral("stare"), QStringLiteral("Nove"), QStringLiteral("nove")},
            {currentPrompt, newPrompt, repeatPrompt},
            QStringLiteral("The confirmation password did not match the previous password."), "stare"},
        {"new prompt cancelled", "stare", {QStringLiteral("stare"), std::nullopt}, {currentPrompt, newPrompt},
            QStringLiteral("Your password was not changed."), "stare"},
        {"removed", "stare", {QStringLiteral("stare"), QString()}, {currentPrompt, newPrompt},
            QStringLiteral("This account will no longer require a password."), ""},
    };
    // The pane is not shown, as the dialogue needs only its account. It still goes into m_panes so
    // that TearDown deletes it before the context.
    auto *pane = new QKGeneralPreferencePaneViewController;
    m_panes.emplace_back(pane);
    pane->setAccount(m_account);
    for (const PasswordCase &c : cases) {
        // Resets the account for each case, whatever the one before left behind; an empty text
        // takes the password away. The result is false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(m_account->setPassword(QString::fromUtf8(c.existing))) << c.name;
        // Made anew for each case and before changePassword(), so that its timer is running when
        // the first alert blocks.
        ScriptedAlerts alerts(c.answers);
        pane->changePassword();
        ASSERT_FALSE(alerts.messages.isEmpty()) << c.name;
        // Splits the outcome from the prompts. With a confirmation that differs, four messages are
        // noted: three prompts to compare with the list, then the result checked below.
        EXPECT_EQ(alerts.messages.mid(0, alerts.messages.size() - 1), c.prompts) << c.name;
        EXPECT_EQ(alerts.messages.constLast(), c.result) << c.name;
        const QString after = QString::fromUtf8(c.passwordAfter);
        EXPECT_EQ(m_account->requiresPassword(), !after.isEmpty()) << c.name;
        if (!after.isEmpty()) {
            // Proves that the stored hash really belongs to the expected password, and the next
            // check that the hash does not simply contain it in plain text.
            EXPECT_TRUE(m_account->checkPassword(after)) << c.name;
            EXPECT_FALSE(m_account->passwordHash().contains(after)) << c.name;
        }
    }
}

TEST_F(PreferencePanes, TheStoreHoldsThePasswordOnlyAsItsHash)
{
    QTemporaryDir folder(FimboTest::temporaryRoot() + QStringLiteral("/password-XXXXXX"));
    const QString store = folder.filePath(QStringLiteral("Account.sqlite"));
    ASSERT_FALSE(QKAccountStore::createStore(store, QString(), QStringLiteral("en")));
    {
        // The inner block ends the pane and the context before the file is read. The context is
        // declared before the pane and so outlives it.
        auto opened = QKAccountStore::openStore(store);
        ASSERT_TRUE(bool(opened));
        std::unique_ptr<QKManagedObjectContext> context = std::move(opened.value());
        QKGeneralPreferencePaneViewController pane;
        pane.setAccount(QKAccount::accountInManagedObjectContext(context.get()));
        ScriptedAlerts alerts({QStringLiteral("Zcela-Tajne-Heslo"), QStringLiteral("Zcela-Tajne-Heslo")});
        pane.changePassword();
        // Until this save the new hash exists only in the context, and the file would have nothing
        // to show.
        ASSERT_FALSE(context->save());
        pane.setAccount(nullptr);
    }
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("Zcela-Tajne-Heslo"));
    // Base64 can be turned back by anyone, so that form must not be in the file either.
    EXPECT_FALSE(bytes.contains(QString(QStringLiteral("Zcela-Tajne-Heslo")).toUtf8().toBase64()));
    // Guards the two checks above: they would also pass if nothing had been saved at all.
    EXPECT_TRUE(bytes.contains("pbkdf2-sha256$"));
}

TEST_F(PreferencePanes, ImagesAreStoredAsTheFileBytesAndBadFilesAreRefusedKeepingTheOldImage)
{
    QTemporaryDir folder(FimboTest::temporaryRoot() + QStringLiteral("/images-XXXXXX"));
    // A real picture, whose bytes serve as the reference for every later check.
    const QString png = folder.filePath(QStringLiteral("logo.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(png));
    // Named like a picture but holding text, so the refusal has to come from the content and not
    // from the file's extension.
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("just some text, not an image\n");
    textFile.close();
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pngFile.readAll();
    // A complete picture followed by as many zero bytes as the limit allows, so the file exceeds
    // the limit by exactly the length of the picture. The start is a valid PNG, which leaves the
    // size as the reason to refuse it.
    hugeFile.write(pngBytes);
    hugeFile.write(QByteArray(QKPrintingPreferencePaneViewController::MaximumImageFileSize, '\0'));
    hugeFile.close();

    auto *pane = showPane<QKPrintingPreferencePaneViewController>();
    QString chosen;
    // Takes the place of the file dialogue. It reads the variable by reference, so changing it
    // steers the next call; an empty path gives an empty URL, as when the user cancels.
    pane->setFileChooser([&](QWidget *) { return chosen.isEmpty() ? QUrl() : QUrl::fromLocalFile(chosen); });

    chosen = png;
    pane->selectLogoImage();
    // The stored data must equal the file byte for byte, which would not hold if the picture were
    // encoded again.
    EXPECT_EQ(preferences()->companyLogoImageData(), pngBytes);
    EXPECT_FALSE(pane->view()->findChild<QLabel *>(QStringLiteral("logoPreview"))->pixmap().isNull());

    chosen = text;
    pane->selectLogoImage();
    // The sheet does not block selectLogoImage(), so it is answered after the call has returned.
    // Only then is the old image checked.
    EXPECT_EQ(acknowledgeSheet(pane), QStringLiteral("This is not a valid image file."));
    EXPECT_EQ(preferences()->companyLogoImageData(), pngBytes);

    chosen = huge;
    pane->selectLogoImage();
    EXPECT_EQ(acknowledgeSheet(pane), QStringLiteral("The image file is larger than 2 MB."));
    EXPECT_EQ(preferences()->companyLogoImageData(), pngBytes);

    // Cancelling the choice shows no message and keeps the image.
    chosen.clear();
    pane->selectLogoImage();
    EXPECT_EQ(preferences()->companyLogoImageData(), pngBytes);

    // Clearing an image that was never set has to be harmless and leave the data null.
    pane->clearSignatureImage();
    EXPECT_TRUE(preferences()->signatureImageData().isNull());

    pane->clearLogoImage();
    EXPECT_TRUE(preferences()->companyLogoImageData().isEmpty());
}

// Chooses the item titled `title` from the pop-up's menu as a user does: a click opens it, a
// click on the item chooses.
void chooseFromPopUp(QKPopUpButton *popUp, const QString &title)
{
    QAction *target = nullptr;
    for (QAction *item : popUp->itemArray()) {
        if (item->text() == title)
            target = item;
    }
    // A fatal assertion in a helper leaves only the helper. The calling test goes on, and its own
    // checks then fail too.
    ASSERT_TRUE(target) << title.toStdString();
    QMenu *menu = popUp->popUpMenu();
    // Started before the pop-up is clicked, because the click may not return while the menu is
    // open. The timer then chooses the item from inside.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!menu->isVisible())
            return;
        // Stopped before the click, so that the item is chosen once and a slow closing menu gets
        // no second click.
        clicker.stop();
        // The item's rectangle is in the menu's own coordinates, which is what mouseClick()
        // expects for the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
    });
    clicker.start(10);
    QTest::mouseClick(popUp, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!menu->isVisible()); }, FimboTest::patience));
}

TEST_F(PreferencePanes, PaperSizeAndBuiltInStyleAreChosenInThePaneKeptByTheAccountAndPrintedWith)
{
    // Done before the pane or the account's print preferences are asked for a template. It applies
    // to the whole process, not just to this account.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    QTemporaryDir folder(FimboTest::temporaryRoot() + QStringLiteral("/paper-XXXXXX"));
    const QString store = folder.filePath(QStringLiteral("Account.sqlite"));
    ASSERT_FALSE(QKAccountStore::createStore(store, QString(), QStringLiteral("cs")));
    const auto shownTitles = [](const QKPopUpButton *popUp) {
        QStringList titles;
        for (const QAction *item : popUp->itemArray())
            titles << item->text();
        return titles;
    };
    // The first session chooses and saves; the second opens the same file and chooses nothing. The
    // checks after the if are the same for both, so in the second they prove that the choice was
    // kept.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session == 0 ? "choosing" : "reopened");
        auto opened = QKAccountStore::openStore(store);
        ASSERT_TRUE(bool(opened));
        std::unique_ptr<QKManagedObjectContext> context = std::move(opened.value());
        QKAccount *account = QKAccount::accountInManagedObjectContext(context.get());
        // Declared after the context, so it is destroyed before it in every session.
        QKPrintingPreferencePaneViewController pane;
        pane.setAccount(account);
        pane.view()->resize(680, 460);
        pane.view()->show();
        // The pop-ups are operated with real mouse clicks, which need the window on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.view()));
        auto *paper = pane.view()->findChild<QKPopUpButton *>(QStringLiteral("paperSizePopUp"));
        auto *style = pane.view()->findChild<QKPopUpButton *>(QStringLiteral("templateStylePopUp"));
        ASSERT_TRUE(paper && style);
        EXPECT_EQ(shownTitles(paper), (QStringList {QStringLiteral("A4"), QStringLiteral("US Letter")}));
        QStringList styles;
        // The pop-up must list every style in the order of the enumeration.
        for (QKBuiltInTemplateStyle each : QKBuiltInTemplateStyleAllValues())
            styles << QKBuiltInTemplateStyleLocalizedName(each);
        EXPECT_EQ(shownTitles(style), styles);
        QKPrintPreferences *printPreferences = account->printPreferences();
        if (session == 0) {
            // A new account starts with A4 and the classic style. Both choices below differ from
            // these, so an ignored choice cannot pass unnoticed.
            EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("A4"));
            EXPECT_EQ(
                style->selectedItem()->text(), QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Classic));
            chooseFromPopUp(paper, QStringLiteral("US Letter"));
            chooseFromPopUp(style, QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Modern));
            FimboTest::saveScreenshot(pane.view(), QStringLiteral("printing-preferences-pane.png"));
            // Saved before the invoice is made, so the file receives the choices but not the
            // invoice.
            ASSERT_FALSE(context->save());
        }
        EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("US Letter"));
        EXPECT_EQ(style->selectedItem()->text(), QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Modern));
        EXPECT_EQ(printPreferences->paperSizeType(), QKPaperSizeType::USLetter);
        EXPECT_EQ(printPreferences->builtInTemplateStyle(), QKBuiltInTemplateStyle::Modern);

        // What prints by default: the chosen style laid out on the chosen paper.
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("2026001"));
        account->invoices()->addSentInvoice(invoice);
        QKPrintTemplate *printTemplate = printPreferences->defaultTemplateOfType(QKPrintTemplateType::Invoice);
        // The default template must be the very object the preferences give for the chosen style,
        // not merely one that looks alike.
        EXPECT_EQ(printTemplate,
            printPreferences->builtInTemplateOfType(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Modern));
        QKPrintSetup setup(invoice);
        setup.setPrintTemplate(printTemplate);
        const QKPrintDocument document(setup, printTemplate);
        EXPECT_EQ(document.pageLayout().pageSize().id(), QPageSize::Letter);
        // In points, 72 to the inch: US Letter is 8.5 by 11 inches, so 8.5 × 72 = 612 and 11 × 72
        // = 792.
        EXPECT_EQ(document.pageSize(), QSizeF(612, 792));
        // Drops the invoice made after the save. The paper and style are already in the file and
        // stay there for the second session.
        context->rollback();

        pane.setAccount(nullptr);
        EXPECT_TRUE(paper->itemArray().isEmpty()) << "no account: nothing to choose";
        EXPECT_TRUE(style->itemArray().isEmpty());
    }
}

TEST_F(PreferencePanes, SubtypesAreAddedUnderFreeNamesAndTheDefaultStays)
{
    auto *pane = showPane<QKSubtypesPreferencePaneViewController>();
    QKArrayController *types = pane->incomeTypesArrayController();
    QKArrayController *subtypes = pane->incomeSubtypesArrayController();
    types->clearSelection();
    // Counted over all income types, since a subtype added without a selection could have ended up
    // under any of them.
    const int subtypeCount = [&] {
        int count = 0;
        for (QKIncomeType *type : preferences()->incomeTypes())
            count += int(type->subtypes().size());
        return count;
    }();
    // An empty selection has to be allowed before it is cleared, so that the call below really
    // runs with no type selected.
    types->setAvoidsEmptySelection(false);
    types->clearSelection();
    pane->addIncomeSubtype();
    int after = 0;
    for (QKIncomeType *type : preferences()->incomeTypes())
        after += int(type->subtypes().size());
    EXPECT_EQ(after, subtypeCount) << "no type selected: nothing added";

    ASSERT_TRUE(types->setSelectionIndex(0));
    auto *type = qobject_cast<QKIncomeType *>(types->selectedObjects().constFirst());
    // Three additions in a row give "My Subtype", "My Subtype 1" and "My Subtype 2": the plain
    // name first, then the first free number.
    pane->addIncomeSubtype();
    pane->addIncomeSubtype();
    pane->addIncomeSubtype();
    QStringList names;
    for (QKCashflowSubtype *subtype : type->subtypes())
        names << subtype->name();
    EXPECT_TRUE(names.contains(QStringLiteral("My Subtype")));
    EXPECT_TRUE(names.contains(QStringLiteral("My Subtype 1")));
    EXPECT_TRUE(names.contains(QStringLiteral("My Subtype 2")));
    // The list on screen has to follow the type's own subtypes without being reloaded.
    EXPECT_EQ(subtypes->arrangedObjects().size(), type->subtypes().size());

    // Renamed in place, the plain name is free again.
    QKCashflowSubtype *plain = type->subtypeNamed(QStringLiteral("My Subtype"));
    QKArrayControllerModel *model = pane->incomeSubtypesEditor()->model();
    // Column 0 holds the name. The row is looked up from the object for each edit, so the test
    // does not depend on how the list is ordered.
    ASSERT_TRUE(model->setData(model->index(model->rowOfObject(plain), 0), QStringLiteral("Konzultace")));
    EXPECT_EQ(plain->name(), QStringLiteral("Konzultace"));
    EXPECT_FALSE(model->setData(model->index(model->rowOfObject(plain), 0), QStringLiteral("My Subtype 1")))
        << "a taken name";
    // isHidden() tells whether the label itself was hidden, whatever the state of its window.
    EXPECT_FALSE(pane->incomeSubtypesEditor()->messageLabel()->isHidden());
    // With the plain name given up by the rename, the next addition takes it again instead of
    // going on to the number 3.
    pane->addIncomeSubtype();
    EXPECT_NE(type->subtypeNamed(QStringLiteral("My Subtype")), nullptr);

    // A subtype an invoice uses goes, and the invoice loses it; the default stays.
    auto *invoice = new QKSentInvoice(m_account);
    invoice->setSubtype(plain);
    // Selected explicitly, because removal works on the selection and the additions above may have
    // moved it.
    subtypes->setSelectedObjects({plain});
    pane->removeIncomeSubtype();
    EXPECT_EQ(type->subtypeNamed(QStringLiteral("Konzultace")), nullptr);
    EXPECT_EQ(invoice->subtype(), nullptr);

    QKCashflowSubtype *defaultSubtype = type->defaultSubtype();
    subtypes->setSelectedObjects({defaultSubtype});
    pane->removeIncomeSubtype();
    // The default subtype is refused with a sheet, whereas a taken name is reported in the
    // editor's own message label.
    EXPECT_EQ(acknowledgeSheet(pane), QStringLiteral("Cannot remove the default subtype."));
    EXPECT_TRUE(type->subtypes().contains(defaultSubtype));
    // Column 1 is the default mark, edited through the check state role.
    EXPECT_FALSE(model->setData(model->index(model->rowOfObject(defaultSubtype), 1), Qt::Unchecked, Qt::CheckStateRole))
        << "unmarking the default would leave the type without one";
    EXPECT_TRUE(defaultSubtype->isDefault());
}

TEST_F(PreferencePanes, DocumentTypesAreEditedInPlaceAndARemovedOneLeavesItsDocuments)
{
    auto *pane = showPane<QKDocumentTypesPreferencePaneViewController>();
    int notifications = 0;
    // Serves only as the key under which the observer is registered and later removed.
    QObject receiver;
    QKNotificationCenter::defaultCenter().addObserver(
        &receiver, QKDocumentTypesDidChange, [&](const QKNotification &) { ++notifications; });
    const qsizetype before = preferences()->documentTypes().size();
    pane->addDocumentType();
    ASSERT_EQ(preferences()->documentTypes().size(), before + 1);
    QKDocumentType *added = preferences()->documentTypes().constLast();
    // The new type becomes the selection, so the user can edit it at once.
    EXPECT_EQ(pane->documentTypesArrayController()->selectedObjects(), QList<QObject *>({added}));
    QKArrayControllerModel *model = pane->listEditor()->model();
    const int row = model->rowOfObject(added);
    // Column 0 is the abbreviation and column 1 the name.
    EXPECT_TRUE(model->setData(model->index(row, 0), QStringLiteral("OD")));
    EXPECT_TRUE(model->setData(model->index(row, 1), QStringLiteral("Ostatní doklad")));
    EXPECT_EQ(added->abbreviation(), QStringLiteral("OD"));
    EXPECT_EQ(added->name(), QStringLiteral("Ostatní doklad"));
    EXPECT_FALSE(model->setData(model->index(row, 0), QStringLiteral("FV"))) << "taken";
    // A lone space counts as empty. After both refusals the abbreviation must still be the last
    // one accepted.
    EXPECT_FALSE(model->setData(model->index(row, 0), QStringLiteral(" "))) << "empty";
    EXPECT_EQ(added->abbreviation(), QStringLiteral("OD"));

    auto *document = new QKCashierDocument(m_account);
    document->setDocumentType(added);
    pane->documentTypesArrayController()->setSelectedObjects({added});
    pane->removeDocumentType();
    EXPECT_EQ(preferences()->documentTypes().size(), before);
    // Only the link is cleared; the document itself is still there to be asked.
    EXPECT_EQ(document->documentType(), nullptr);

    // The cash register files under "PP": that type keeps its abbreviation and stays.
    QKDocumentType *receipts = preferences()->documentTypeWithAbbreviation(QStringLiteral("PP"));
    ASSERT_NE(receipts, nullptr);
    EXPECT_FALSE(model->setData(model->index(model->rowOfObject(receipts), 0), QStringLiteral("PX")));
    pane->documentTypesArrayController()->setSelectedObjects({receipts});
    // The call returns without a sheet: the refusal is given in the list's message label.
    pane->removeDocumentType();
    EXPECT_EQ(preferences()->documentTypeWithAbbreviation(QStringLiteral("PP")), receipts);
    EXPECT_FALSE(pane->listEditor()->messageLabel()->isHidden());

    // Lets notifications that wait for the event loop arrive before they are counted. The count is
    // a lower bound, as the edits in between may be announced as well.
    QApplication::processEvents();
    EXPECT_GE(notifications, 2) << "added and removed";
    // The observer captures local variables by reference, so it must be gone before they are.
    QKNotificationCenter::defaultCenter().removeObserver(&receiver);
}

TEST_F(PreferencePanes, TaxRatesOutsideZeroToHundredOrRepeatedForADayAreRefused)
{
    auto *pane = showPane<QKTaxTablePreferencePaneViewController>();
    const qsizetype before = preferences()->taxDefinitions().size();
    pane->addTaxDefinition();
    ASSERT_EQ(preferences()->taxDefinitions().size(), before + 1);
    QKTaxDefinition *added = preferences()->taxDefinitions().constLast();
    QKArrayControllerModel *model = pane->listEditor()->model();
    const int row = model->rowOfObject(added);
    ASSERT_GE(row, 0);
    // The columns used here are 1 for the rate, 2 for the first day of validity and 3 for the
    // last.
    EXPECT_TRUE(model->setData(model->index(row, 2), QDate(2030, 1, 1)));
    // The cell gives the whole year, in the locale's order.
    EXPECT_EQ(model->data(model->index(row, 2), Qt::DisplayRole).toString(),
        QLocale().toString(QDate(2030, 1, 1), QKDateFormat::shortDateFormat()));
    EXPECT_TRUE(model->data(model->index(row, 2), Qt::DisplayRole).toString().contains(QStringLiteral("2030")));
    // Its editor shows the whole year too and takes a date typed in one go, Tab ending the edit.
    QTableView *table = pane->listEditor()->tableView();
    // Opens the cell's editor as a child of the table's viewport, which is where it is looked up
    // next.
    table->edit(model->index(row, 2));
    auto *dateEditor = table->viewport()->findChild<QKDateField *>();
    ASSERT_TRUE(dateEditor);
    EXPECT_TRUE(dateEditor->text().contains(QStringLiteral("2030"))) << dateEditor->text().toStdString();
    FimboTest::saveScreenshot(pane->view(), QStringLiteral("QKTaxTablePreferencePane-editing.png"));
    dateEditor->selectAll();
    // Typed over the selected text with the day first, so it has to be read as 24 January 2031.
    FimboTest::typeText(dateEditor, QStringLiteral("24.1.2031"));
    QTest::keyClick(dateEditor, Qt::Key_Tab);
    EXPECT_EQ(added->validFrom(), QDate(2031, 1, 24));
    // Back to the first day of 2030, which the checks for a repeated rate and for the end date
    // below rely on.
    EXPECT_TRUE(model->setData(model->index(row, 2), QDate(2030, 1, 1)));
    for (const char *text : {"150", "-5", "abc"}) {
        EXPECT_FALSE(model->setData(model->index(row, 1), QString::fromLatin1(text))) << text;
        // A new definition has no rate yet, held as NaN. Each refused text must leave it that way
        // rather than turn it into zero.
        EXPECT_TRUE(added->percentage().isNaN()) << text;
    }
    EXPECT_FALSE(pane->listEditor()->messageLabel()->isHidden());

    // The basic rate is in force from 2030 already: the same rate there is a duplicate.
    QKTaxDefinition *basic = nullptr;
    for (QKTaxDefinition *definition : preferences()->taxDefinitions()) {
        // The rate alone is not enough: the definition must also be in force on the added one's
        // first day, or the two would not clash.
        if (definition->percentage() == QKDecimal(21) && definition->isInForce(QDate(2030, 1, 1)))
            basic = definition;
    }
    ASSERT_NE(basic, nullptr);
    // The same rate on the same day is refused, while 23 is accepted and takes the earlier message
    // away.
    EXPECT_FALSE(model->setData(model->index(row, 1), QStringLiteral("21")));
    EXPECT_TRUE(model->setData(model->index(row, 1), QStringLiteral("23")));
    EXPECT_EQ(added->percentage(), QKDecimal(23));
    EXPECT_TRUE(pane->listEditor()->messageLabel()->isHidden());
    // ... and a rate that ends before it begins.
    EXPECT_FALSE(model->setData(model->index(row, 3), QDate(2029, 12, 31)));

    pane->taxDefinitionsArrayController()->setSelectedObjects({added});
    pane->removeTaxDefinition();
    EXPECT_EQ(preferences()->taxDefinitions().size(), before);
}

TEST_F(PreferencePanes, CustomFieldsStartWithTheirTextsAndARemovedOneLeavesItsValues)
{
    auto *pane = showPane<QKCustomFieldsPreferencePaneViewController>();
    int notifications = 0;
    QObject receiver;
    QKNotificationCenter::defaultCenter().addObserver(
        &receiver, QKCustomFieldsDidChange, [&](const QKNotification &) { ++notifications; });
    // Removal works on the selection, so it is emptied first to reach the case where there is
    // nothing to remove.
    pane->customFieldsArrayController()->clearSelection();
    pane->removeCustomField();
    EXPECT_TRUE(preferences()->customFields().isEmpty()) << "nothing selected: a beep";

    pane->addCustomField();
    ASSERT_EQ(preferences()->customFields().size(), 1);
    QKCustomField *field = preferences()->customFields().constFirst();
    EXPECT_EQ(field->fieldName(), QStringLiteral("My Field"));
    EXPECT_EQ(field->defaultValue(), QStringLiteral("Default Value"));
    QKArrayControllerModel *model = pane->listEditor()->model();
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("My Field"));
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Objednávka")));
    // An empty name is refused and the field keeps the one accepted just before.
    EXPECT_FALSE(model->setData(model->index(0, 0), QString()));
    EXPECT_EQ(field->fieldName(), QStringLiteral("Objednávka"));

    auto *value = new QKCustomFieldValue(m_account);
    value->setField(field);
    pane->customFieldsArrayController()->setSelectedObjects({field});
    pane->removeCustomField();
    EXPECT_TRUE(preferences()->customFields().isEmpty());
    // The value outlives its field and merely loses the link to it.
    EXPECT_EQ(value->field(), nullptr);
    QApplication::processEvents();
    // At least one for each accepted change. The refused empty name is not counted on, and waiting
    // notifications have been delivered by the line before.
    EXPECT_GE(notifications, 3) << "added, renamed, removed";
    QKNotificationCenter::defaultCenter().removeObserver(&receiver);
}

} // namespace
