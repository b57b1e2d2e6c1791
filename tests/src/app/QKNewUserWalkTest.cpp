/*
 * Drives the account window under a Czech interface, mostly by clicks and typed keys, from a new
 * account to an invoice saved as PDF, and checks the model as it goes. The fixture sets the
 * language, opens modules by their Czech names and collects the texts on screen. One long test
 * walks through the stages in order, and later stages need what earlier ones left: the invoice
 * takes the bank account and the contact, and the PDF is made from the invoice read back after
 * reopening. Texts gathered on the way are compared with a list of English ones.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/controllers/QKPrintSetupWindowController.h"
#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPreferencesWindowController.h"
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/bank/QKBankStatementsModule.h"
#include "ui/modules/contacts/QKAddressBookModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include "KeyTyping.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>

namespace {

// A new user's first afternoon with the program, in Czech: the company, its bank account, a
// customer and an invoice with two VAT rates, saved, reopened and printed.
class NewUserWalk : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // As the program starts: the built-in templates, and the interface in Czech.
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        // The language is stored before the translator is installed, because the install call is
        // given no language of its own.
        QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
        ASSERT_TRUE(QKLocalizationCenter::shared().installTranslator());
        // Qt keeps the default locale apart from its translators. Code that makes a QLocale
        // without naming a language gets this one, so it decides how such code writes numbers and
        // dates.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }

    void TearDown() override
    {
        // The preferences window is closed while the account it shows is still there, before the
        // base fixture tears down.
        if (QKPreferencesWindowController *open = QKPreferencesWindowController::openController())
            open->close();
        ShellTest::TearDown();
        // The stored language and the default locale belong to the whole process, not to the
        // fixture. Left as they are, they would carry over into tests that run later in the same
        // program.
        QKPreferences::shared().removeValue(QKLocalizationCenter::preferenceKey());
        QLocale::setDefault(savedLocale);
    }

    // Opens a module as a user does, by clicking the row of the list whose text is `name`, then
    // waits until the current module is of type Module. The name is the translated one, so a
    // missing translation means no row is clicked. Returns null when another kind of module is
    // still current after the wait, and callers have to check for that.
    template <typename Module> Module *showModule(QKAccountDocument *document, const QString &name)
    {
        QListView *list = document->windowController()->moduleTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() != name)
                continue;
            // Mouse events of an item view go to its viewport, and visualRect is given in viewport
            // coordinates, so the centre of the row can be used as it is.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            break;
        }
        // A failed wait is only recorded here: the ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<Module *>(document->currentModule()) != nullptr; }, FimboTest::patience))
            << name.toStdString();
        return qobject_cast<Module *>(document->currentModule());
    }

    // Every text a user can read in `root`'s visible widgets, one a line, saved beside the
    // screenshot of the same name.
    static QStringList visibleTexts(QWidget *root, const QString &name)
    {
        QStringList texts;
        // Blank texts are dropped, and simplified() turns line breaks inside a text into spaces,
        // so each entry stays on one line of the saved file.
        const auto add = [&](const QString &text) {
            if (!text.trimmed().isEmpty())
                texts << text.simplified();
        };
        // findChildren leaves out the widget it is called on, so `root` is put in front by hand
        // for its own tooltip and text to count.
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *widget : widgets) {
            // isVisibleTo asks whether the widget would show if `root` did, so the pages hidden
            // behind the current one are left out.
            if (!widget->isVisibleTo(root) && widget != root)
                continue;
            // Captions are read by kind of widget. What was typed into a field and what stands in
            // table cells is not collected, since that is the user's data and not the interface's
            // wording; a line edit gives only its placeholder.
            if (auto *label = qobject_cast<QLabel *>(widget))
                add(label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                add(button->text());
            else if (auto *group = qobject_cast<QGroupBox *>(widget))
                add(group->title());
            else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
                // A header's captions come from its model, one for each section, so a header
                // without a model has none to give.
                if (header->model() && header->isVisible()) {
                    for (int section = 0; section < header->count(); ++section)
                        add(header->model()->headerData(section, header->orientation()).toString());
                }
            }
            add(widget->toolTip());
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                add(line->placeholderText());
        }
        FimboTest::saveScreenshot(root, QStringLiteral("walk-%1.png").arg(name));
        QFile file(FimboTest::screenshotDirectory() + QStringLiteral("/walk-%1.txt").arg(name));
        // The text file is only an aid to whoever reads the results. If it cannot be opened the
        // test goes on, because the checks use the returned list.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            QTextStream(&file) << texts.join(u'\n') << '\n';
        return texts;
    }

    // Texts of the English source that the Czech interface shows as they are.
    static QStringList untranslated(const QStringList &texts, const QStringList &english)
    {
        // Only whole texts count, with the same case: "VAT" in the list finds a label reading
        // "VAT" but not one reading "VAT 21 %". A text shown twice is reported twice.
        QStringList found;
        for (const QString &text : texts) {
            if (english.contains(text))
                found << text;
        }
        return found;
    }

    // Runs a program to its end and returns what it wrote to standard output, read as UTF-8. A
    // null string means failure: the program did not start, took longer than 60 seconds or ended
    // with a nonzero exit code.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput()) + QStringLiteral("");
    }

    // Default construction copies the locale in force when the fixture is made. That is before
    // SetUp switches to Czech, so TearDown has the right one to put back.
    QLocale savedLocale;
};

TEST_F(NewUserWalk, ACzechUserSetsUpTheCompanyInvoicesACustomerAndPrintsIt)
{
    createAccount(QStringLiteral("Moje firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Moje firma"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    window->resize(1280, 800);
    QKAccount *account = document->account();

    // The company in the preferences.
    document->preferences();
    QKPreferencesWindowController *preferences = document->preferencesWindowController();
    ASSERT_NE(preferences, nullptr);
    QKAccountBoundPreferencePaneViewController *general = nullptr;
    // Looking the pane up by its Czech name also tests the translation: with the name left in
    // English nothing matches and `general` stays null.
    for (QKPreferencePaneViewController *pane : preferences->allPanes()) {
        if (pane->paneName() == QStringLiteral("Obecné"))
            general = qobject_cast<QKAccountBoundPreferencePaneViewController *>(pane);
    }
    ASSERT_NE(general, nullptr) << "the General pane is named in Czech";
    QTest::mouseClick(preferences->buttonForPane(general), Qt::LeftButton);
    QWidget *pane = general->view();
    // Typing goes to the cursor, so a line edit has its old text selected first and the new text
    // replaces it. A plain text edit is not cleared, which suits the address fields because they
    // start empty here.
    const auto typeInto = [](QWidget *field, const QString &text) {
        field->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->selectAll();
        FimboTest::typeText(field, text);
    };
    typeInto(pane->findChild<QLineEdit *>(QStringLiteral("nameField")), QStringLiteral("Jiří Šťastný"));
    typeInto(pane->findChild<QLineEdit *>(QStringLiteral("companyNameField")), QStringLiteral("Šťastný a syn s.r.o."));
    typeInto(pane->findChild<QLineEdit *>(QStringLiteral("icoField")), QStringLiteral("27074358"));
    typeInto(pane->findChild<QLineEdit *>(QStringLiteral("dicField")), QStringLiteral("CZ27074358"));
    auto *address = pane->findChild<QPlainTextEdit *>(QStringLiteral("addressField"));
    typeInto(address, QStringLiteral("Vinohradská 12"));
    // Return starts a new line in a plain text edit. The address is therefore expected as one
    // string with a line break between street and town.
    QTest::keyClick(address, Qt::Key_Return);
    FimboTest::typeText(address, QStringLiteral("120 00 Praha 2"));
    auto *paysVAT = pane->findChild<QCheckBox *>(QStringLiteral("paysVATCheckBox"));
    // A click toggles the box, so it is made only when the box is not checked yet.
    if (!paysVAT->isChecked())
        QTest::mouseClick(paysVAT, Qt::LeftButton);
    // The texts have to be read while the window is open. The account is checked after it has
    // closed, when everything typed must have reached the model.
    const QStringList preferenceTexts = visibleTexts(preferences->window(), QStringLiteral("1-preferences"));
    preferences->close();
    EXPECT_EQ(account->preferences()->companyName(), QStringLiteral("Šťastný a syn s.r.o."));
    EXPECT_EQ(account->preferences()->ico(), QStringLiteral("27074358"));
    EXPECT_EQ(account->preferences()->dic(), QStringLiteral("CZ27074358"));
    EXPECT_EQ(account->preferences()->address(), QStringLiteral("Vinohradská 12\n120 00 Praha 2"));
    EXPECT_TRUE(account->preferences()->paysVAT());

    // The bank account, in the bank statements' editor.
    auto *bank = showModule<QKBankStatementsModule>(document, QStringLiteral("Bankovní výpisy"));
    ASSERT_NE(bank, nullptr);
    QTest::mouseClick(bank->bankAccountsEditorButton(), Qt::LeftButton);
    QKPopover *editor = bank->bankAccountsEditorButton()->popover();
    // The popover may take a while to appear, and its fields are used only once it is shown. The
    // null test comes first because the lambda dereferences the pointer.
    ASSERT_TRUE(editor && QTest::qWaitFor([&] { return editor->isShown(); }, FimboTest::patience));
    QWidget *editorView = editor->contentViewController()->view();
    QTest::mouseClick(editorView->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    typeInto(editorView->findChild<QLineEdit *>(QStringLiteral("nameField")), QStringLiteral("Běžný účet"));
    typeInto(editorView->findChild<QLineEdit *>(QStringLiteral("accountNumberField")), QStringLiteral("2000145399"));
    typeInto(editorView->findChild<QLineEdit *>(QStringLiteral("bankIDField")), QStringLiteral("0800"));
    const QStringList bankTexts = visibleTexts(editorView, QStringLiteral("2-bank-account"));
    editor->close();
    // The size is asserted, not just expected, because first() must not be called on an empty
    // list.
    ASSERT_EQ(account->bank()->bankAccounts().size(), 1);
    const QKBankAccount *bankAccount = account->bank()->bankAccounts().first();
    EXPECT_EQ(bankAccount->name(), QStringLiteral("Běžný účet"));
    EXPECT_EQ(bankAccount->accountNumber(), QStringLiteral("2000145399"));
    EXPECT_EQ(bankAccount->bankID(), QStringLiteral("0800"));

    // The customer in the address book.
    auto *contacts = showModule<QKAddressBookModule>(document, QStringLiteral("Kontakty"));
    ASSERT_NE(contacts, nullptr);
    QTest::mouseClick(contacts->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    // The fields below edit the selected contact, so typing has to wait until the new one is
    // selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contacts->selectedEntity() != nullptr; }, FimboTest::patience));
    EXPECT_EQ(contacts->selectedEntity()->name(), QStringLiteral("Bez názvu")) << "a new contact is named in Czech";
    QWidget *contactView = contacts->view();
    typeInto(contacts->nameField(), QStringLiteral("Účetní kancelář Růžičková s.r.o."));
    typeInto(contactView->findChild<QLineEdit *>(QStringLiteral("icoField")), QStringLiteral("12345679"));
    typeInto(contactView->findChild<QLineEdit *>(QStringLiteral("dicField")), QStringLiteral("CZ12345679"));
    auto *contactAddress = contactView->findChild<QPlainTextEdit *>(QStringLiteral("addressField"));
    typeInto(contactAddress, QStringLiteral("Dlouhá 5"));
    QTest::keyClick(contactAddress, Qt::Key_Return);
    FimboTest::typeText(contactAddress, QStringLiteral("602 00 Brno"));
    const QStringList contactTexts = visibleTexts(window, QStringLiteral("3-contact"));
    // Commits what is still being edited before the model is read; the address was typed last and
    // nothing after it has left the field.
    ASSERT_TRUE(contacts->commitEditing());
    ASSERT_EQ(account->addressBook()->contacts().size(), 1);
    QKContact *customer = account->addressBook()->contacts().first();
    EXPECT_EQ(customer->name(), QStringLiteral("Účetní kancelář Růžičková s.r.o."));
    EXPECT_EQ(customer->address(), QStringLiteral("Dlouhá 5\n602 00 Brno"));

    // The invoice, with a line at each of two rates.
    auto *sent = showModule<QKSentInvoicesModule>(document, QStringLiteral("Vydané faktury"));
    ASSERT_NE(sent, nullptr);
    QTest::mouseClick(sent->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    const QStringList sheetTexts = visibleTexts(sheet, QStringLiteral("4-numbering"));
    // The number is typed over whatever the sheet proposes. It is looked for again in the printed
    // text at the end.
    sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("2026001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent->selectedInvoice() != nullptr; }, FimboTest::patience));
    auto *invoice = qobject_cast<QKSentInvoice *>(sent->selectedInvoice());
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->bankAccount(), bankAccount) << "a new invoice is paid to the only bank account";
    typeInto(sent->textField(), QStringLiteral("Vedení účetnictví za leden"));
    // The choice of a contact is handed straight to the module's handler, with no menu opened. The
    // item carries the contact as a QObject pointer in its variant and lives on the stack, so it
    // is good only until the test returns.
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(customer), customer->name(), customer->name());
    sent->contactSelectorButton(nullptr, &chosen);
    ASSERT_TRUE(sent->commitEditing());
    // The amounts give round sums. One times 4000 at 21 % is 840 of VAT, and two times 250 at 12 %
    // is 60, so the invoice comes to 4500 without VAT, 900 of VAT and 5400 in all.
    const struct
    {
        const char *text;
        const char *count;
        const char *price;
        int rate;
    } lines[] = {
        {"Vedení účetnictví", "1", "4000", 21},
        {"Příručka pro podnikatele", "2", "250", 12},
    };
    for (const auto &line : lines) {
        // Creating an item also selects it, which is how the loop gets hold of it. Editing is
        // committed before the values are set on the model, so that no open editor is left holding
        // older ones.
        sent->createInvoiceItem();
        QKInvoiceItem *item = sent->selectedInvoiceItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(sent->commitEditing());
        item->setText(QString::fromUtf8(line.text));
        item->setUnitCount(QKDecimal::fromString(QString::fromLatin1(line.count)));
        item->setUnitPrice(QKDecimal::fromString(QString::fromLatin1(line.price)));
        item->setVATPercentage(QKDecimal(line.rate));
    }
    ASSERT_TRUE(FimboTest::runQueuedWork());
    const QStringList invoiceTexts = visibleTexts(window, QStringLiteral("5-invoice"));
    QKError saved = document->save();
    ASSERT_FALSE(saved) << saved.debugDescription().toStdString();
    // Kept as a string of its own, because the invoice object goes with the document when the
    // window closes and the symbol is still needed for the PDF.
    const QString variableSymbol = invoice->variableSymbol();
    EXPECT_FALSE(variableSymbol.isEmpty());
    EXPECT_EQ(invoice->VATExclusive(), QKDecimal(4500));
    EXPECT_EQ(invoice->VAT(), QKDecimal(900));
    EXPECT_EQ(invoice->VATInclusive(), QKDecimal(5400));

    // No English text met on the way.
    const QStringList english {QStringLiteral("Name:"), QStringLiteral("Company"), QStringLiteral("Add"),
        QStringLiteral("Remove"), QStringLiteral("Cancel"), QStringLiteral("Done"), QStringLiteral("OK"),
        QStringLiteral("Default"), QStringLiteral("Address:"), QStringLiteral("Name"), QStringLiteral("Count"),
        QStringLiteral("Price"), QStringLiteral("VAT"), QStringLiteral("Total"), QStringLiteral("Untitled"),
        QStringLiteral("Choose..."), QStringLiteral("Account number:"), QStringLiteral("Bank code:"),
        QStringLiteral("Company ID:"), QStringLiteral("VAT ID:"), QStringLiteral("Contact"), QStringLiteral("Number"),
        QStringLiteral("Date"), QStringLiteral("Print"), QStringLiteral("Duplicate"), QStringLiteral("Search"),
        QStringLiteral("Unit"), QStringLiteral("Paid"), QStringLiteral("Make Default"), QStringLiteral("Bank Code:"),
        QStringLiteral("Account Number:")};
    // The list holds pointers so that the five lists are not copied. A failure prints all the
    // texts of its stage, which tells where the English one was met.
    for (const QStringList *texts : {&preferenceTexts, &bankTexts, &contactTexts, &sheetTexts, &invoiceTexts})
        EXPECT_EQ(untranslated(*texts, english), QStringList()) << texts->join(u'|').toStdString();

    // Closed and opened again, all of it is there.
    QPointer<QKAccountDocument> watched(document);
    // Closing deletes the document, though not at once, and the null QPointer tells when. From
    // then on the old account, invoice, bank account, contact and module pointers must not be
    // used, so each one needed below is fetched again.
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    document = openAccount(QStringLiteral("Moje firma"));
    ASSERT_NE(document, nullptr);
    window = document->window();
    window->resize(1280, 800);
    account = document->account();
    EXPECT_EQ(account->preferences()->ico(), QStringLiteral("27074358"));
    ASSERT_EQ(account->bank()->bankAccounts().size(), 1);
    ASSERT_EQ(account->invoices()->sentInvoices().size(), 1);
    invoice = account->invoices()->sentInvoices().first();
    ASSERT_NE(invoice->contact(), nullptr);
    EXPECT_EQ(invoice->contact()->ico(), QStringLiteral("12345679"));
    // Compared with the bank account of the reopened document, since `bankAccount` still points
    // into the closed one.
    EXPECT_EQ(invoice->bankAccount(), account->bank()->bankAccounts().first());
    EXPECT_EQ(invoice->items().size(), 2);
    EXPECT_EQ(invoice->VATInclusive(), QKDecimal(5400));

    // Printed to a PDF through the print sheet.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // No module is chosen after reopening, so this also requires the document to come back showing
    // the sent invoices.
    sent = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    ASSERT_NE(sent, nullptr);
    // print() is not told which invoice to print, so the selection is made first.
    ASSERT_TRUE(sent->selectItem(invoice));
    sent->print(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent->printSetupWindowController() != nullptr; }, FimboTest::patience));
    QKPrintSetupWindowController *setup = sent->printSetupWindowController();
    ASSERT_NE(waitForSheet(window), nullptr);
    const QStringList printTexts = visibleTexts(setup->window(), QStringLiteral("6-print-sheet"));
    EXPECT_EQ(untranslated(printTexts, english), QStringList()) << printTexts.join(u'|').toStdString();
    const QString pdf = folder() + QStringLiteral("/faktura.pdf");
    {
        // The driver must be in place before the click, because the click opens a modal file
        // dialog and only the callback gets to answer it. An ASSERT in the callback leaves the
        // callback alone, so the file's existence is checked separately afterwards.
        ModalDriver driver([&](QWidget *modal) {
            auto *panel = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(panel, nullptr);
            FimboTest::chooseFile(panel, pdf);
        });
        setup->window()->findChild<QPushButton *>(QStringLiteral("saveAsPDFButton"))->click();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // QFile::copy does not overwrite, so a PDF left by an earlier run has to be removed first.
    QFile::remove(FimboTest::screenshotDirectory() + QStringLiteral("/walk-7-invoice.pdf"));
    QFile::copy(pdf, FimboTest::screenshotDirectory() + QStringLiteral("/walk-7-invoice.pdf"));
    // The final "-" sends the text to standard output, where run() picks it up, and -layout keeps
    // the columns of the page side by side.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString prefix = FimboTest::screenshotDirectory() + QStringLiteral("/walk-7-invoice");
    // pdftoppm writes its pictures to files named after `prefix`, so there is no output to compare
    // and only success is checked.
    EXPECT_FALSE(run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), pdf, prefix})
                     .isNull());
    // Column padding, line breaks and no-break spaces all become single spaces. A total printed
    // with a no-break space between the thousands is thus still found as "5 400".
    const QString flat = text.simplified();
    for (const QString &expected : {QStringLiteral("2026001"), QStringLiteral("Šťastný a syn s.r.o."),
             QStringLiteral("IČ: 27074358"), QStringLiteral("DIČ: CZ27074358"), QStringLiteral("Vinohradská 12"),
             QStringLiteral("Účetní kancelář Růžičková s.r.o."), QStringLiteral("IČ: 12345679"),
             QStringLiteral("DIČ: CZ12345679"), QStringLiteral("602 00 Brno"), QStringLiteral("2000145399/0800"),
             variableSymbol, QStringLiteral("Vedení účetnictví"), QStringLiteral("Příručka pro podnikatele"),
             QStringLiteral("21"), QStringLiteral("12"), QStringLiteral("5 400")})
        EXPECT_TRUE(flat.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

} // namespace
