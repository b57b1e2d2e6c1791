/*
 * Checks two pop-up buttons that list fixed numbered values, paper sizes and built-in template
 * styles, by reading and triggering their actions. The items helper turns a button's actions into
 * Item records, so that whole lists can be compared at once. The first test covers what is listed
 * with a stored account, with no owner and with a storeless account; the second binds a button to
 * the print preferences and follows the value in both directions. Where entries are expected, the
 * owner is set before awakeFromNib, because the list depends on the owner's account.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "ui/controls/popup_buttons/QKBuiltInTemplateStylesPopUpButton.h"
#include "ui/controls/popup_buttons/QKPaperSizesPopUpButton.h"

#include "FimboTest.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// One menu entry. The defaulted comparison covers all three fields, so a wrong number fails even
// under the right title.
struct Item
{
    QString title;
    int tag;
    int represented;
    bool operator==(const Item &) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Item.
// It makes a failed comparison print readable entries.
void PrintTo(const Item &item, std::ostream *os)
{
    *os << item.title.toStdString() << " " << item.tag << "/" << item.represented;
}

QList<Item> items(const QKRawValuePopUpButton &button)
{
    QList<Item> list;
    // The order of the actions is kept, so the comparisons check the order of the entries too.
    for (QAction *item : button.itemArray())
        list.append({item->text(), QKRawValuePopUpButton::tagOfItem(item), item->data().toInt()});
    return list;
}

// An account that is not kept in a store.
class StorelessOwner : public QKEntityPopUpButtonOwner
{
public:
    QKAccount *account() const override { return m_account.get(); }

private:
    // Owned here; account() only lends the pointer, which is valid as long as this owner lives.
    std::unique_ptr<QKAccount> m_account = std::make_unique<QKAccount>(nullptr);
};

TEST(QKPrintPopUpButtons, ListTheFrameworksValuesWithTheirNumbersAndNothingWithoutAnAccountInAStore)
{
    ControlsTestAccount fixture;
    QKPaperSizesPopUpButton paper;
    paper.setOwner(&fixture);
    paper.awakeFromNib();
    EXPECT_EQ(items(paper), (QList<Item> {{QStringLiteral("A4"), 0, 0}, {QStringLiteral("US Letter"), 1, 1}}));
    EXPECT_EQ(paper.selectedItem(), paper.itemArray().constFirst());

    QKBuiltInTemplateStylesPopUpButton styles;
    styles.setOwner(&fixture);
    styles.awakeFromNib();
    QList<Item> expected;
    // Built from the style enumeration itself, so a newly added style is expected here without a
    // change to the test.
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues())
        expected.append({QKBuiltInTemplateStyleLocalizedName(style), int(style), int(style)});
    EXPECT_EQ(items(styles), expected);
    for (QAction *item : styles.itemArray())
        EXPECT_FALSE(item->icon().isNull()) << "each style shows its preview: " << item->text().toStdString();

    StorelessOwner storeless;
    const QList<QKRawValuePopUpButton *> buttons {new QKPaperSizesPopUpButton, new QKBuiltInTemplateStylesPopUpButton};
    for (QKRawValuePopUpButton *button : buttons) {
        // The buttons have no parent, so each is owned for its round of the loop.
        std::unique_ptr<QKRawValuePopUpButton> owned(button);
        button->awakeFromNib();
        EXPECT_TRUE(button->itemArray().isEmpty()) << "no owner";
        button->setOwner(&storeless);
        // Reloads explicitly, so that the empty list is the outcome with this owner and not a
        // leftover from the check before.
        button->_reloadItems();
        EXPECT_TRUE(button->itemArray().isEmpty()) << "an account without a store";
    }
}

TEST(QKPrintPopUpButtons, ABoundPopUpShowsTheStoredValueAfterEveryReloadAndWritesOnlyTheUsersChoice)
{
    // Declared first and so destroyed last: the preferences outlive the button bound to them.
    ControlsTestAccount fixture;
    QKPrintPreferences *preferences = fixture.account()->printPreferences();
    // US Letter is the second entry. The first, A4, is what a button without a binding selects, so
    // only this value shows that the binding took effect.
    preferences->setPaperSizeType(QKPaperSizeType::USLetter);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *paper = new QKPaperSizesPopUpButton;
    paper->setOwner(&fixture);
    paper->bindSelectedValue(preferences, QStringLiteral("paperSizeType"));
    paper->awakeFromNib();
    EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("US Letter"));

    // Moving into a window reloads; the stored value stays shown, and nothing is written.
    layout->addWidget(paper);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("US Letter"));
    EXPECT_EQ(preferences->paperSizeType(), QKPaperSizeType::USLetter);

    // A change of the stored value shows; the user's choice is stored.
    preferences->setPaperSizeType(QKPaperSizeType::A4);
    EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("A4"));
    // Triggering the action stands for the user's choice, which, unlike a reload, must write
    // through the binding.
    paper->itemArray().at(1)->trigger();
    EXPECT_EQ(preferences->paperSizeType(), QKPaperSizeType::USLetter);
    FimboTest::saveScreenshot(&window, QStringLiteral("paper-size-pop-up.png"));

    // Into another window: a reload that keeps the stored value shown.
    QWidget other;
    (new QVBoxLayout(&other))->addWidget(paper);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The new layout has moved the button into the other window. Two entries mean that the reload
    // replaced the list instead of appending to it.
    ASSERT_EQ(paper->itemArray().size(), 2);
    EXPECT_EQ(paper->selectedItem()->text(), QStringLiteral("US Letter"));
}

} // namespace
