/*
 * Feeds parsed bank files to the import window and checks what becomes of invoices, advance bills
 * and the new statement. Sheet holds a test account with one bank account and opens the window on
 * a file; Answers replies to the alerts from a prepared queue, on a timer, because the code under
 * test is blocked while an alert is open. A test selects rows, presses a button while an Answers
 * object is alive, and then reads the noted messages and the model.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/bankfiles/QKABOFile.h"
#include "FimboCore/bankfiles/QKCSCSVFile.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "ui/controllers/QKBankStatementFileImportWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Answers the alerts that come, in order: types the answer's text when the alert has a field,
// chooses the answer's pop-up item, presses its button; notes each message.
class Answers
{
public:
    // Text and index may be left out: nullopt keeps what is in the field and -1 keeps the pop-up's
    // own selection, so {"OK"} does nothing but press a button.
    struct Answer
    {
        QString button;
        std::optional<QString> text = std::nullopt;
        int popUpIndex = -1;
    };
    explicit Answers(std::deque<Answer> answers)
        : m_answers(std::move(answers))
    {
        // The timer fires in the event loop that a blocking alert runs, where the test itself
        // cannot act. It is a member, so the lambda that captures this cannot be called once the
        // object is gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    QStringList messages;
    // Grows in step with messages: an alert without a pop-up adds an empty list, so the same index
    // belongs to the same alert in both.
    QList<QStringList> popUpTitles;
    bool allGiven() const { return m_answers.empty(); }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick that finds no message box, or one that is not ready yet, uses up no answer.
        if (!box || !box->isVisible() || box->buttons().isEmpty())
            return;
        messages << box->text();
        QStringList titles;
        auto *popUp = box->findChild<QKPopUpButton *>();
        if (popUp)
            for (QAction *item : popUp->itemArray())
                titles << item->text();
        popUpTitles << titles;
        // With no answers left an unexpected alert is cancelled, so the test does not hang. Its
        // message has been noted by then and shows up in the test's checks.
        const Answer answer = m_answers.empty() ? Answer {QStringLiteral("Cancel")} : m_answers.front();
        if (!m_answers.empty())
            m_answers.pop_front();
        if (auto *field = box->findChild<QLineEdit *>(); field && answer.text)
            field->setText(*answer.text);
        if (popUp && answer.popUpIndex >= 0)
            popUp->selectItemAtIndex(answer.popUpIndex);
        // The last button is the fallback when none has the wanted title, so that a mistyped
        // answer still closes the alert.
        QAbstractButton *choice = box->buttons().constLast();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer.button)
                choice = button;
        choice->click();
    }

    std::deque<Answer> m_answers;
    QTimer m_timer;
};

struct Sheet
{
    ControlsTestAccount fixture;
    // Added to the account's bank in the constructor; this struct does not delete it.
    QKBankAccount *bankAccount = nullptr;

    Sheet()
    {
        bankAccount = new QKBankAccount(fixture.account());
        bankAccount->setName(QStringLiteral("Běžný účet"));
        fixture.account()->bank()->addBankAccount(bankAccount);
    }

    // The year matters because a number is compared with the statements of the same year, and the
    // statement gets it through its date.
    QKBankStatement *statement(const char *number, int year)
    {
        auto *statement = new QKBankStatement(fixture.account());
        bankAccount->addBankStatement(statement);
        statement->setDate(QDate(year, 1, 31));
        statement->setItemID(QLatin1String(number));
        return statement;
    }

    // Id, year and text together make the title in the selection alerts: id 00003 with year 2024
    // is offered as "00003/2024 (Služby)".
    template <typename Invoice> Invoice *invoice(const char *id, const char *symbol, const char *sum, int year = 2025)
    {
        auto *invoice = new Invoice(fixture.account());
        invoice->setItemID(QLatin1String(id));
        invoice->setText(QStringLiteral("Služby"));
        invoice->setYear(year);
        invoice->setVariableSymbol(QLatin1String(symbol));
        invoice->setRoundedSum(QKDecimal::fromString(QString::fromLatin1(sum)));
        // Chosen at compile time, because sent and received invoices go into different lists
        // through different methods, and the wrong call would not compile.
        if constexpr (std::is_same_v<Invoice, QKSentInvoice>)
            fixture.account()->invoices()->addSentInvoice(invoice);
        else
            fixture.account()->invoices()->addReceivedInvoice(invoice);
        return invoice;
    }

    // A ČS CSV statement of the given rows ("date;amount;VS;message").
    static std::shared_ptr<QKBankStatementFile> rows(const QStringList &lines)
    {
        const QByteArray csv = ("Datum;Částka;VS;Zpráva\n" + lines.join(u'\n') + u'\n').toUtf8();
        QKResult<std::shared_ptr<QKBankStatementFile>> read = QKCSCSVFile::fromData(csv, QStringLiteral("test.csv"));
        // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value.
        // After a failure the caller gets nullptr.
        EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().localizedFailureReason().toStdString());
        return read.ok() ? *read : nullptr;
    }

    // A CSV file carries no number: the question is answered with 1.
    std::unique_ptr<QKBankStatementFileImportWindowController> open(std::shared_ptr<QKBankStatementFile> file)
    {
        // Has to exist before create(), which asks for the number and does not return until it is
        // answered.
        Answers number({{QStringLiteral("OK"), QStringLiteral("1")}});
        std::unique_ptr<QKBankStatementFileImportWindowController> sheet(
            QKBankStatementFileImportWindowController::create(std::move(file), bankAccount));
        // create() gives nullptr when the question is cancelled, so the callers assert on the
        // result before they use it.
        if (sheet) {
            sheet->window()->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
        }
        return sheet;
    }

    static QPushButton *button(QKBankStatementFileImportWindowController *sheet, const char *name)
    {
        // Looked up by object name, not by title; an unknown name gives nullptr.
        return sheet->window()->findChild<QPushButton *>(QLatin1String(name));
    }

    static void select(QKBankStatementFileImportWindowController *sheet, const QList<int> &rows)
    {
        // Indexes count the rows still listed. Rows that were paid or added leave the list, so the
        // same index can mean another row later in a test.
        sheet->controller()->setSelectionIndexes(rows);
    }

    static QStringList listedTitles(QKBankStatementFileImportWindowController *sheet)
    {
        QStringList titles;
        for (QObject *row : sheet->controller()->arrangedObjects())
            titles << row->property("title").toString();
        return titles;
    }

    // Which subtype this is does not matter to the test that uses it; it compares the pointer with
    // the one on the new item.
    QKCashflowSubtype *expenseSubtype() const
    {
        return fixture.account()
            ->preferences()
            ->expenseTypeForEnum(QKExpenseTypeEnum::allValues().first())
            ->defaultSubtype();
    }
};

} // namespace

TEST(QKBankStatementFileImport, TheNumberIsAskedUntilItIsFreeAndComparedAsANumber)
{
    struct Case
    {
        const char *what;
        long long fileNumber;
        QStringList existing; // numbers in 2025
        std::deque<Answers::Answer> answers;
        const char *expected; // nullptr: cancelled, no statement
        int questions;
    };
    const QString ok = QStringLiteral("OK");
    // In the third row the file's 7 meets 00007, the typed 7 is the same number and is asked
    // again, and 8 is free: 2 questions, kept as typed. A free number from the file is padded to
    // five digits, 42 to 00042. In the fourth row 0 counts as no number, so the question comes at
    // once, -4 and abc bring it back, and 00009 is taken: 3 questions.
    const Case cases[] = {
        {"free number", 42, {}, {}, "00042", 0},
        {"another year's number is free", 5, {"2024:00005"}, {}, "00005", 0},
        {"taken, and 7 is 00007", 7, {"00007"}, {{ok, "7"}, {ok, "8"}}, "8", 2},
        {"no number, negative and text refused", 0, {}, {{ok, "-4"}, {ok, "abc"}, {ok, "00009"}}, "00009", 3},
        {"cancelled", 3, {"3"}, {{QStringLiteral("Cancel")}}, nullptr, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        for (const QString &existing : c.existing) {
            // "2024:00005" splits into year and number. "00007" has one part, which is then both
            // first and last, and gets the year 2025.
            const QStringList parts = existing.split(u':');
            sheet.statement(parts.last().toLatin1().constData(), parts.size() > 1 ? parts.first().toInt() : 2025);
        }
        // The number goes in as three digits, 42 as 042, followed by the date 150125, which is the
        // 15 January 2025 expected below.
        const QByteArray header = "0740000000000012345Test s.r.o.         01011400000000100000+00000000100000+"
                                  "00000000000000+00000000000000+"
            + QByteArray::number(c.fileNumber).rightJustified(3, '0') + "150125";
        std::shared_ptr<QKBankStatementFile> file = *QKABOFile::fromData(header + "\n", QStringLiteral("n.abo"));
        // Counts the statements made for the case, so that a cancelled import can be shown to
        // leave none behind.
        const int before = int(sheet.bankAccount->bankStatements().size());
        // Two cases have no answers prepared. If a question came up there it would be cancelled
        // and counted, and the case would fail.
        Answers answers(c.answers);
        std::unique_ptr<QKBankStatementFileImportWindowController> controller(
            QKBankStatementFileImportWindowController::create(file, sheet.bankAccount));
        EXPECT_EQ(answers.messages.size(), c.questions);
        for (const QString &message : answers.messages)
            EXPECT_EQ(message,
                QStringLiteral("Bank statement with this number already exists. Please enter a different number:"));
        if (!c.expected) {
            EXPECT_FALSE(controller);
            EXPECT_EQ(sheet.bankAccount->bankStatements().size(), before);
            continue;
        }
        ASSERT_TRUE(controller);
        QKBankStatement *made = controller->bankStatement();
        EXPECT_EQ(made->itemID(), QLatin1String(c.expected));
        EXPECT_EQ(made->documentNumber(), QLatin1String(c.expected));
        EXPECT_EQ(made->date(), QDate(2025, 1, 15));
        EXPECT_EQ(made->documentType() ? made->documentType()->abbreviation() : QString(), QStringLiteral("BV"));
        EXPECT_EQ(sheet.bankAccount->bankStatements().size(), before + 1);
    }
}

TEST(QKBankStatementFileImport, AutomaticPaymentWithOneAndTwoCandidates)
{
    Sheet sheet;
    QKSentInvoice *single = sheet.invoice<QKSentInvoice>("00001", "11", "1000");
    QKSentInvoice *twinA = sheet.invoice<QKSentInvoice>("00002", "22", "500");
    // Symbols are compared as numbers, so 0022 matches the row with 22 just as the invoice above
    // does. That makes two candidates, although the years differ.
    QKSentInvoice *twinB = sheet.invoice<QKSentInvoice>("00003", "0022", "500", 2024);
    // The same symbol and amount come in twice below, once as money in and once as money out. A
    // received invoice is paid by money out, so the row with 300 stays in the list and the one
    // with -300 pays it.
    QKReceivedInvoice *received = sheet.invoice<QKReceivedInvoice>("00001", "33", "300");
    auto controller = sheet.open(Sheet::rows({"3.2.2025;1000,00;11;Jedna", "4.2.2025;500;22;Dvojice",
        "5.2.2025;300;33;Příjem se symbolem výdaje", "6.2.2025;-300;33;Výdaj", "7.2.2025;999;;Bez symbolu"}));
    ASSERT_TRUE(controller);
    Sheet::button(controller.get(), "selectAllButton")->click();
    // Index 1 takes the second candidate, 00003/2024. One answer is enough because a symbol with a
    // single match is paid without asking.
    Answers answers({{QStringLiteral("Select"), std::nullopt, 1}});
    Sheet::button(controller.get(), "automaticallyPayInvoicesButton")->click();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.first(),
        QStringLiteral("Fimbo found more than one invoice with variable symbol 22. Please, select the correct one."));
    EXPECT_EQ(answers.popUpTitles.first(),
        (QStringList {QStringLiteral("00002/2025 (Služby)"), QStringLiteral("00003/2024 (Služby)")}));
    // The date of payment is the date of the row, so 3.2.2025 becomes 3 February 2025.
    EXPECT_EQ(single->paidDate(), QDate(2025, 2, 3));
    EXPECT_EQ(twinB->paidDate(), QDate(2025, 2, 4));
    EXPECT_FALSE(twinA->isPaid());
    EXPECT_EQ(received->paidDate(), QDate(2025, 2, 6));
    EXPECT_EQ(Sheet::listedTitles(controller.get()),
        (QStringList {QStringLiteral("Příjem se symbolem výdaje"), QStringLiteral("Bez symbolu")}));
    // Rows used to pay invoices leave the list without becoming items of the statement.
    EXPECT_TRUE(controller->bankStatement()->items().isEmpty());
}

TEST(QKBankStatementFileImport, PayingByHandAnInvoiceAndAnAdvanceBillOfAPaidInvoice)
{
    Sheet sheet;
    // It has no variable symbol, as paying by hand goes by amount: the rows of 1000 and 500
    // together make 1500.
    QKSentInvoice *invoice = sheet.invoice<QKSentInvoice>("00007", "", "1500");
    QKSentInvoice *paid = sheet.invoice<QKSentInvoice>("00008", "", "2000");
    // An invoice that is already paid is not offered, but its unpaid advance bill of 400 has to
    // be.
    paid->setPaidDate(QDate(2025, 1, 20));
    auto *bill = new QKAdvanceBill(sheet.fixture.account());
    bill->setItemID(QStringLiteral("Z0001"));
    bill->setText(QStringLiteral("Záloha"));
    bill->setValue(QKDecimal(400));
    paid->addAdvanceBill(bill);
    auto controller = sheet.open(Sheet::rows(
        {"3.2.2025;1000;;A", "4.2.2025;500;;B", "5.2.2025;400;;Záloha", "6.2.2025;12,34;;C", "7.2.2025;-5;;D"}));
    ASSERT_TRUE(controller);

    // Nothing selected, or money in and out together: no pairing, nothing to add.
    for (const char *name : {"automaticallyPayInvoicesButton", "payInvoiceButton", "payAdvanceBillButton"})
        EXPECT_FALSE(Sheet::button(controller.get(), name)->isEnabled()) << name;
    // These rows are 12.34 in and 5 out, so the selection mixes both directions.
    Sheet::select(controller.get(), {3, 4});
    EXPECT_FALSE(Sheet::button(controller.get(), "payAdvanceBillButton")->isEnabled());
    EXPECT_FALSE(Sheet::button(controller.get(), "payInvoiceButton")->isEnabled());
    EXPECT_TRUE(controller->addButtonBox()->isHidden());

    Sheet::select(controller.get(), {3});
    {
        // The block ends this object before the next one is made, so that two timers do not
        // compete for the same alert.
        Answers answers({{QStringLiteral("OK")}});
        Sheet::button(controller.get(), "payInvoiceButton")->click();
        EXPECT_EQ(answers.messages, QStringList {QStringLiteral("There is no invoice with amount 12.34.")});
    }
    Sheet::select(controller.get(), {0, 1});
    {
        Answers answers({{QStringLiteral("OK"), std::nullopt, 0}});
        Sheet::button(controller.get(), "payInvoiceButton")->click();
        EXPECT_EQ(answers.messages, QStringList {QStringLiteral("Select invoice:")});
        EXPECT_EQ(answers.popUpTitles.value(0), QStringList {QStringLiteral("00007/2025 (Služby)")});
    }
    // Two rows paid one invoice, and the later of their dates, 3 and 4 February, is taken.
    EXPECT_EQ(invoice->paidDate(), QDate(2025, 2, 4));

    // Rows A and B have left the list, so index 0 is now the row of 400.
    Sheet::select(controller.get(), {0});
    {
        Answers answers({{QStringLiteral("OK"), std::nullopt, 0}});
        Sheet::button(controller.get(), "payAdvanceBillButton")->click();
        EXPECT_EQ(answers.messages, QStringList {QStringLiteral("Select advance bill:")});
        EXPECT_EQ(answers.popUpTitles.value(0), QStringList {QStringLiteral("Z0001/2025 (Záloha)")});
    }
    EXPECT_EQ(bill->paidDate(), QDate(2025, 2, 5));
    // Paying the advance bill leaves the payment date of its invoice as it was.
    EXPECT_EQ(paid->paidDate(), QDate(2025, 1, 20));
    EXPECT_EQ(Sheet::listedTitles(controller.get()), (QStringList {QStringLiteral("C"), QStringLiteral("D")}));
}

TEST(QKBankStatementFileImport, RowsBecomeItemsOneEachOrAggregated)
{
    Sheet sheet;
    auto controller = sheet.open(Sheet::rows(
        {"3.2.2025;-100;;Papír", "4.2.2025;-23,50;;Toner", "5.2.2025;-10;;Kabel", "6.2.2025;800;123;Tržba"}));
    ASSERT_TRUE(controller);
    QKBankStatement *statement = controller->bankStatement();
    EXPECT_TRUE(controller->addButtonBox()->isHidden());

    Sheet::select(controller.get(), {0, 1});
    EXPECT_FALSE(controller->addButtonBox()->isHidden());
    {
        Answers answers({{QStringLiteral("OK")}});
        Sheet::button(controller.get(), "addSelectedItemsButton")->click();
        EXPECT_EQ(answers.messages, QStringList {QStringLiteral("You need to select subtype first.")});
    }
    QKCashflowSubtype *subtype = sheet.expenseSubtype();
    // Takes the place of a choice in the subtype selector. The handler is called directly below,
    // with a null sender.
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(subtype), subtype->name(), subtype->name());
    controller->incomeOrExpenseSubtypeSelectorButton(nullptr, &chosen);
    controller->aggregateButton()->setChecked(true);
    {
        // Several rows become one item, so its text has to be asked for; cancelling that question
        // must leave the statement and the four rows as they were.
        Answers answers({{QStringLiteral("Cancel")}});
        Sheet::button(controller.get(), "addSelectedItemsButton")->click();
        EXPECT_EQ(answers.messages, QStringList {QStringLiteral("Enter item text:")});
    }
    EXPECT_TRUE(statement->items().isEmpty());
    EXPECT_EQ(controller->controller()->arrangedObjects().size(), 4);
    {
        Answers answers({{QStringLiteral("Add"), QStringLiteral("Kancelář")}});
        Sheet::button(controller.get(), "addSelectedItemsButton")->click();
    }
    ASSERT_EQ(statement->items().size(), 1);
    EXPECT_EQ(statement->items()[0]->text(), QStringLiteral("Kancelář"));
    // 100 and 23.50 make 123.50. The price is positive although the rows were negative; the
    // direction is kept in isExpense().
    EXPECT_EQ(statement->items()[0]->price(), QKDecimal::fromString(u"123.50"));
    EXPECT_TRUE(statement->items()[0]->isExpense());
    EXPECT_EQ(statement->items()[0]->subtype(), subtype);

    // Money in and out together cannot be added; a new selection asks for the subtype again.
    Sheet::select(controller.get(), {0, 1});
    EXPECT_TRUE(controller->addButtonBox()->isHidden());
    Sheet::select(controller.get(), {0});
    EXPECT_EQ(controller->cashflowSubtype(), nullptr);
    controller->incomeOrExpenseSubtypeSelectorButton(nullptr, &chosen);
    // An item for a single row takes its text from the row, so no alert comes and no Answers
    // object is needed.
    controller->aggregateButton()->setChecked(false);
    Sheet::button(controller.get(), "addSelectedItemsButton")->click();
    // The row Kabel has left the list, so index 0 is now Tržba, and the subtype has to be chosen
    // again for it.
    Sheet::select(controller.get(), {0});
    controller->incomeOrExpenseSubtypeSelectorButton(nullptr, &chosen);
    Sheet::button(controller.get(), "addSelectedItemsButton")->click();
    // The aggregated item, then Kabel, then Tržba. Kabel is followed by four spaces below because
    // the other four texts of its row are empty.
    ASSERT_EQ(statement->items().size(), 3);
    // The row's five texts, always joined by single spaces.
    EXPECT_EQ(statement->items()[1]->text(), QStringLiteral("Kabel    "));
    // The direction comes from the sign of the row and not from the subtype: 800 is income
    // although the chosen subtype is one for expenses.
    EXPECT_FALSE(statement->items()[2]->isExpense());
    EXPECT_EQ(statement->items()[2]->price(), QKDecimal(800));
    EXPECT_TRUE(controller->controller()->arrangedObjects().isEmpty());

    // The statement was added to the bank account when the window was created, so finishing must
    // neither add it again nor drop it.
    Sheet::button(controller.get(), "doneButton")->click();
    EXPECT_EQ(sheet.bankAccount->bankStatements().count(statement), 1);
}
