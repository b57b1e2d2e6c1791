/*
 * Exercises the popover that adds, edits, removes and picks the default among an account's bank
 * accounts, next to a separate pop-up button listing the same accounts. The tests act through
 * clicks and typed keys where they can, then compare three views of the result: the model, the
 * popover's controllers and the titles in the pop-up. This shows whether a change made in the
 * editor reaches the other control. The last test stands apart and checks how a value transformer
 * names statement item types.
 */
#include "ControlsTestAccount.h"

#include "ModalDriver.h"

#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboTest.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"
#include "ui/controls/buttons/selectors/_QKBankAccountsEditorViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/util/value_transformers/QKApplicationValueTransformers.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Keys as a keyboard sends them, Czech letters included (QTest::keyClicks knows ASCII only).
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // In `Běžný`, for example, `B` is 0x42 and goes through keyClick, while `ě` is 0x11B and
        // is sent as a key event that carries the character as text with no known key code.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Holds the account, a window with both controls, and the opened popover's controller. The layout
// hands the two buttons to `window`, which deletes them. As `fixture` is declared before `window`,
// it is destroyed after it, so the controls never outlive the account they show.
struct Editor
{
    ControlsTestAccount fixture;
    QWidget window;
    QKBankAccountsEditorButton *button = new QKBankAccountsEditorButton;
    QKBankAccountsPopUpButton *popUp = new QKBankAccountsPopUpButton;
    _QKBankAccountsEditorViewController *controller = nullptr;

    // Adds one bank account per name, in order, before the controls get their owner, then clicks
    // the button to open the popover. If that fails, `controller` stays null, so each test asserts
    // it before calling a helper that uses it.
    explicit Editor(const QStringList &names)
    {
        for (const QString &name : names) {
            auto *bankAccount = new QKBankAccount(fixture.account());
            bankAccount->setName(name);
            fixture.account()->bank()->addBankAccount(bankAccount);
        }
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(popUp);
        layout->addWidget(button);
        button->setOwner(&fixture);
        // Without a none item the pop-up's titles correspond one to one to the bank accounts,
        // which lets the tests compare sizes and whole lists.
        popUp->setIncludesNoneItem(false);
        popUp->setOwner(&fixture);
        popUp->awakeFromNib();
        window.resize(300, 120);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets pending events run, so that a popover opened by the click is there when its content
        // controller is fetched.
        QApplication::processEvents();
        controller = button->popover()
            ? qobject_cast<_QKBankAccountsEditorViewController *>(button->popover()->contentViewController())
            : nullptr;
        EXPECT_TRUE(controller);
        if (controller) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
        }
    }

    QPushButton *control(const char *name) const
    {
        return controller->view()->findChild<QPushButton *>(QLatin1String(name));
    }
    QLineEdit *field(const char *name) const { return controller->view()->findChild<QLineEdit *>(QLatin1String(name)); }
    // Names as the model holds them. `popUpTitles` gives what the pop-up displays, so comparing
    // each with the expected list tells a wrong model from a stale control.
    QStringList names() const
    {
        QStringList list;
        for (QKBankAccount *bankAccount : fixture.account()->bank()->bankAccounts())
            list.append(bankAccount->name());
        return list;
    }
    QStringList popUpTitles() const
    {
        QStringList list;
        for (QAction *item : popUp->itemArray())
            list.append(item->text());
        return list;
    }

    // Presses `button` and answers the alert it shows with `answer`; the alert's texts.
    QStringList pressAnswering(QPushButton *pressed, const QString &answer) const
    {
        QStringList texts;
        // Set up before the click because the alert appears while the click is being handled. The
        // message goes in at index 0 and the informative text at index 1. The answer must equal a
        // button's label exactly, otherwise nothing is pressed.
        ModalDriver driver([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text() << box->informativeText();
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == answer)
                        b->click();
            }
        });
        QTest::mouseClick(pressed, Qt::LeftButton);
        // Without this check a button that shows no alert would merely return an empty list, and
        // callers that ignore the texts would not notice.
        EXPECT_TRUE(driver.acted());
        return texts;
    }
};

} // namespace

TEST(QKBankAccountsEditor, TheOnlyAccountIsNeverRemoved)
{
    Editor editor({QStringLiteral("Běžný účet")});
    ASSERT_TRUE(editor.controller);
    editor.controller->arrayController()->setSelectionIndex(0);
    const QStringList texts = editor.pressAnswering(editor.control("removeButton"), QStringLiteral("OK"));
    // Comparing the whole list also proves that a single alert came up, since a second one would
    // add two more texts.
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("You cannot remove your only bank account."),
            QStringLiteral("One bank account must always be present.")}));
    EXPECT_EQ(editor.names(), QStringList {QStringLiteral("Běžný účet")});
}

TEST(QKBankAccountsEditor, AddedAccountIsEditedInPlaceAndListedByEveryPopUp)
{
    Editor editor({QStringLiteral("Běžný účet")});
    ASSERT_TRUE(editor.controller);
    QTest::mouseClick(editor.control("addButton"), Qt::LeftButton);
    // The size is asserted, not just expected, because the next line takes the last entry as the
    // new account. With one entry it would pick the original.
    ASSERT_EQ(editor.fixture.account()->bank()->bankAccounts().size(), 2);
    QKBankAccount *added = editor.fixture.account()->bank()->bankAccounts().last();
    EXPECT_EQ(editor.controller->objectController()->content(), added);
    EXPECT_EQ(editor.controller->arrayController()->selectedObjects(), QList<QObject *>({added}));
    // Adding selects the new account for editing but leaves the default where it was.
    EXPECT_NE(editor.fixture.account()->bank()->defaultBankAccount(), added);
    EXPECT_EQ(editor.popUpTitles().size(), 2);

    // Typed as a user types, each field left by clicking into the next one.
    QLineEdit *name = editor.field("nameField");
    ASSERT_TRUE(name && name->isEnabled());
    name->setFocus();
    typeKeys(name, QStringLiteral("Spořicí účet Šárky"));
    QLineEdit *number = editor.field("accountNumberField");
    // The click moves the focus, which ends editing in the name field and commits its text. The
    // IBAN field has no next field to click, so it is committed with Return below.
    QTest::mouseClick(number, Qt::LeftButton);
    typeKeys(number, QStringLiteral("19-2000145399"));
    QLineEdit *iban = editor.field("ibanField");
    QTest::mouseClick(iban, Qt::LeftButton);
    typeKeys(iban, QStringLiteral("CZ6508000000192000145399"));
    QTest::keyClick(iban, Qt::Key_Return);
    EXPECT_EQ(added->name(), QStringLiteral("Spořicí účet Šárky"));
    EXPECT_EQ(added->accountNumber(), QStringLiteral("19-2000145399"));
    EXPECT_EQ(added->iban(), QStringLiteral("CZ6508000000192000145399"));

    // The bank list gives the code, not the title.
    QKSelectorButtonItem bank(QVariant(), QStringLiteral("0800"), QStringLiteral("Česká spořitelna, a.s."));
    // Calls the handler directly with a made-up item instead of opening the bank list. The item
    // carries both a code and a title, so the checks show which of the two is stored.
    editor.controller->bankSelectorButton(nullptr, &bank);
    EXPECT_EQ(added->bankID(), QStringLiteral("0800"));
    EXPECT_EQ(editor.field("bankIDField")->text(), QStringLiteral("0800"));
    FimboTest::saveScreenshot(editor.button->popover()->window(), QStringLiteral("bank-accounts-editor.png"));
}

TEST(QKBankAccountsEditor, RemovalIsAskedMakeDefaultKeepsTheSelection)
{
    // The second account has an empty name on purpose, to see how the removal question reads
    // without one.
    Editor editor({QStringLiteral("Běžný účet"), QString()});
    ASSERT_TRUE(editor.controller);
    QKBank *bank = editor.fixture.account()->bank();
    QKBankAccount *unnamed = bank->bankAccounts().last();

    editor.controller->arrayController()->setSelectedObjects({unnamed});
    QTest::mouseClick(editor.control("makeDefaultButton"), Qt::LeftButton);
    EXPECT_EQ(bank->defaultBankAccount(), unnamed);
    // Changing the default must not move the selection, because the removal that follows acts on
    // the selected account.
    EXPECT_EQ(editor.controller->arrayController()->selectedObjects(), QList<QObject *>({unnamed}));

    QStringList texts = editor.pressAnswering(editor.control("removeButton"), QStringLiteral("Cancel"));
    // The two spaces before `including` are intended: the empty name is inserted between them.
    EXPECT_EQ(
        texts.value(0), QStringLiteral("Do you really want to remove bank account  including all bank statements?"));
    EXPECT_EQ(texts.value(1), QStringLiteral("This action cannot be undone."));
    // Cancel leaves both accounts in place, so the same button can be pressed again below with the
    // other answer.
    EXPECT_EQ(bank->bankAccounts().size(), 2);

    editor.pressAnswering(editor.control("removeButton"), QStringLiteral("Remove"));
    EXPECT_EQ(editor.names(), QStringList {QStringLiteral("Běžný účet")});
    EXPECT_EQ(editor.controller->arrayController()->arrangedObjects().size(), 1);
    // The pop-up is polled because its items may be rebuilt only after the removal has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.popUpTitles() == QStringList {QStringLiteral("Běžný účet")}; }));

    // With one account left, the same button now shows the refusal instead of the question. The
    // test sets no selection in between, so the button also has to work after the selected account
    // is gone.
    texts = editor.pressAnswering(editor.control("removeButton"), QStringLiteral("OK"));
    EXPECT_EQ(texts.value(0), QStringLiteral("You cannot remove your only bank account."));
    EXPECT_EQ(bank->bankAccounts().size(), 1);
}

TEST(QKBankAccountsEditor, ItemTypeTransformerNamesIncomeAndExpense)
{
    // Transformers are looked up by name, so they have to be registered before the lookup below
    // can find one.
    QKApplicationValueTransformers::registerAll();
    const std::shared_ptr<QKValueTransformer> transformer
        = QKValueTransformer::transformer(QStringLiteral("QKBankStatementItemTypeTransformer"));
    ASSERT_TRUE(transformer);
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(qint16(0)), QStringLiteral("Income")},
        {QVariant(1), QStringLiteral("Expense")},
        {QVariant(2), QStringLiteral("???")},
        {QVariant(), QStringLiteral("???")},
        {QVariant(QStringLiteral("1")), QStringLiteral("???")},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(transformer->transformedValue(value).toString(), expected) << value.typeName();
}
