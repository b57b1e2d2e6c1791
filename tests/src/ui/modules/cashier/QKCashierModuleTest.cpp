/*
 * Tests the cash register module on a fixture account: its income and expense lists, export and
 * import, lines typed or taken from stock, removal, invalid prices, contacts, investments, toolbar
 * and popovers. A test adds documents through the helpers, calls show() to put the module into a
 * window, selects a document, and then calls a module method or types into a cell. Results are
 * read from the model, the named fields and the recorded messages. The shown kind decides which
 * list a new document joins, and most item commands need a selected document. Modal dialogs block
 * their caller, so whatever answers them is set up beforehand.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashMovement.h"
#include "FimboCore/model/cash/QKCashierBalance.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKBalanceViewController.h"
#include "ui/controllers/QKCashMovementViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/cashier/QKCashierModule.h"
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Read once at program start, so the dates in the documents and the years expected of them cannot
// drift apart during a run.
const int ThisYear = QKToday::date().year();

// Parses the digits as written, so a value such as 49.995 stays exact and does not pass through a
// binary floating-point number.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

class CashierModule : public ::testing::Test
{
protected:
    // Has to run before anything that uses module or window. Its ASSERT ends only this helper.
    void show()
    {
        module = std::make_unique<QKCashierModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->resize(1100, 620);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QKCashierDocument *addDocument(bool expense, const QString &itemID, const QDate &date, const QString &operation)
    {
        auto *document = new QKCashierDocument(fixture.account());
        document->setItemID(itemID);
        document->setDate(date);
        document->setOperation(operation);
        // The type's abbreviation and the list joined below come from the same flag and have to
        // agree: PV goes with expenses, PP with income.
        document->setDocumentType(QKDocumentType::documentTypeWithAbbreviation(
            expense ? QStringLiteral("PV") : QStringLiteral("PP"), fixture.account()));
        if (expense)
            fixture.account()->cashier()->addExpenseDocument(document);
        else
            fixture.account()->cashier()->addIncomeDocument(document);
        return document;
    }

    // Returns the line so that a caller can go on with it, for instance to set its VAT rate in the
    // same statement.
    QKCashierDocumentItem *addLine(
        QKCashierDocument *document, const QString &text, const char *price, bool invested = false)
    {
        auto *item = new QKCashierDocumentItem(fixture.account());
        item->setText(text);
        item->setPrice(dec(price));
        item->setIsInvestment(invested);
        document->addCashierDocumentItem(item);
        return item;
    }

    // The value of the kind is also its row in the pop-up, so the enum and the order of the
    // entries have to stay in step.
    void showKind(QKCashierModule::DocumentKind kind) { module->incomeExpensePopUpButton()->setCurrentIndex(kind); }

    // Null unless a child has both this type and this object name.
    template <typename T> static T *field(QWidget *view, const char *name)
    {
        return view->findChild<T *>(QString::fromLatin1(name));
    }

    // Searches the visible top-level windows because popovers open in windows of their own,
    // outside the module's view. The child's own visibility is not checked.
    static QWidget *visibleChildNamed(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible()) {
                if (auto *found = top->findChild<QWidget *>(name))
                    return found;
            }
        }
        return nullptr;
    }

    // Destroyed from the bottom up: the window, then the module, then the account that both use.
    ModuleTestAccount fixture;
    std::unique_ptr<QKCashierModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(CashierModule, NewDocumentsTakeTheTypeAndDefaultSubtypeOfTheShownKindAndLandInItsList)
{
    show();
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    QKIncomeType *incomeType = preferences->incomeTypeForEnum(QKIncomeTypeEnum::allValues().first());
    // The first type of each kind stands for the rest; what counts below is that its default
    // subtype ends up on the document.
    QKExpenseType *expenseType = preferences->expenseTypeForEnum(QKExpenseTypeEnum::allValues().first());
    ASSERT_TRUE(incomeType && expenseType);
    struct Case
    {
        QKCashierModule::DocumentKind kind;
        const char *abbreviation;
        QKCashflowSubtype *subtype;
    };
    // Expenses come first because the module starts with income documents, so both rounds really
    // switch the kind.
    for (const Case &c : {Case {QKCashierModule::ExpenseDocuments, "PV", expenseType->defaultSubtype()},
             Case {QKCashierModule::IncomeDocuments, "PP", incomeType->defaultSubtype()}}) {
        SCOPED_TRACE(c.abbreviation);
        showKind(c.kind);
        // At this point the document is in the context but in neither of the cashier's lists.
        // Putting it into the right one is the work of prepareAndInsertEntity().
        auto *document = qobject_cast<QKCashierDocument *>(
            fixture.context()->insertNewObject(QStringLiteral("QKCashierDocument")));
        document->setItemID(QStringLiteral("00007"));
        module->prepareAndInsertEntity(document);
        ASSERT_NE(document->documentType(), nullptr);
        EXPECT_EQ(document->documentType()->abbreviation(), QString::fromLatin1(c.abbreviation));
        EXPECT_EQ(document->subtype(), c.subtype);
        // The number given before the insertion survives it and is also the document number.
        EXPECT_EQ(document->documentNumber(), QStringLiteral("00007"));
        const bool expense = c.kind == QKCashierModule::ExpenseDocuments;
        EXPECT_EQ(document->isExpense(), expense);
        // The two list checks have opposite expectations, so a document placed in both lists or in
        // neither fails.
        EXPECT_EQ(fixture.account()->cashier()->expenseDocuments().contains(document), expense);
        EXPECT_EQ(fixture.account()->cashier()->incomeDocuments().contains(document), !expense);
        // The list shows the kind's documents only.
        EXPECT_EQ(module->allItems().contains(document), true);
    }
    // Both lists now hold a document, so an income document slipping into the expense list would
    // be noticed.
    showKind(QKCashierModule::ExpenseDocuments);
    for (QKObject *item : module->allItems())
        EXPECT_TRUE(qobject_cast<QKCashierDocument *>(item)->isExpense());
}

TEST_F(CashierModule, ADocumentSelectedFromOutsideSwitchesThePopUpToItsKindFirst)
{
    // Both documents carry the number 00001, so the test can only succeed if they are told apart
    // by identity and kind.
    QKCashierDocument *income
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 2, 1), QStringLiteral("Sale"));
    QKCashierDocument *expense
        = addDocument(true, QStringLiteral("00001"), QDate(ThisYear, 2, 3), QStringLiteral("Paper"));
    show();
    ASSERT_EQ(module->shownKind(), QKCashierModule::IncomeDocuments);
    EXPECT_TRUE(module->selectItem(expense));
    // The pop-up itself has to move to row 1, not only the list beneath it.
    EXPECT_EQ(module->incomeExpensePopUpButton()->currentIndex(), 1);
    EXPECT_EQ(module->selectedDocument(), expense);
    EXPECT_FALSE(module->allItems().contains(income));
    // Back through the registry's own pointer type, as the account document calls it.
    QKListBasedModule *asList = module.get();
    EXPECT_TRUE(asList->selectItem(income));
    EXPECT_EQ(module->shownKind(), QKCashierModule::IncomeDocuments);
    EXPECT_EQ(module->selectedDocument(), income);
    // Null is refused with false, unlike the two selections above.
    EXPECT_FALSE(module->selectItem(nullptr));
}

// Picks `path` in the next file dialog, which the caller's action runs in its own event loop.
void answerFileDialog(const QString &path)
{
    // Call this before the action that opens the dialog, because that action does not return until
    // the dialog closes. The zero timer then fires inside the dialog's event loop. The path is
    // captured by value since the callback outlives this call.
    QTimer::singleShot(0, [path] {
        QFileDialog *dialog = nullptr;
        // The dialog may not be the active modal widget yet when the timer fires. If none appears
        // in time, nothing is chosen.
        if (QTest::qWaitFor(
                [&] { return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr; },
                FimboTest::patience)) {
            FimboTest::chooseFile(dialog, path);
        }
    });
}

QAction *itemMenuAction(QKCashierModule &module, const char *name)
{
    // A missing menu and a missing action both give null, which callers check before they trigger
    // anything.
    auto *menu = module.view()->findChild<QMenu *>(QStringLiteral("itemMenu"));
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}

TEST_F(CashierModule, AnExportedDocumentComesBackThroughImportIntoTheShownList)
{
    QTemporaryDir folder;
    QKCashierDocument *paper
        = addDocument(true, QStringLiteral("00005"), QDate(ThisYear, 3, 2), QStringLiteral("Kancelářský papír"));
    addLine(paper, QStringLiteral("Papír A4, 5 balíků"), "645.50");
    show();
    // Export writes the selected document, so the selection has to succeed first.
    ASSERT_TRUE(module->selectItem(paper));
    QAction *exportItem = itemMenuAction(*module, "exportItem");
    ASSERT_NE(exportItem, nullptr);
    const QString path = folder.filePath(QStringLiteral("doklad.fbq"));
    answerFileDialog(path);
    // Returns only after the dialog has been answered, so the file can be looked for on the next
    // line.
    exportItem->trigger();
    ASSERT_TRUE(QFile::exists(path));

    // Another account's register, showing its expense documents, as a user would open it.
    ModuleTestAccount other;
    // Declared after its account and before its host widget, so the host is destroyed first and
    // the account last.
    QKCashierModule target(other.account(), nullptr);
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->addWidget(target.view());
    host.show();
    // The register starts with income documents. Expenses are shown before the import so that the
    // list can be checked without switching again afterwards.
    target.incomeExpensePopUpButton()->setCurrentIndex(QKCashierModule::ExpenseDocuments);
    QAction *importItem = itemMenuAction(target, "importItem");
    ASSERT_NE(importItem, nullptr) << "the register offers Import Item...";
    answerFileDialog(path);
    importItem->trigger();

    const QList<QKCashierDocument *> imported = other.account()->cashier()->expenseDocuments();
    ASSERT_EQ(imported.size(), 1);
    // The imported document is still an expense, whose value is 1, as is its row in the pop-up.
    EXPECT_EQ(imported.first()->cashierDocumentType(), 1);
    EXPECT_EQ(imported.first()->operation(), QStringLiteral("Kancelářský papír"));
    ASSERT_EQ(imported.first()->items().size(), 1);
    EXPECT_EQ(imported.first()->items().first()->price(), dec("645.50"));
    // The document must not turn up among the income documents as well.
    EXPECT_TRUE(other.account()->cashier()->incomeDocuments().isEmpty());
    // Listed at once, without a switch of the pop-up.
    EXPECT_TRUE(target.allItems().contains(imported.first()));
    EXPECT_TRUE(target.selectItem(imported.first()));
    EXPECT_EQ(target.selectedDocument(), imported.first());
}

TEST_F(CashierModule, StorageItemsBecomeLinesOfCountTimesTheSellPrice)
{
    QKCashierDocument *document
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 3, 1), QStringLiteral("Counter"));
    auto *screws = new QKStorageItem(fixture.account());
    screws->setItemID(QStringLiteral("0001"));
    screws->setText(QStringLiteral("Screws M4"));
    screws->setSellPrice(dec("33.33"));
    screws->setSellVATPercentage(dec("21"));
    screws->setStorageItemType(0);
    // The stock starts at 10. The two cases take 3 and 1.5 out of it, which leaves the 5.5 checked
    // at the end.
    screws->setNumberOfItems(dec("10"));
    fixture.account()->storage()->addItem(screws);
    show();
    auto *button = field<QKStorageItemSelectorButton>(module->view(), "storageItemSelectorButton");
    ASSERT_NE(button, nullptr);

    // Without a document there is nowhere to put the line: nothing can be taken out of stock.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(module->selectItem(document));
    EXPECT_TRUE(button->isEnabled());
    struct Case
    {
        const char *typed;
        const char *text;
        const char *price;
    };
    // 3 x 33.33 = 99.99 and 1.5 x 33.33 = 49.995. A whole count is written without decimals and a
    // fraction with two, hence "3x" but "1.50x".
    const Case cases[] = {
        {"3", "3x Screws M4", "99.99"},
        {"1.5", "1.50x Screws M4", "49.995"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The second argument is the count typed into the question before OK is pressed.
        ModalDriver responder(QStringLiteral("OK"), QString::fromLatin1(c.typed));
        // Stands for a choice in the button's list and returns once the question has been
        // answered.
        button->didSelectItem(QVariant::fromValue<QObject *>(screws));
        ASSERT_EQ(responder.messages.size(), 1);
        // New lines go to the end, so the last one belongs to this round.
        QKCashierDocumentItem *line = document->items().last();
        EXPECT_EQ(line->text(), QString::fromLatin1(c.text));
        // The price keeps its third decimal; it is not rounded to 50.00 here.
        EXPECT_EQ(line->price(), dec(c.price));
        EXPECT_EQ(line->VATPercentage(), dec("21"));
    }
    ASSERT_EQ(document->items().size(), 2);
    // Only the amount including VAT is rounded to two places: 49.995 becomes 50.00.
    EXPECT_EQ(document->items().last()->VATInclusive(), dec("50.00"));
    EXPECT_EQ(module->itemsArrayController()->arrangedObjects().size(), 2);
    EXPECT_EQ(screws->numberOfItems(), dec("5.5"));
    // The text recorded with the stock change names the document by number and year.
    EXPECT_EQ(module->referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(button),
        QStringLiteral("Cash register document 00001/%1").arg(ThisYear));
    // A third decimal of 5 rounds up, so 12.345 is written as 12.35.
    EXPECT_EQ(QKCashierModule::storageLineText(dec("12.345"), QStringLiteral("A")), QStringLiteral("12.35x A"));
}

TEST_F(CashierModule, ALineIsRemovedOnlyByTheConfirmationsRemoveButton)
{
    QKCashierDocument *document
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 3, 1), QStringLiteral("Counter"));
    show();
    // No document: nothing to add to.
    module->createCashierDocumentItem();
    ASSERT_TRUE(module->selectItem(document));
    module->createCashierDocumentItem();
    ASSERT_EQ(document->items().size(), 1);
    QKCashierDocumentItem *line = document->items().first();
    // The new line becomes the selected one, which the removal below relies on.
    EXPECT_EQ(module->selectedDocumentItem(), line);
    // The text cell is open for typing.
    auto *editor = module->itemsTableView()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Coffee"));
    // No Return was pressed: commitEditing() itself has to carry the open editor's text into the
    // line.
    ASSERT_TRUE(module->commitEditing());
    EXPECT_EQ(line->text(), QStringLiteral("Coffee"));

    {
        // Each answer has its own block, so Cancel is out of play before the question is asked a
        // second time.
        ModalDriver responder(QStringLiteral("Cancel"));
        module->removeCashierDocumentItem();
        ASSERT_EQ(responder.messages.size(), 1);
        EXPECT_EQ(responder.messages.first(),
            QStringLiteral("Do you really want to remove cash register document item 'Coffee'?"));
        EXPECT_EQ(responder.informativeTexts.first(), QStringLiteral("This action cannot be undone."));
    }
    EXPECT_EQ(document->items().size(), 1);
    {
        ModalDriver responder(QStringLiteral("Remove"));
        module->removeCashierDocumentItem();
    }
    EXPECT_TRUE(document->items().isEmpty());
    // The line can still be asked after its removal: it is marked as deleted while the object
    // itself remains.
    EXPECT_TRUE(line->isDeleted());
    // Nothing selected: nothing asked.
    ModalDriver responder(QStringLiteral("Remove"));
    module->removeCashierDocumentItem();
    // Lets work that was put off run first, so a question asked with a delay would also be caught.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_F(CashierModule, ARemovalActsOnTheLineItsConfirmationNamedWhateverIsSelectedMeanwhile)
{
    QKCashierDocument *document
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 3, 1), QStringLiteral("Counter"));
    // Two lines are needed so that the selection has somewhere to move while the question is open.
    QKCashierDocumentItem *named = addLine(document, QStringLiteral("Tea"), "45");
    QKCashierDocumentItem *other = addLine(document, QStringLiteral("Cake"), "60");
    show();
    ASSERT_TRUE(module->selectItem(document));
    ASSERT_TRUE(module->itemsArrayController()->setSelectedObjects({named}));
    // While the question is open the selection moves to the other line; then "Remove" is pressed.
    QString asked;
    // A ModalDriver only answers. This timer also changes the selection, from inside the event
    // loop of the open message box.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Until the box is on screen a tick does nothing, and the next one tries again.
        if (!box || !box->isVisible())
            return;
        // Stopped before the click so that a later tick cannot answer twice.
        answer.stop();
        asked = box->text();
        // From here on the selected line and the line named in the question differ.
        module->itemsArrayController()->setSelectedObjects({other});
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QStringLiteral("Remove"))
                button->click();
        }
    });
    // Has to be running before the removal is called, because that call waits for the answer.
    answer.start(5);
    module->removeCashierDocumentItem();
    EXPECT_EQ(asked, QStringLiteral("Do you really want to remove cash register document item 'Tea'?"));
    EXPECT_TRUE(named->isDeleted());
    // The line selected during the question survives; the one named in it is gone.
    EXPECT_EQ(document->items(), QList<QKCashierDocumentItem *> {other});
}

TEST_F(CashierModule, TextInAPriceCellLeavesTheStoredPriceAndMarksTheCell)
{
    QKCashierDocument *document
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 3, 1), QStringLiteral("Counter"));
    QKCashierDocumentItem *line = addLine(document, QStringLiteral("Tea"), "45.50");
    show();
    ASSERT_TRUE(module->selectItem(document));
    QTableView *table = module->itemsTableView();
    const QModelIndex cell = table->model()->index(0, QKCashierModule::PriceColumn);
    table->setCurrentIndex(cell);
    table->edit(cell);
    // The cell is asked for its editor first. If it reports none, the line edit inside the
    // viewport is used.
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(cell));
    if (!editor)
        editor = table->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("forty"));
    // Return tries to store the text. As it is no number, the price stays at 45.50 and the editor
    // stays open with its mark.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(line->price(), dec("45.50"));
    EXPECT_TRUE(_QKInvoiceItemCellDelegate::isMarkedInvalid(editor));
    // The invalid cell blocks the commit as a whole, so false tells the caller that something
    // still needs correcting.
    EXPECT_FALSE(module->commitEditing());

    // The same editor is still usable, and a valid price typed into it is accepted.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("40.10"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(line->price(), dec("40.10"));
    // The total is rounded to whole crowns: 40.10 becomes 40.00, and the rounding field shows the
    // difference of -0.10.
    EXPECT_EQ(field<QLineEdit>(module->view(), "totalField")->text(), QStringLiteral("40.00"));
    EXPECT_EQ(field<QLineEdit>(module->view(), "roundingField")->text(), QStringLiteral("-0.10"));

    // A non-payer's lines carry no VAT: the columns and VAT totals go, and come back.
    for (bool payer : {false, true}) {
        // Changes the setting under the open window. Going to false first and then to true checks
        // both hiding the columns and bringing them back.
        fixture.account()->preferences()->setPaysVAT(payer);
        EXPECT_EQ(table->isColumnHidden(QKCashierModule::VATColumn), !payer);
        EXPECT_EQ(table->isColumnHidden(QKCashierModule::VATPercentageColumn), !payer);
        EXPECT_EQ(field<QLineEdit>(module->view(), "totalVATField")->isVisible(), payer);
        // The total itself stays visible in both rounds.
        EXPECT_TRUE(field<QLineEdit>(module->view(), "totalField")->isVisible());
    }
}

TEST_F(CashierModule, OnlyAContactChosenFillsTheReferentAndItsVATID)
{
    QKCashierDocument *document
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 3, 1), QStringLiteral("Counter"));
    auto *contact = new QKContact(fixture.account());
    contact->setName(QStringLiteral("Jana Dvořáková"));
    contact->setDic(QStringLiteral("CZ7552011234"));
    fixture.account()->addressBook()->addContact(contact);
    show();
    // A selector item carries its object as a QObject pointer, so the receiver has to find out for
    // itself what kind of object it was given.
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(contact), contact->name(), contact->name());
    // No document selected: nothing to fill.
    module->contactSelectorButton(nullptr, &chosen);
    ASSERT_TRUE(module->selectItem(document));
    module->contactSelectorButton(nullptr, &chosen);
    EXPECT_EQ(document->referent(), QStringLiteral("Jana Dvořáková"));
    EXPECT_EQ(document->dic(), QStringLiteral("CZ7552011234"));
    // The field on screen follows the model without the document being selected again.
    EXPECT_EQ(field<QLineEdit>(module->view(), "referentField")->text(), QStringLiteral("Jana Dvořáková"));

    // A valid object of the wrong class. It has texts of its own, so a receiver that copied the
    // text without looking at the object would be caught.
    QKSelectorButtonItem notAContact(
        QVariant::fromValue<QObject *>(document), QStringLiteral("x"), QStringLiteral("x"));
    module->contactSelectorButton(nullptr, &notAContact);
    // A missing item is ignored like a wrong one, and the two checks below cover both calls.
    module->contactSelectorButton(nullptr, nullptr);
    EXPECT_EQ(document->referent(), QStringLiteral("Jana Dvořáková"));
    EXPECT_EQ(document->dic(), QStringLiteral("CZ7552011234"));

    // The subtype list follows the pop-up; a chosen item that is no subtype changes nothing.
    EXPECT_FALSE(module->incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(nullptr));
    QKCashflowSubtype *before = document->subtype();
    // The same unsuitable item goes to the subtype handler, which has to leave the subtype as it
    // was.
    module->incomeOrExpenseSubtypeSelectorButton(nullptr, &notAContact);
    EXPECT_EQ(document->subtype(), before);
    showKind(QKCashierModule::ExpenseDocuments);
    EXPECT_TRUE(module->incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(nullptr));
}

TEST_F(CashierModule, InvestmentsComeFromExpenseDocumentsOnly)
{
    fixture.account()->preferences()->setPaysVAT(false);
    QKCashierDocument *income
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear, 2, 1), QStringLiteral("Sale"));
    // Twice the 45000 that is enough further down, so a refusal here is due to the kind of
    // document and not to its value.
    addLine(income, QStringLiteral("Big sale"), "90000");
    QKCashierDocument *expense
        = addDocument(true, QStringLiteral("00002"), QDate(ThisYear, 2, 5), QStringLiteral("Lathe"));
    // Its value alone would be enough, but the line is already invested and must not be counted
    // again.
    addLine(expense, QStringLiteral("Old machine"), "90000", true);
    QKCashierDocumentItem *tools = addLine(expense, QStringLiteral("Tools"), "1000", true);
    show();
    // The investment command needs a widget on screen as its sender.
    auto *sender = new QPushButton(window.get());
    sender->show();

    ASSERT_TRUE(module->selectItem(income));
    {
        ModalDriver responder(QStringLiteral("OK"));
        module->invest(sender);
        // The refusal is a modal message with its own text, and the checks after it make sure that
        // no maker or sheet was opened as well.
        EXPECT_EQ(responder.messages, QStringList {QStringLiteral("You can only create investments from expenses.")});
    }
    EXPECT_EQ(visibleChildNamed(QStringLiteral("QKInvestmentMakerViewController")), nullptr);
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);

    // Every line already invested: nothing is offered, and the maker says the value is short.
    ASSERT_TRUE(module->selectItem(expense));
    module->invest(sender);
    // This alert is a sheet attached to the window, and invest() returns while it is open. The
    // test therefore waits for it and presses its button itself.
    QWidget *sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, FimboTest::patience));
    auto *alert = qobject_cast<QMessageBox *>(sheet);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("You need to select more items in order to add them as an investment."));
    alert->buttons().first()->click();
    // The sheet has to be gone before the next call, or the old alert could be taken for a new
    // one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience));

    // A line not invested and worth the minimum opens the maker with the document's text and date.
    tools->setIsInvestment(false);
    tools->setPrice(dec("45000"));
    module->invest(sender);
    QWidget *maker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (maker = visibleChildNamed(QStringLiteral("QKInvestmentMakerViewController"))) != nullptr; },
        FimboTest::patience));
    // The text comes from the document's operation, not from the line called Tools.
    EXPECT_EQ(field<QLineEdit>(maker, "textField")->text(), QStringLiteral("Lathe"));
}

TEST_F(CashierModule, TheToolbarOffersPrintTheStateTheMovementsAndInvestments)
{
    show();
    // The items are built without a toolbar view, so null has to be accepted here.
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    QStringList titles;
    for (const auto &item : items)
        titles << item->title().value_or(QString());
    // The print title is taken from a newly made print item, so its wording is not repeated here.
    // Position matters too: the list is compared in order.
    EXPECT_EQ(titles,
        (QStringList {QKToolbarItem::printItem(module.get())->title().value_or(QString()), QStringLiteral("State"),
            QStringLiteral("Cash Movements"), QStringLiteral("Add to Investments...")}));
    // Printing is available even though no document is selected.
    EXPECT_TRUE(items.first()->button()->isEnabled());
    // An icon can be missing or present but empty, and both count as failures.
    for (const auto &item : items)
        EXPECT_TRUE(item->icon().has_value() && !item->icon()->isNull()) << item->title()->toStdString();
}

TEST_F(CashierModule, StateTogglesAPopoverWithThisYearsBalance)
{
    QKCashierDocument *earlier
        = addDocument(false, QStringLiteral("00001"), QDate(ThisYear - 1, 12, 1), QStringLiteral("Old"));
    // Last year's income of 1000 becomes this year's opening balance. Less the 250 spent this
    // year, the closing balance is 750.
    addLine(earlier, QStringLiteral("Sale"), "1000");
    QKCashierDocument *now = addDocument(true, QStringLiteral("00001"), QDate(ThisYear, 1, 5), QStringLiteral("Ink"));
    addLine(now, QStringLiteral("Ink"), "250");
    show();
    auto *button = new QToolButton(window.get());
    button->show();
    // The first press computes the balance and shows it; the second one only closes the popover.
    module->calculateState(button);
    QKPopover *popover = module->bankBalancePopover();
    ASSERT_TRUE(popover->isShown());
    auto *controller = qobject_cast<QKBalanceViewController *>(popover->contentViewController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->balance()->year(), ThisYear);
    QWidget *view = controller->view();
    EXPECT_EQ(field<QLabel>(view, "openingBalanceLabel")->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(field<QLabel>(view, "expenseLabel")->text(), QStringLiteral("250.00"));
    EXPECT_EQ(field<QLabel>(view, "closingBalanceLabel")->text(), QStringLiteral("750.00"));
    module->calculateState(button);
    EXPECT_FALSE(popover->isShown());
    // The same controller is still in place afterwards, unlike the movements popover, which lets
    // go of its content on closing.
    EXPECT_EQ(popover->contentViewController(), controller) << "closing does not compute a new balance";
}

TEST_F(CashierModule, MovementsWithoutABankAccountAreRefusedWithAMessage)
{
    show();
    auto *button = new QToolButton(window.get());
    button->show();
    {
        // Answers the message that appears in place of the popover.
        ModalDriver responder(QStringLiteral("OK"));
        module->showCashMovements(button);
        ASSERT_EQ(responder.messages, QStringList {QStringLiteral("There are no bank accounts.")});
    }
    EXPECT_FALSE(module->cashMovementsPopover()->isShown());

    // The accounts are added after the window is shown. The next press finds them, so the module
    // looks for bank accounts when the command runs.
    auto *first = new QKBankAccount(fixture.account());
    first->setName(QStringLiteral("Main"));
    fixture.account()->bank()->addBankAccount(first);
    fixture.account()->bank()->addBankAccount(new QKBankAccount(fixture.account()));
    module->showCashMovements(button);
    ASSERT_TRUE(module->cashMovementsPopover()->isShown());
    auto *movements
        = qobject_cast<QKCashMovementViewController *>(module->cashMovementsPopover()->contentViewController());
    ASSERT_NE(movements, nullptr);
    // With two accounts to choose from, the one added first is preselected.
    EXPECT_EQ(movements->selectedBankAccount(), first);
    module->showCashMovements(button);
    EXPECT_FALSE(module->cashMovementsPopover()->isShown());
    EXPECT_EQ(module->cashMovementsPopover()->contentViewController(), nullptr);
}

TEST_F(CashierModule, ScreenshotsOfTheRegisterAndItsPopovers)
{
    // VAT is switched on so that the pictures include its columns and totals.
    fixture.account()->preferences()->setPaysVAT(true);
    // Lies in the previous year, so the state popover has an opening balance to show.
    QKCashierDocument *earlier
        = addDocument(false, QStringLiteral("00012"), QDate(ThisYear - 1, 11, 3), QStringLiteral("Sales"));
    addLine(earlier, QStringLiteral("Sales of the year"), "18250");
    QKCashierDocument *receipt
        = addDocument(false, QStringLiteral("00003"), QDate(ThisYear, 4, 7), QStringLiteral("Counter sale"));
    receipt->setReferent(QStringLiteral("Kavárna U Lípy s.r.o."));
    receipt->setDic(QStringLiteral("CZ27082440"));
    // The lines add up to 489.90 + 1299 + 99.50 = 1888.40, which the total field shows rounded as
    // 1,888.00. Two different rates fill the VAT totals.
    addLine(receipt, QStringLiteral("Espresso beans 1 kg"), "489.90")->setVATPercentage(dec("12"));
    addLine(receipt, QStringLiteral("Milk frother"), "1299")->setVATPercentage(dec("21"));
    addLine(receipt, QStringLiteral("Delivery"), "99.50")->setVATPercentage(dec("21"));
    // Has no lines: it only gives the list a further row.
    addDocument(false, QStringLiteral("00004"), QDate(ThisYear, 4, 9), QStringLiteral("Workshop"));
    QKCashierDocument *expense
        = addDocument(true, QStringLiteral("00001"), QDate(ThisYear, 3, 2), QStringLiteral("Office paper"));
    addLine(expense, QStringLiteral("Paper A4"), "356")->setVATPercentage(dec("21"));
    auto *bankAccount = new QKBankAccount(fixture.account());
    bankAccount->setName(QStringLiteral("Fio běžný účet"));
    fixture.account()->bank()->addBankAccount(bankAccount);
    struct Movement
    {
        int month, day;
        const char *amount;
        int direction;
        const char *text;
    };
    // Both directions occur: 0 for change brought to the till and 1 for takings deposited.
    for (const Movement &m : {Movement {1, 10, "5000", 0, "Change for the till"},
             Movement {2, 28, "12000", 1, "Deposit of takings"}, Movement {4, 2, "3000", 0, "Change"}}) {
        auto *movement = new QKCashMovement(fixture.account());
        // The movement is tied to the bank account here and is not added to any list by hand.
        movement->setBankAccount(bankAccount);
        movement->setDate(QDate(ThisYear, m.month, m.day));
        movement->setAmount(dec(m.amount));
        movement->setDirection(m.direction);
        movement->setText(QString::fromUtf8(m.text));
    }
    show();
    ASSERT_TRUE(module->selectItem(receipt));
    // Lets pending layout and painting finish before the field is read and the picture is taken.
    QApplication::processEvents();
    EXPECT_EQ(field<QLineEdit>(module->view(), "totalField")->text(), QStringLiteral("1,888.00"));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("CashierModule.png"));

    auto *button = new QToolButton(window.get());
    // The button is in no layout, so it is placed by hand. Its right edge at 1040 + 50 = 1090
    // stays within the window's width of 1100.
    button->setGeometry(1040, 10, 50, 50);
    button->show();
    module->calculateState(button);
    ASSERT_TRUE(module->bankBalancePopover()->isShown());
    // The popover has a window of its own and would be missing from a picture of the main one.
    FimboTest::saveScreenshot(module->bankBalancePopover()->window(), QStringLiteral("CashierStatePopover.png"));
    // Closes the state popover before the movements are opened, so that each picture shows one
    // popover.
    module->calculateState(button);

    module->showCashMovements(button);
    ASSERT_TRUE(module->cashMovementsPopover()->isShown());
    FimboTest::saveScreenshot(module->cashMovementsPopover()->window(), QStringLiteral("CashMovementsPopover.png"));
}

} // namespace
