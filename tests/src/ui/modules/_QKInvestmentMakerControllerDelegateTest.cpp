/*
 * Drives the offer to add lines to investments through a shown window. Calling investWithItems()
 * leads either to a maker in a popover below the command's button or, when the lines are worth too
 * little, to a refusal sheet on the module's window. The fixture's helpers find these windows and
 * answer them with key presses and clicks, so a test follows offer, change, question and outcome.
 * The tests cover the minimum value, the question asked before a maker is dropped, and an
 * investment that is really added. Lines are passed as plain pointers, so a test closes the maker
 * before its lines go out of scope.
 */
#include "ui/modules/abstract/_QKInvestmentMakerControllerDelegate.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboTest.h"
#include "InvestmentTestLines.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKWindowController.h"
#include "SentInvoicesListModule.h"
#include "ui/controllers/QKInvestmentMakerViewController.h"
#include "ui/controllers/_QKInvoiceItemMakerItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// A list module in a window with the command's button above it, as a module's toolbar has.
class InvestmentOffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module = std::make_unique<SentInvoicesListModule>(fixture.account(), false);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        button = new QPushButton(QStringLiteral("Add to Investments..."), window.get());
        layout->addWidget(button);
        // Adding the view to the layout makes it a child of the window, which matters for the
        // order in TearDown.
        layout->addWidget(module->view());
        window->resize(700, 500);
        window->show();
        // The popover is placed relative to the button on screen, so the window has to be exposed
        // before anything is offered.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The module goes first, while the window holding its view still exists. Left to the
        // members' own destruction, which runs in reverse order of declaration, the window would
        // go first and take the view with it.
        module.reset();
        window.reset();
    }

    void setPaysVAT(bool paysVAT) { fixture.account()->preferences()->setPaysVAT(paysVAT); }

    // Date and text are the same for each offer; tests recognise a fresh maker, or the investment
    // made from it, by "Lathe" and 5 March 2024.
    void offer(const QList<QKPotentialInvestmentItem *> &lines)
    {
        module->investWithItems(lines, QDate(2024, 3, 5), QStringLiteral("Lathe"), button);
    }

    // The maker's view in the open popover, found as the user sees it.
    static QWidget *makerView()
    {
        // Looks below visible top-level windows and gives null when no maker is there, so tests
        // can wait on it for opening as well as closing.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *view = top->findChild<QWidget *>(QStringLiteral("QKInvestmentMakerViewController")))
                return view;
        }
        return nullptr;
    }
    // Needs an open maker: makerView() is used without a null check, so wait for it before calling
    // this, isTicked() or tick().
    static QTableView *rows() { return makerView()->findChild<QTableView *>(QStringLiteral("tableView")); }
    static bool isTicked(int row)
    {
        return rows()->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    static void tick(int row)
    {
        // The key goes to the table's current row, so the row has to be made current before Space
        // is pressed.
        QTableView *table = rows();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(row, 0));
        QTest::keyClick(table, Qt::Key_Space);
    }

    // Does `act`, then answers the alert it brings up with `answer`; its texts and whether the
    // answer's button was marked destructive.
    struct Alert
    {
        // The message comes first and the informative text second; empty if no alert was answered.
        QStringList texts;
        bool destructive = false;
    };
    static Alert answerAlert(const QString &answer, const std::function<void()> &act)
    {
        Alert alert;
        // The driver has to exist before act() runs, because an alert may spin its own event loop
        // inside act(), which would then not return until something answers it.
        ModalDriver driver([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box);
            alert.texts = {box->text(), box->informativeText()};
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer) {
                    // Read before the click, since the click ends the alert and its buttons may go
                    // with it.
                    alert.destructive = QKAlert::hasDestructiveAction(qobject_cast<QPushButton *>(button));
                    button->click();
                }
            }
        });
        act();
        (void)QTest::qWaitFor(
            [&] { return driver.acted() && !QApplication::activeModalWidget(); }, FimboTest::patience);
        // If no alert came up, the test fails here once the wait is over, and the caller gets an
        // empty Alert.
        EXPECT_TRUE(driver.acted());
        return alert;
    }

    // Closes the maker by Escape and expects the question even when nothing was changed in it. It
    // returns after the maker has gone, so lines offered to it may be destroyed afterwards.
    static void discard()
    {
        (void)answerAlert(QStringLiteral("Discard"), [] { QTest::keyClick(rows(), Qt::Key_Escape); });
        EXPECT_TRUE(QTest::qWaitFor([] { return makerView() == nullptr; }, FimboTest::patience));
    }

    // The sheet on the module's window, answered with OK: its message and informative text.
    QStringList takeSheet()
    {
        QWidget *sheet = nullptr;
        // The condition also stores the sheet it finds. Without a sheet the result is an empty
        // list, so callers see a failed comparison and not a crash.
        if (!QTest::qWaitFor([&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; },
                FimboTest::patience))
            return {};
        auto *box = qobject_cast<QMessageBox *>(sheet);
        if (!box)
            return {};
        // The texts are copied before the click, because the box may not outlive it. The wait
        // afterwards keeps the next offer from finding this sheet again.
        const QStringList texts {box->text(), box->informativeText()};
        box->buttons().constFirst()->click();
        (void)QTest::qWaitFor(
            [&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, FimboTest::patience);
        return texts;
    }

    // Declared first and so destroyed last: the module works on this fixture's account.
    ModuleTestAccount fixture;
    std::unique_ptr<SentInvoicesListModule> module;
    std::unique_ptr<QWidget> window;
    // Owned by the window, so it is not to be used once the window is reset.
    QPushButton *button = nullptr;
};

} // namespace

TEST_F(InvestmentOffer, OpensTheMakerOnlyForLinesWorthTheMinimum)
{
    struct Case
    {
        const char *name;
        // Decides which of a line's two values counts: the exclusive one for a VAT payer, the
        // inclusive one otherwise.
        bool paysVAT;
        // VAT-exclusive, VAT-inclusive, invested.
        std::vector<std::tuple<const char *, const char *, bool>> lines;
        // Rows of the maker, or -1 for the refusal sheet.
        int rows;
    };
    // The minimum is 40000. 20000 + 19999.99 = 39999.99 is refused, while 20000 + 20000 just
    // passes. A single line of 37190.08 without VAT and 45000 with it is refused for a payer and
    // accepted for a non-payer. With an invested line beside it, the line of 48400 has to reach
    // the minimum alone and gets the only row.
    const std::vector<Case> cases {
        {"one hundredth short", true, {{"20000", "24200", false}, {"19999.99", "24199.99", false}}, -1},
        {"exactly the minimum", true, {{"20000", "24200", false}, {"20000", "24200", false}}, 2},
        {"payer: over only with VAT", true, {{"37190.08", "45000", false}}, -1},
        {"non-payer: the same line with VAT", false, {{"37190.08", "45000", false}}, 1},
        {"invested lines count nothing and get no row", false, {{"50000", "60500", true}, {"40000", "48400", false}},
            1},
        {"only invested lines", true, {{"50000", "60500", true}}, -1},
        {"no lines", false, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setPaysVAT(c.paysVAT);
        // Owns the lines, while items holds plain pointers to them. Holding them by unique_ptr
        // keeps the addresses valid as the vector grows.
        std::vector<std::unique_ptr<FixedInvestmentLine>> lines;
        QList<QKPotentialInvestmentItem *> items;
        for (const auto &[exclusive, inclusive, invested] : c.lines) {
            lines.push_back(std::make_unique<FixedInvestmentLine>(fixture.account(), exclusive, inclusive, invested));
            items.append(lines.back().get());
        }
        offer(items);
        if (c.rows < 0) {
            EXPECT_EQ(takeSheet(),
                QStringList({QStringLiteral("You need to select more items in order to add them as an investment."),
                    c.paysVAT ? QStringLiteral("The VAT exclusive value doesn't reach the minimum.")
                              : QStringLiteral("The value doesn't reach the minimum.")}));
            EXPECT_EQ(makerView(), nullptr);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return makerView() != nullptr; }, FimboTest::patience));
        EXPECT_EQ(rows()->model()->rowCount(), c.rows);
        // Shown below the command's button.
        EXPECT_GE(makerView()->window()->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y() - 1);
        // Has to come before the end of the pass, where the lines the maker was offered are
        // destroyed.
        discard();
    }
}

TEST_F(InvestmentOffer, ClickingOutsideAsksBeforeTheMakerIsDiscarded)
{
    FixedInvestmentLine first(fixture.account(), "20000", "24200");
    FixedInvestmentLine second(fixture.account(), "20000", "24200");
    setPaysVAT(true);
    offer({&first, &second});
    ASSERT_TRUE(QTest::qWaitFor([] { return makerView() != nullptr; }, FimboTest::patience));
    // Ticks the second row and leaves the first alone, so the check after Cancel can tell kept
    // ticks from ticks that were reset or all set.
    tick(1);
    auto *text = makerView()->findChild<QLineEdit *>(QStringLiteral("textField"));
    text->setText(QStringLiteral("Milling machine"));

    // The click lands in the module's own table, outside the popover.
    const Alert kept = answerAlert(
        QStringLiteral("Cancel"), [this] { QTest::mouseClick(module->tableView()->viewport(), Qt::LeftButton); });
    EXPECT_EQ(kept.texts,
        QStringList({QStringLiteral("You are about to discard all changes you've made to this investment."),
            QStringLiteral("This action cannot be undone.")}));
    ASSERT_NE(makerView(), nullptr);
    EXPECT_TRUE(isTicked(1));
    EXPECT_FALSE(isTicked(0));
    // Uses the field found before the question, so it relies on Cancel leaving the same maker
    // open.
    EXPECT_EQ(text->text(), QStringLiteral("Milling machine"));

    const Alert gone = answerAlert(
        QStringLiteral("Discard"), [this] { QTest::mouseClick(module->tableView()->viewport(), Qt::LeftButton); });
    EXPECT_TRUE(gone.destructive);
    EXPECT_TRUE(QTest::qWaitFor([] { return makerView() == nullptr; }, FimboTest::patience));
    // The ticked line must have left no trace: no investment in the account and no mark on the
    // line.
    EXPECT_TRUE(fixture.account()->investments()->items().isEmpty());
    EXPECT_FALSE(second.isInvestment_Temp());
}

TEST_F(InvestmentOffer, OfferingAgainWhileTheMakerIsOpenAsksBeforeItsWorkIsDropped)
{
    FixedInvestmentLine first(fixture.account(), "20000", "24200");
    FixedInvestmentLine second(fixture.account(), "20000", "24200");
    setPaysVAT(true);
    offer({&first, &second});
    ASSERT_TRUE(QTest::qWaitFor([] { return makerView() != nullptr; }, FimboTest::patience));
    auto *text = makerView()->findChild<QLineEdit *>(QStringLiteral("textField"));
    text->setText(QStringLiteral("Milling machine"));

    // The second offer is itself the act that brings up the question; after Cancel the first maker
    // stays, with the text typed into it.
    const Alert kept = answerAlert(QStringLiteral("Cancel"), [&] { offer({&first, &second}); });
    EXPECT_EQ(
        kept.texts.value(0), QStringLiteral("You are about to discard all changes you've made to this investment."));
    ASSERT_NE(makerView(), nullptr);
    EXPECT_EQ(
        makerView()->findChild<QLineEdit *>(QStringLiteral("textField"))->text(), QStringLiteral("Milling machine"));

    (void)answerAlert(QStringLiteral("Discard"), [&] { offer({&first, &second}); });
    ASSERT_TRUE(QTest::qWaitFor([] { return makerView() != nullptr; }, FimboTest::patience));
    // The typed text would mean the old maker was still there; the offer's own text shows that
    // another one was opened.
    EXPECT_EQ(makerView()->findChild<QLineEdit *>(QStringLiteral("textField"))->text(), QStringLiteral("Lathe"))
        << "a new maker with the offer's own text";
    // Both lines are locals of this test, so the maker has to close before they are destroyed.
    discard();
}

TEST_F(InvestmentOffer, AnAddedInvestmentClosesTheMakerWithoutAskingAndItsLinesAreNotOfferedAgain)
{
    setPaysVAT(true);
    auto *document = new QKCashierDocument(fixture.account());
    fixture.account()->cashier()->addExpenseDocument(document);
    QList<QKCashierDocumentItem *> lines;
    for (int i = 0; i < 3; ++i) {
        auto *line = new QKCashierDocumentItem(fixture.account());
        line->setVATPercentage(QKDecimal(21));
        // The price includes VAT: 24200 / 1.21 = 20000 without it, so two such lines just reach
        // the minimum.
        line->setPrice(QKDecimal(24200));
        document->addCashierDocumentItem(line);
        lines.append(line);
    }
    offer(potentialItems(lines));
    ASSERT_TRUE(QTest::qWaitFor([] { return makerView() != nullptr; }, FimboTest::patience));
    // Leaves the middle row out, so the marks checked below must follow the rows ticked and not
    // merely their number.
    tick(0);
    tick(2);

    // The only question is the confirmation: a discard question would be a second alert.
    auto *add = makerView()->findChild<QPushButton *>(QStringLiteral("addButton"));
    const Alert confirmation = answerAlert(QStringLiteral("Add"), [add] { add->click(); });
    EXPECT_EQ(confirmation.texts.value(0), QStringLiteral("Do you really want to add these items to investments?"));
    EXPECT_TRUE(QTest::qWaitFor([] { return makerView() == nullptr; }, FimboTest::patience));
    // Lets work that was queued while closing run, so that a late discard question would be up
    // when the next line looks for one.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_EQ(fixture.account()->investments()->items().size(), 1);
    const QKInvestmentItem *investment = fixture.account()->investments()->items().first();
    // The two ticked lines without VAT: 2 x 20000 = 40000, as this account pays VAT.
    EXPECT_EQ(investment->price(), QKDecimal(40000));
    EXPECT_EQ(investment->text(), QStringLiteral("Lathe"));
    EXPECT_EQ(investment->date(), QDate(2024, 3, 5));
    EXPECT_EQ(QList<bool>({lines[0]->isInvestment(), lines[1]->isInvestment(), lines[2]->isInvestment()}),
        QList<bool>({true, false, true}));

    // The same document again: only the line left counts, and it is short of the minimum.
    offer(potentialItems(lines));
    // Taking the text with value() gives an empty string if no sheet came, so the comparison fails
    // without reading past the list.
    EXPECT_EQ(takeSheet().value(1), QStringLiteral("The VAT exclusive value doesn't reach the minimum."));
    EXPECT_EQ(makerView(), nullptr);
}
