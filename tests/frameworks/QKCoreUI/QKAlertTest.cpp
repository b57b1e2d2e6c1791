/*
 * Tests of the alert in both its forms: runModal, which blocks until a button answers, and
 * beginSheetModal, which returns at once and calls a completion later. For the blocking form a
 * ModalDriver is created first, and its callback gets the open dialog and has to end it with a
 * click or a key. Buttons answer by position, counted from 1000 in the order they were added. The
 * forms with a text field answer with an optional string, where no value means cancelled.
 */
#include "ModalDriver.h"

#include "FimboTest.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopUpButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The order of the addButton calls fixes the codes: Cancel 1000, Keep a Copy 1001, Delete 1002.
// Several tests below rely on these positions and titles, so a change here reaches all of them.
QKAlert threeButtonAlert()
{
    QKAlert alert;
    alert.setMessageText(QStringLiteral("Delete the invoice 2024/0012?"));
    alert.setInformativeText(QStringLiteral("This action cannot be undone."));
    alert.addButton(QStringLiteral("Cancel"));
    alert.addButton(QStringLiteral("Keep a Copy"));
    QKAlert::setHasDestructiveAction(alert.addButton(QStringLiteral("Delete")));
    return alert;
}

// Matches the full button text and returns the first hit, or null if there is none. The callers
// click the result directly, so the title they pass has to match one of the dialog's buttons
// exactly.
QPushButton *buttonTitled(QWidget *modal, const QString &title)
{
    for (auto *button : modal->findChildren<QPushButton *>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(QKAlert, EachButtonAnswersItsPositionFromOneThousand)
{
    const QList<QPair<QString, int>> cases {{"Cancel", 1000}, {"Keep a Copy", 1001}, {"Delete", 1002}};
    for (const auto &[title, expected] : cases) {
        QKAlert alert = threeButtonAlert();
        // The title is copied into the lambda with an initialiser because C++17 does not let a
        // lambda capture a structured binding by name. The driver has to exist before runModal,
        // which does not return until the callback has clicked.
        ModalDriver driver([title = title](QWidget *modal) { buttonTitled(modal, title)->click(); });
        EXPECT_EQ(alert.runModal(), expected) << title.toStdString();
    }
}

TEST(QKAlert, ButtonsKeepTheOrderAddedWithTheFirstRightmost)
{
    QKAlert alert = threeButtonAlert();
    const QList<QPushButton *> buttons = alert.buttons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons.at(0)->text(), "Cancel");
    EXPECT_EQ(buttons.at(2)->text(), "Delete");
    EXPECT_TRUE(QKAlert::hasDestructiveAction(buttons.at(2)));
    EXPECT_FALSE(QKAlert::hasDestructiveAction(buttons.at(0)));
    // A destructive button must also look different, which is checked by its text colour against
    // that of an ordinary button.
    EXPECT_NE(
        buttons.at(2)->palette().color(QPalette::ButtonText), buttons.at(0)->palette().color(QPalette::ButtonText));

    // Positions, the default button and the screenshot are examined while the dialog is open, as
    // the box is laid out for showing only then.
    ModalDriver driver([&](QWidget *modal) {
        // The buttons stand where the box's layout put them.
        QApplication::sendPostedEvents();
        // Positions are mapped to the dialog so that they share one coordinate system. A larger x
        // lies further right, so the first button is rightmost and the third leftmost.
        EXPECT_GT(buttons.at(0)->mapTo(modal, QPoint()).x(), buttons.at(1)->mapTo(modal, QPoint()).x());
        EXPECT_GT(buttons.at(1)->mapTo(modal, QPoint()).x(), buttons.at(2)->mapTo(modal, QPoint()).x());
        EXPECT_TRUE(buttons.at(0)->isDefault());
        FimboTest::saveScreenshot(modal, QStringLiteral("QKAlert.png"));
        // The click ends runModal; without it the test would stay in the dialog.
        buttons.at(0)->click();
    });
    alert.runModal();
}

TEST(QKAlert, ReturnAnswersTheFirstButtonAndEscapeTheCancelButton)
{
    {
        QKAlert alert;
        alert.addButton(QStringLiteral("Continue"));
        alert.addCancelButton();
        ModalDriver driver([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
        EXPECT_EQ(alert.runModal(), QKAlert::FirstButtonReturn);
    }
    {
        // Cancel need not be first: Escape finds it wherever it is.
        QKAlert alert;
        // With Continue first and Cancel second, Escape has to answer the second code, 1001, and
        // not simply the first or the last-resort button.
        alert.addButton(QStringLiteral("Continue"));
        alert.addCancelButton();
        ModalDriver driver([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        EXPECT_EQ(alert.runModal(), QKAlert::SecondButtonReturn);
    }
}

TEST(QKAlert, EscapeWithoutACancelButtonLeavesTheAlertOpen)
{
    QKAlert alert;
    alert.addOKButton();
    alert.addButton(QStringLiteral("More Information..."));
    bool stillOpen = false;
    // Two ways of dismissing the dialog are tried, the Escape key and close(), and neither may end
    // it. The visibility is noted inside the callback, since after runModal the dialog is gone in
    // any case.
    ModalDriver driver([&](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        modal->close();
        // Anything that the key or the close has queued gets its turn here, so the visibility read
        // next is the settled state and not one just before a delayed hide.
        EXPECT_TRUE(FimboTest::runQueuedWork());
        stillOpen = modal->isVisible();
        // The alert is left by an ordinary button in the end. Its code, 1001, also shows that the
        // earlier attempts did not already provide the answer.
        buttonTitled(modal, QStringLiteral("More Information..."))->click();
    });
    EXPECT_EQ(alert.runModal(), QKAlert::SecondButtonReturn);
    EXPECT_TRUE(stillOpen);
}

TEST(QKAlert, AnAlertWithoutButtonsGetsOK)
{
    QKAlert alert;
    alert.setMessageText(QStringLiteral("Done."));
    ModalDriver driver([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(alert.runModal(), QKAlert::FirstButtonReturn);
    // The buttons are read after runModal, so the test does not fix the moment at which the OK
    // button is added. The size is asserted first because first() on an empty list is not allowed.
    ASSERT_EQ(alert.buttons().size(), 1);
    EXPECT_EQ(alert.buttons().first()->text(), "OK");
}

TEST(QKAlert, TextFieldGivesTheTextOnTheFirstButtonOnly)
{
    {
        QKAlert alert;
        alert.addOKButton();
        alert.addCancelButton();
        ModalDriver driver([](QWidget *modal) {
            auto *field = modal->findChild<QLineEdit *>();
            // The assertion leaves just the lambda when it fails, not the surrounding test, and it
            // works here because the lambda returns nothing.
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), "1");
            EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
            // The field starts with "1". Selecting it makes the typed digits replace it; without
            // this step they would follow it and the result would be "112".
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("12"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        // The first argument is the initial text and the second chooses hidden input: false shows
        // the characters, true turns on the password echo as in the next block.
        EXPECT_EQ(alert.runModal(QStringLiteral("1"), false), std::optional<QString>(QStringLiteral("12")));
    }
    {
        QKAlert alert;
        alert.addOKButton();
        alert.addCancelButton();
        ModalDriver driver([](QWidget *modal) {
            auto *field = modal->findChild<QLineEdit *>();
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, QStringLiteral("secret"));
            QTest::keyClick(field, Qt::Key_Escape);
        });
        // Text was typed before Escape, yet the answer holds no value: cancelling discards the
        // entry.
        EXPECT_EQ(alert.runModal(QString(), true), std::nullopt);
    }
    {
        // An empty entry is still an answer, distinct from Cancel.
        QKAlert alert;
        alert.addOKButton();
        alert.addCancelButton();
        ModalDriver driver([](QWidget *modal) { buttonTitled(modal, QStringLiteral("OK"))->click(); });
        EXPECT_EQ(alert.runModal(QString(), true), std::optional<QString>(QString()));
    }
}

TEST(QKAlert, SheetCompletionRunsOnceAfterTheAlertIsHidden)
{
    QWidget window;
    window.resize(500, 300);
    window.show();
    int calls = 0;
    int response = 0;
    bool hiddenWhenCalled = false;
    // Taken from the alert before it goes out of scope and used long after, so the message box has
    // to live on until its sheet has answered.
    QMessageBox *box = nullptr;
    {
        QKAlert alert = threeButtonAlert();
        box = alert.window();
        // The call returns while the sheet is still to be answered. The completion refers to local
        // variables of the test, which therefore stand outside the inner block and stay alive
        // until the wait below has seen the call.
        alert.beginSheetModal(&window, [&](int code) {
            ++calls;
            response = code;
            hiddenWhenCalled = !box->isVisible();
        });
        // The alert may go out of scope while its sheet is up.
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, FimboTest::patience));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    buttonTitled(box, QStringLiteral("Keep a Copy"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, FimboTest::patience));
    // Once the first call has arrived, queued work is run so that a second one would have a chance
    // to show up. Only then does a count of 1 mean that the completion ran once.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(response, QKAlert::SecondButtonReturn);
    EXPECT_TRUE(hiddenWhenCalled);
}

TEST(QKAlert, SheetWithTextFieldHandsTheTextOrNothing)
{
    QWidget window;
    window.resize(500, 300);
    window.show();
    // The starting text tells a completion that never ran from one that ran and handed over no
    // value.
    std::optional<QString> first = QStringLiteral("unset");
    std::optional<QString> second = QStringLiteral("unset");
    {
        QKAlert alert;
        alert.setMessageText(QStringLiteral("Enter personal ID:"));
        alert.addButton(QStringLiteral("Search..."));
        alert.addCancelButton();
        alert.beginSheetModal(QString(), false, &window, [&](std::optional<QString> text) { first = text; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return alert.window()->isVisible(); }, FimboTest::patience));
        QTest::keyClicks(alert.textField(), QStringLiteral("27074358"));
        QTest::keyClick(alert.textField(), Qt::Key_Return);
    }
    // There is no wait before this check: the completion has to have run by the time Return has
    // been handled and the block has ended.
    EXPECT_EQ(first, std::optional<QString>(QStringLiteral("27074358")));
    {
        QKAlert alert;
        alert.addOKButton();
        alert.addCancelButton();
        alert.beginSheetModal(QStringLiteral("x"), true, &window, [&](std::optional<QString> text) { second = text; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return alert.window()->isVisible(); }, FimboTest::patience));
        QTest::keyClick(alert.window(), Qt::Key_Escape);
    }
    // An optional without a value is unequal to any text, so the wait ends on a cancelled answer
    // too and the next line then tells the two apart.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second != QStringLiteral("unset"); }, FimboTest::patience));
    EXPECT_EQ(second, std::nullopt);
}

TEST(QKAlert, PopUpAccessoryOffersItemsAndSubmenuItems)
{
    auto *plain = new QAction(QStringLiteral("00012/2024 (Web hosting)"));
    plain->setData(12);
    auto *group = new QAction(QStringLiteral("Account B"));
    auto *submenu = new QMenu;
    auto *nested = submenu->addAction(QStringLiteral("00003/2024 (Design)"));
    nested->setData(3);
    // An action with a menu becomes an entry that opens further choices. The group itself carries
    // no data; the item nested in it does.
    group->setMenu(submenu);

    QKAlert alert;
    alert.setMessageText(QStringLiteral("Select an invoice to add the time to:"));
    alert.addOKButton();
    alert.addCancelButton();
    QKPopUpButton *popUp = alert.createAccessoryPopUpButton({plain, group});
    EXPECT_EQ(alert.accessoryView(), popUp);
    EXPECT_EQ(popUp->selectedItem(), plain);
    EXPECT_EQ(popUp->text(), plain->text());

    QSignalSpy chosen(popUp, &QKPopUpButton::activated);
    // Selecting by index from code must not emit activated, which is kept for choices made by the
    // user. That is why the count is 1 at the end and not 2.
    popUp->selectItemAtIndex(0);
    EXPECT_EQ(chosen.count(), 0) << "a programmatic selection is not a choice";
    ModalDriver driver([&](QWidget *modal) {
        EXPECT_TRUE(popUp->isVisible());
        EXPECT_TRUE(modal->isAncestorOf(popUp));
        // Triggering the nested action stands for the user picking it from the submenu. Return
        // then confirms the alert with its first button.
        nested->trigger();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(alert.runModal(), QKAlert::FirstButtonReturn);
    ASSERT_EQ(popUp->selectedItem(), nested);
    EXPECT_EQ(popUp->selectedItem()->data().toInt(), 3);
    // The index counts the top-level items, so a selected submenu item has none and gives -1. Code
    // that needs the choice has to use selectedItem and its data.
    EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
    EXPECT_EQ(chosen.count(), 1);
    // QAction::setMenu does not take ownership, so the test deletes the menu. The nested action is
    // a child of it and goes with it, which is why this comes after the last look at the
    // selection.
    delete submenu;
}

TEST(QKAlert, AlertForAnErrorShowsItsTexts)
{
    // The third argument becomes the message text and the fourth the informative text. The alert
    // has its OK button right after construction, without being run.
    const QKError error(QStringLiteral("QKAccountDocumentError"), 4, QStringLiteral("The account could not be saved."),
        QStringLiteral("The disk is full."));
    QKAlert alert(error);
    EXPECT_EQ(alert.messageText(), "The account could not be saved.");
    EXPECT_EQ(alert.informativeText(), "The disk is full.");
    ASSERT_EQ(alert.buttons().size(), 1);
    EXPECT_EQ(alert.buttons().first()->text(), "OK");
}
