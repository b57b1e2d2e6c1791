/*
 * Drives the investment maker through its real widgets in a shown window and checks what an add
 * leaves in the delegate, the account and the expense lines. Typically a test builds lines with
 * expenseLines(), hands them to show(), ticks rows by key and calls add(), which also answers the
 * confirmation; when the add is refused, takeSheet() reads and closes the explanation. Recorder
 * keeps the delegate's arguments, so its count tells a refusal (0) from a made investment (1).
 * show() has to run before table(), field(), tick() or add(), because they all go through the
 * maker.
 */
#include "ui/controllers/QKInvestmentMakerViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "InvestmentTestLines.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKInvestmentMakerViewControllerDelegate.h"
#include "ui/controllers/_QKInvoiceItemMakerItem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds the arguments of the latest delegate call. The pointers are borrowed, so they are good
// only while the maker, the account's objects and the lines live.
struct Made
{
    QKInvestmentMakerViewController *maker = nullptr;
    QKInvestmentItem *investment = nullptr;
    QList<QKPotentialInvestmentItem *> items;
    // Counts the calls, so that a second call for the same add would show up as 2 instead of
    // passing for the first.
    int count = 0;
};

// Overwrites the stored arguments on each call but adds to the count; a test that reuses the
// recorder has to assign a fresh Made first.
class Recorder : public QKInvestmentMakerViewControllerDelegate
{
public:
    void investmentMakerViewController(QKInvestmentMakerViewController *maker, QKInvestmentItem *investment,
        const QList<QKPotentialInvestmentItem *> &items) override
    {
        made.maker = maker;
        made.investment = investment;
        made.items = items;
        ++made.count;
    }
    Made made;
};

// Gives each test its own store in a temporary directory and one account that pays VAT. The maker
// and its window are created later by show(), since the lines they offer differ from test to test.
class InvestmentMaker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        // openStore() returns something that tests true on failure, hence ASSERT_FALSE; save() is
        // checked the same way further down.
        ASSERT_FALSE(context->openStore(folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        // As a VAT payer the account has its rows counted without VAT; the last test switches this
        // off to see the other price.
        account->preferences()->setPaysVAT(true);
    }

    void TearDown() override
    {
        // Adding the maker's view to the layout made the window its parent, so deleting the window
        // deletes the view too. That happens while the maker still exists.
        window.reset();
        maker.reset();
    }

    // An expense cash document with one line for each VAT-inclusive price, at 21 %.
    QList<QKCashierDocumentItem *> expenseLines(const QStringList &prices)
    {
        auto *document = new QKCashierDocument(account);
        document->setDate(QDate(2024, 3, 5));
        account->cashier()->addExpenseDocument(document);
        QList<QKCashierDocumentItem *> lines;
        for (const QString &price : prices) {
            auto *line = new QKCashierDocumentItem(account);
            // lines.size() is read before the append, so the first text is "Machine part 1".
            line->setText(QStringLiteral("Machine part %1").arg(lines.size() + 1));
            line->setVATPercentage(QKDecimal(21));
            // Prices come in as strings and go straight to a decimal, so a value such as 37190.08
            // needs no detour through a double.
            line->setPrice(QKDecimal::fromString(price));
            document->addCashierDocumentItem(line);
            lines.append(line);
        }
        return lines;
    }

    // A failed assertion in here ends just this helper, not the test that called it. To show a
    // second maker in one test, reset window and then maker first; otherwise the old maker would
    // be replaced while the old window still stands.
    void show(const QList<QKPotentialInvestmentItem *> &lines, const QString &text = QStringLiteral("Lathe"))
    {
        maker = std::make_unique<QKInvestmentMakerViewController>(account, lines, QDate(2024, 3, 5), text);
        // The maker refers to the fixture's recorder, which is declared before it and so outlives
        // it.
        maker->setDelegate(&recorder);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(maker->view());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QTableView *table() const { return maker->tableView(); }
    // Finds a widget by its object name and type. The result is null if either differs, and the
    // callers use it unchecked, so a renamed widget has to be renamed here as well.
    template <typename T> T *field(const char *name) const
    {
        return maker->view()->findChild<T *>(QString::fromLatin1(name));
    }

    // Ticks a row the way the user does: to the row's check box, then Space.
    void tick(int row)
    {
        table()->setFocus();
        table()->setCurrentIndex(table()->model()->index(row, 0));
        QTest::keyClick(table(), Qt::Key_Space);
    }

    // Presses Add and answers the confirmation with `answer`.
    void add(const QString &answer, QStringList *texts = nullptr)
    {
        // The driver must exist before the click: the confirmation is answered while click() is
        // still running, which is why acted() can be checked right after it.
        ModalDriver driver([answer, texts](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box);
            if (texts)
                *texts = {box->text(), box->informativeText()};
            // The answer must equal the button's text exactly. With no match nothing is clicked
            // here.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        field<QPushButton>("addButton")->click();
        EXPECT_TRUE(driver.acted());
    }

    // The sheet on the maker's window, answered with OK: its message and informative text.
    QStringList takeSheet()
    {
        QWidget *sheet = nullptr;
        if (!QTest::qWaitFor([&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; },
                FimboTest::patience))
            return {};
        auto *box = qobject_cast<QMessageBox *>(sheet);
        if (!box)
            return {};
        // The texts are copied before the click, because the box may be gone once it has been
        // answered.
        const QStringList texts {box->text(), box->informativeText()};
        // Waiting until the sheet is detached keeps a following takeSheet() from picking up this
        // one again.
        box->buttons().constFirst()->click();
        (void)QTest::qWaitFor(
            [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience);
        return texts;
    }

    // Members are destroyed in reverse order, so the context goes before the directory that holds
    // its store file is removed.
    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;
    Recorder recorder;
    std::unique_ptr<QKInvestmentMakerViewController> maker;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST_F(InvestmentMaker, MakesOneInvestmentOfTheTickedRowsWithoutVATAndTheStoreKeepsIt)
{
    // 24 200 with 21 % VAT is 20 000 without it.
    QList<QKCashierDocumentItem *> lines = expenseLines({"24200", "24200", "24200", "60500"});
    // 60 500 with 21 % VAT is 50 000 without it, more than the 40 000 accepted below. The line is
    // left out because it is already invested, not because of its value.
    lines.last()->setIsInvestment(true);
    show(potentialItems(lines));

    // The invested line has no row; the others are offered unticked at their VAT-exclusive price.
    ASSERT_EQ(maker->items().size(), 3);
    EXPECT_EQ(table()->model()->rowCount(), 3);
    for (const _QKInvoiceItemMakerItem *row : maker->items()) {
        EXPECT_FALSE(row->isEnabled());
        EXPECT_EQ(row->price(), QKDecimal(20000));
    }
    EXPECT_EQ(field<QLineEdit>("textField")->text(), QStringLiteral("Lathe"));
    EXPECT_EQ(field<QSpinBox>("numberOfYearsField")->value(), 2);
    EXPECT_EQ(field<QComboBox>("typePopUp")->currentIndex(), 0);

    // One row of 20 000 is below the minimum: refused after the confirmation, nothing changes.
    tick(0);
    ASSERT_TRUE(maker->items().at(0)->isEnabled());
    add(QStringLiteral("Add"));
    EXPECT_EQ(takeSheet(),
        QStringList({QStringLiteral("You need to select more items in order to add them as an investment."),
            QStringLiteral("The VAT exclusive value doesn't reach the minimum.")}));
    EXPECT_EQ(recorder.made.count, 0);
    EXPECT_TRUE(account->investments()->items().isEmpty());
    EXPECT_FALSE(lines.at(0)->isInvestment());

    // Row 0 is still ticked after the refusal, so this second tick brings the sum to 20 000 + 20
    // 000 = 40 000, which is accepted.
    tick(1);
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKInvestmentMakerViewController.png"));
    add(QStringLiteral("Add"));
    ASSERT_EQ(recorder.made.count, 1);
    QKInvestmentItem *investment = recorder.made.investment;
    ASSERT_TRUE(investment);
    EXPECT_EQ(recorder.made.maker, maker.get());
    // The lists hold pointers, so this checks that the very same two lines were handed over, in
    // row order.
    EXPECT_EQ(recorder.made.items, potentialItems(lines.mid(0, 2)));
    EXPECT_EQ(maker->selectedItems(), recorder.made.items);
    EXPECT_EQ(account->investments()->items(), QList<QKInvestmentItem *>({investment}));
    EXPECT_EQ(investment->price(), QKDecimal(40000));
    EXPECT_EQ(investment->text(), QStringLiteral("Lathe"));
    EXPECT_EQ(investment->date(), QDate(2024, 3, 5));
    EXPECT_EQ(investment->numberOfYears(), 2);
    EXPECT_EQ(investment->type(), 0);
    EXPECT_EQ(investment->writtenOff(), QKDecimal());
    EXPECT_TRUE(lines.at(0)->isInvestment());
    EXPECT_TRUE(lines.at(1)->isInvestment());
    // The third line was offered but not ticked, so it must stay free for a later investment.
    EXPECT_FALSE(lines.at(2)->isInvestment());

    ASSERT_FALSE(context->save());
    // The saved file is opened in a second context, so the values below come from the store and
    // not from the objects made above.
    QKResult<std::unique_ptr<QKManagedObjectContext>> reopened = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(reopened.ok()) << reopened.error().debugDescription().toStdString();
    QKAccount *stored = QKAccount::accountInManagedObjectContext(reopened.value().get());
    ASSERT_EQ(stored->investments()->items().size(), 1);
    const QKInvestmentItem *kept = stored->investments()->items().first();
    // The first investment of an account gets this number.
    EXPECT_EQ(kept->itemID(), QStringLiteral("00001"));
    EXPECT_EQ(kept->price(), QKDecimal(40000));
    EXPECT_EQ(kept->text(), QStringLiteral("Lathe"));
    EXPECT_EQ(kept->date(), QDate(2024, 3, 5));
    EXPECT_EQ(kept->numberOfYears(), 2);
    EXPECT_EQ(kept->writtenOff(), QKDecimal());
    ASSERT_EQ(stored->cashier()->expenseDocuments().size(), 1);
    QList<bool> invested;
    for (const QKCashierDocumentItem *line : stored->cashier()->expenseDocuments().first()->items())
        invested.append(line->isInvestment());
    // The first two lines were ticked, the third was left alone and the fourth was marked before
    // the maker opened. The order of the lines must survive the store for this to match.
    EXPECT_EQ(invested, QList<bool>({true, true, false, true}));
}

TEST_F(InvestmentMaker, DeclinedOrTextlessAddsChangeNothingAndTypedFieldsGoIntoTheInvestment)
{
    // 48 400 with 21 % VAT is 40 000 without it, so this single row reaches the minimum and a
    // refusal below can only be about the text.
    const QList<QKCashierDocumentItem *> lines = expenseLines({"48400"});
    show(potentialItems(lines));
    tick(0);

    // The confirmation comes first; Cancel leaves everything as it was.
    QStringList confirmation;
    add(QStringLiteral("Cancel"), &confirmation);
    EXPECT_EQ(confirmation,
        QStringList({QStringLiteral("Do you really want to add these items to investments?"),
            QStringLiteral("These items will be marked as investment. This action cannot be undone.")}));
    EXPECT_EQ(recorder.made.count, 0);

    // Text cleared while typing, not yet committed: the value passes, the empty text does not.
    QLineEdit *text = field<QLineEdit>("textField");
    text->setFocus();
    text->selectAll();
    // The key goes to the field and focus stays there, so the maker has to pick up the edit
    // without the field being left first.
    QTest::keyClick(text, Qt::Key_Backspace);
    add(QStringLiteral("Add"));
    EXPECT_EQ(
        takeSheet(), QStringList({QStringLiteral("You need to specify some text for this investment."), QString()}));
    EXPECT_EQ(recorder.made.count, 0);
    EXPECT_TRUE(account->investments()->items().isEmpty());
    EXPECT_FALSE(lines.first()->isInvestment());

    // One blank is a text. Years, kind and date as the user sets them.
    QTest::keyClick(text, Qt::Key_Space);
    QSpinBox *years = field<QSpinBox>("numberOfYearsField");
    years->setFocus();
    // With the old value selected, the typed 5 replaces the default 2 instead of being added to
    // its digits.
    years->selectAll();
    QTest::keyClicks(years, QStringLiteral("5"));
    QComboBox *type = field<QComboBox>("typePopUp");
    type->setCurrentIndex(1);
    // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the test
    // sends it by hand.
    emit type->activated(1);
    field<QDateEdit>("dateField")->setDate(QDate(2024, 4, 1));
    // The row has not been ticked again since the start: its tick must have outlasted both the
    // cancelled and the refused add.
    add(QStringLiteral("Add"));
    ASSERT_EQ(recorder.made.count, 1);
    const QKInvestmentItem *investment = recorder.made.investment;
    // The blank is kept as typed; trimming it would turn an accepted text into an empty one.
    EXPECT_EQ(investment->text(), QStringLiteral(" "));
    EXPECT_EQ(investment->numberOfYears(), 5);
    EXPECT_EQ(investment->type(), 1);
    EXPECT_EQ(investment->date(), QDate(2024, 4, 1));
    EXPECT_EQ(investment->price(), QKDecimal(40000));
}

TEST_F(InvestmentMaker, RowsCountWithoutVATForAPayerAndWithVATOtherwise)
{
    for (const bool paysVAT : {true, false}) {
        SCOPED_TRACE(paysVAT ? "payer" : "non-payer");
        account->preferences()->setPaysVAT(paysVAT);
        // The two strings are the prices without and with VAT: 37 190.08 × 1.21 is about 45 000.
        // The payer's price is refused and the non-payer's accepted, so one line shows which of
        // them is counted.
        FixedInvestmentLine line(account, "37190.08", "45000");
        // The recorder is shared by both rounds, so its count has to start from 0 again.
        recorder.made = Made();
        show({&line});
        tick(0);
        EXPECT_EQ(maker->items().first()->price(), QKDecimal::fromString(paysVAT ? u"37190.08" : u"45000"));
        add(QStringLiteral("Add"));
        if (paysVAT) {
            // value(0) gives an empty string when takeSheet() found nothing, so a sheet that fails
            // to appear is a failed comparison and not a crash.
            EXPECT_EQ(takeSheet().value(0),
                QStringLiteral("You need to select more items in order to add them as an investment."));
            EXPECT_EQ(recorder.made.count, 0);
            EXPECT_FALSE(line.isInvestment_Temp());
        } else {
            ASSERT_EQ(recorder.made.count, 1);
            EXPECT_EQ(recorder.made.investment->price(), QKDecimal(45000));
            EXPECT_TRUE(line.isInvestment_Temp());
        }
        // The line is local to this round and the maker holds a pointer to it, so window and maker
        // have to go before the round ends.
        window.reset();
        maker.reset();
    }
}
