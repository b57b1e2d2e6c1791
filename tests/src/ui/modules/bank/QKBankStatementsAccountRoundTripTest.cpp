/*
 * Takes a bank statement through the running application: an account with two unpaid invoices gets
 * a bank account, a GPC file is imported, its payments settle the invoices, the remaining
 * movements are booked as expenses, and the account is saved, closed and opened again. The steps
 * build on one another. The bank account must be selected before the import, the payments have to
 * leave the import list before the rest is selected and added, and the first document has to be
 * gone before the account is reopened. The last checks compare the reopened account with the
 * numbers and dates in the file.
 */
#include "FimboTest.h"
#include "ShellTestSupport.h"

#include "ModalDriver.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKBankStatementFileImportWindowController.h"
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"
#include "ui/modules/bank/QKBankStatementsModule.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// A GPC statement no. 5 of 15 January 2025: two payments of invoices (one symbol with leading
// zeros), a fee and a card payment.
QByteArray statementFile()
{
    // Amounts are in hundredths and agree with the movements below: 1000.00 at the start, 1500.00
    // + 198.00 = 1698.00 in, 250.00 + 99.00 = 349.00 out, and so 2349.00 at the end. The record
    // closes with statement number 005 and the date 150125.
    const QByteArray header = "0740000002600113745Novak Jan           31122400000000100000+00000000234900+"
                              "00000000034900+00000000169800+005150125              ";
    // Builds one movement from fields of fixed width, so an argument of another length would shift
    // all that follows it. Code '2' marks the incoming payments here and '1' the expenses. The
    // text is padded to 20 characters; a longer one would not be cut.
    const auto movement = [](const char *amount, char code, const char *symbol, const char *date, const char *text) {
        return "07500000026001137450000000007770227" + QByteArray("0000000000001") + QByteArray(amount)
            + QByteArray(1, code) + QByteArray(symbol) + "0001000308" + "0000000000" + date
            + QByteArray(text).leftJustified(20, ' ') + "00203" + date;
    };
    return header + "\r\n" + movement("000000150000", '2', "0020250001", "100125", "Faktura 1") + "\r\n"
        + movement("000000019800", '2', "0020250002", "120125", "Faktura 2") + "\r\n"
        + movement("000000025000", '1', "0000000000", "130125", "Poplatek") + "\r\n"
        + movement("000000009900", '1', "0000000000", "140125", "Karta") + "\r\n";
}

class BankStatementsRoundTrip : public ShellTest
{
protected:
    static QKBankStatementsModule *showBankStatements(QKAccountDocument *document)
    {
        QListView *list = nullptr;
        for (QListView *candidate : document->window()->findChildren<QListView *>()) {
            // The list of modules is recognised by having as many rows as there are registered
            // modules; if several lists match, the last one is taken.
            if (candidate->model() && candidate->model()->rowCount() == QKModule::availableModules().size())
                list = candidate;
        }
        if (!list)
            return nullptr;
        // Relies on the list showing the modules in the order of the registry.
        const int row = QKModule::availableModules().indexOf(
            QKModule::moduleClassNamed(QStringLiteral("QKBankStatementsModule")));
        const QModelIndex index = list->model()->index(row, 0);
        // The row has to be scrolled into view first, or the centre of its rectangle could lie
        // outside the viewport and the click would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        (void)QTest::qWaitFor(
            [&] { return qobject_cast<QKBankStatementsModule *>(document->currentModule()); }, FimboTest::patience);
        // Null if the module did not come up in time, so the caller has to check.
        return qobject_cast<QKBankStatementsModule *>(document->currentModule());
    }

    // Adds an invoice with the symbol and the sum that a payment is matched by; the sum is given
    // in whole units, not in hundredths as in the file.
    static QKSentInvoice *invoice(QKAccount *account, const char *id, const char *symbol, const char *sum)
    {
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(QLatin1String(id));
        invoice->setText(QStringLiteral("Webové stránky"));
        invoice->setVariableSymbol(QLatin1String(symbol));
        invoice->setRoundedSum(QKDecimal::fromString(QString::fromLatin1(sum)));
        account->invoices()->addSentInvoice(invoice);
        return invoice;
    }
};

TEST_F(BankStatementsRoundTrip, ImportedStatementPaysInvoicesBooksTheRestAndComesBack)
{
    createAccount(QStringLiteral("Banka"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Banka"));
    ASSERT_NE(document, nullptr);
    QKAccount *account = document->account();
    // Matches the first movement: symbol 0020250001 without its leading zeros, and 150000
    // hundredths = 1500. The second invoice fits the next one in the same way, 19800 hundredths =
    // 198.
    invoice(account, "00001", "20250001", "1500");
    invoice(account, "00002", "20250002", "198");
    QWidget *window = document->window();
    QKBankStatementsModule *module = showBankStatements(document);
    ASSERT_NE(module, nullptr);

    // The user's own bank account, entered in the editor beside the pop-up.
    QTest::mouseClick(module->bankAccountsEditorButton(), Qt::LeftButton);
    QKPopover *editor = module->bankAccountsEditorButton()->popover();
    ASSERT_TRUE(editor && QTest::qWaitFor([&] { return editor->isShown(); }, FimboTest::patience));
    QWidget *editorView = editor->contentViewController()->view();
    QTest::mouseClick(editorView->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    auto *name = editorView->findChild<QLineEdit *>(QStringLiteral("nameField"));
    name->setFocus();
    // Typed at once, Czech letters included; the popover closes without leaving the field.
    for (const QChar c : QStringLiteral("Hlavní účet")) {
        // QTest's keyClick takes a plain char, so letters beyond ASCII, such as í and č, are sent
        // as key events that carry the letter as text.
        if (c.unicode() < 0x80)
            QTest::keyClick(name, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    editor->close();
    ASSERT_EQ(account->bank()->bankAccounts().size(), 1);
    QKBankAccount *bankAccount = account->bank()->bankAccounts().first();
    EXPECT_EQ(bankAccount->name(), QStringLiteral("Hlavní účet"));
    // The test never picks the account in the pop-up: the module has to select the new one by
    // itself, and the imported statement is later looked for in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->selectedBankAccount() == bankAccount; }, FimboTest::patience));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return module->bankAccountsPopUpButton()->text() == QStringLiteral("Hlavní účet"); },
            FimboTest::patience));

    const QString path = folder() + QStringLiteral("/vypis.gpc");
    {
        // The inner block closes the file, so its contents are written out before the import opens
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(statementFile());
    }
    {
        // Set up before the action is triggered, since the file dialog comes up while trigger() is
        // running.
        ModalDriver driver([&](QWidget *modal) {
            auto *panel = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(panel, nullptr);
            FimboTest::chooseFile(panel, path);
        });
        module->view()->findChild<QAction *>(QStringLiteral("importGPCFileAction"))->trigger();
        // There is no wait here: the dialog has to be answered by the time trigger() returns.
        EXPECT_TRUE(driver.acted());
    }
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    QKBankStatementFileImportWindowController *import = module->bankStatementFileImportWindowController();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->controller()->arrangedObjects().size(), 4);
    FimboTest::saveScreenshot(sheet, QStringLiteral("bank-statement-import-sheet.png"));

    buttonTitled(sheet, QStringLiteral("Select All"))->click();
    buttonTitled(sheet, QStringLiteral("Pay Invoices Automatically"))->click();
    // The two payments that found their invoices leave the list; the fee and the card payment
    // remain.
    ASSERT_EQ(import->controller()->arrangedObjects().size(), 2);

    // Selects the two remaining movements, for which the controls for adding must now be showing.
    buttonTitled(sheet, QStringLiteral("Select All"))->click();
    ASSERT_FALSE(import->addButtonBox()->isHidden());
    // The subtype, chosen in its popover with a double click.
    auto *subtypeButton
        = sheet->findChild<QKIncomeOrExpenseSubtypeSelectorButton *>(QStringLiteral("subtypeSelectorButton"));
    ASSERT_NE(subtypeButton, nullptr);
    QTest::mouseClick(subtypeButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return subtypeButton->popover() && subtypeButton->popover()->isShown(); }, FimboTest::patience));
    auto *list = qobject_cast<_QKSimpleListSelectorViewController *>(subtypeButton->popover()->contentViewController());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(subtypeButton->popover()->window()));
    // Unwraps the subtype from the list's first item, the same row that is double-clicked below,
    // so the choice can be compared by pointer.
    auto *subtype = qobject_cast<QKCashflowSubtype *>(
        dynamic_cast<QKSelectorButtonItem *>(list->arrayController()->arrangedObjects().value(0))
            ->representedObject()
            .value<QObject *>());
    ASSERT_NE(subtype, nullptr);
    // Both movements left are expenses, so the popover has to offer expense subtypes.
    EXPECT_TRUE(subtype->isExpense());
    QTableView *subtypes = list->tableView();
    const QRect first = subtypes->visualRect(subtypes->model()->index(0, 0));
    QTest::mousePress(subtypes->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(subtypes->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(subtypes->viewport(), Qt::LeftButton, {}, first.center());
    // Add must wait until the choice has reached the import controller, because the booked items
    // are expected to carry this subtype.
    ASSERT_TRUE(QTest::qWaitFor([&] { return import->cashflowSubtype() == subtype; }, FimboTest::patience));
    FimboTest::saveScreenshot(sheet, QStringLiteral("bank-statement-import-sheet-adding.png"));
    buttonTitled(sheet, QStringLiteral("Add"))->click();
    EXPECT_TRUE(import->controller()->arrangedObjects().isEmpty());
    buttonTitled(sheet, QStringLiteral("Done"))->click();
    // The module lets go of the controller when the sheet is finished, so a null pointer marks the
    // end of the import.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !module->bankStatementFileImportWindowController(); }, FimboTest::patience));

    ASSERT_EQ(bankAccount->bankStatements().size(), 1);
    EXPECT_EQ(module->selectedEntity(), bankAccount->bankStatements().first());
    FimboTest::saveScreenshot(window, QStringLiteral("bank-statements-module.png"));

    document->saveDocument();
    // A QPointer turns null once the document is destroyed. Waiting for that makes sure the
    // account opened next comes from what was saved and not from a document still in memory.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Banka"));
    ASSERT_NE(reopened, nullptr);
    QKAccount *again = reopened->account();
    ASSERT_EQ(again->invoices()->sentInvoices().size(), 2);
    // Invoices are paid on the date of their movement, 100125 and 120125 in the file, not on the
    // statement's date of 15 January.
    EXPECT_EQ(again->invoices()->sentInvoices()[0]->paidDate(), QDate(2025, 1, 10));
    EXPECT_EQ(again->invoices()->sentInvoices()[1]->paidDate(), QDate(2025, 1, 12));
    ASSERT_EQ(again->bank()->bankAccounts().size(), 1);
    QKBankAccount *reread = again->bank()->bankAccounts().first();
    EXPECT_EQ(reread->name(), QStringLiteral("Hlavní účet"));
    ASSERT_EQ(reread->bankStatements().size(), 1);
    const QKBankStatement *statement = reread->bankStatements().first();
    // The header's number 005 comes back padded to five digits.
    EXPECT_EQ(statement->itemID(), QStringLiteral("00005"));
    EXPECT_EQ(statement->date(), QDate(2025, 1, 15));
    // A missing document type yields an empty string, so the check fails instead of reading
    // through a null pointer.
    EXPECT_EQ(statement->documentType() ? statement->documentType()->abbreviation() : QString(), QStringLiteral("BV"));
    // Movements that paid an invoice do not become items of the statement; just the two added ones
    // do, in the order of the file.
    ASSERT_EQ(statement->items().size(), 2);
    // The movement's text is followed by the other side's account, with the leading zeros of
    // 0000000007770227 dropped; the trailing blanks belong to the expected value.
    EXPECT_EQ(statement->items()[0]->text(), QStringLiteral("Poplatek 7770227/0100   "));
    // 25000 hundredths in the file; the card payment's 9900 gives 99 in the same way.
    EXPECT_EQ(statement->items()[0]->price(), QKDecimal(250));
    EXPECT_TRUE(statement->items()[0]->isExpense());
    EXPECT_EQ(statement->items()[1]->price(), QKDecimal(99));
    EXPECT_EQ(statement->items()[1]->subtype() ? statement->items()[1]->subtype()->name() : QString(), subtype->name());
}

} // namespace
