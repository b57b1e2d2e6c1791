/*
 * Tests pop-up buttons whose items come from an account's bank accounts, custom fields, document
 * types and shipping types. A button gets its data through its owner, builds its items in
 * awakeFromNib(), and builds them again when the matching change notification arrives or it moves
 * into a window. The tests change the account or post the notification, then compare the titles
 * and the selected entity. The recurring question is what stays selected after a reload and
 * whether a reload writes to a bound object.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/controls/popup_buttons/QKCustomFieldsPopUpButton.h"
#include "ui/controls/popup_buttons/QKDocumentTypePopUpButton.h"
#include "ui/controls/popup_buttons/QKShippingTypePopUpButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Separators come out as "---", so one comparison checks the items, their order and the dividers.
QStringList titles(const QKPopUpButton &button)
{
    QStringList list;
    for (QAction *item : button.itemArray())
        list.append(item->isSeparator() ? QStringLiteral("---") : item->text());
    return list;
}

// Gives an empty string when nothing is selected, which differs from having the None item
// selected.
QString selectedTitle(const QKPopUpButton &button)
{
    return button.selectedItem() ? button.selectedItem()->text() : QString();
}

// The name is set before the account is added, because adding makes the pop-ups reload at once and
// they would read the title too early.
QKBankAccount *addBankAccount(ControlsTestAccount &fixture, const QString &name)
{
    auto *account = new QKBankAccount(fixture.account());
    account->setName(name);
    fixture.account()->bank()->addBankAccount(account);
    return account;
}

// Chooses an item from the pop-up's menu as the user does.
void choose(QKPopUpButton &button, const QString &title)
{
    // trigger() sends the action's signal as a pick from the menu does, so it takes the path of a
    // user's choice and not that of a selection set by code. The first item with the title is
    // used, and a missing one fails the test.
    for (QAction *item : button.itemArray()) {
        if (item->text() == title) {
            item->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no item " << title.toStdString();
}

} // namespace

TEST(QKEntityPopUpButtons, BankAccountsReloadOnTheirNotificationAndKeepTheSelection)
{
    ControlsTestAccount fixture;
    addBankAccount(fixture, QStringLiteral("Current"));
    QKBankAccount *savings = addBankAccount(fixture, QStringLiteral("Savings"));

    QKBankAccountsPopUpButton button;
    // The owner is set before awakeFromNib(), which needs it to find the accounts for the first
    // load.
    button.setOwner(&fixture);
    button.awakeFromNib();
    EXPECT_EQ(titles(button), (QStringList {"None", "---", "Current", "Savings"}));
    EXPECT_EQ(selectedTitle(button), QStringLiteral("None"));
    EXPECT_EQ(button.selectedBankAccount(), nullptr);
    // The None item carries a null marker as its data, while selectedBankAccount() reports it as
    // nullptr.
    EXPECT_TRUE(QKValueTransformer::isNullObject(button.itemArray().first()->data()));

    button.setSelectedBankAccount(savings);
    // No notification is posted here: adding the account is enough to make the button reload, and
    // Savings must still be selected afterwards.
    addBankAccount(fixture, QStringLiteral("Euro"));
    EXPECT_EQ(titles(button), (QStringList {"None", "---", "Current", "Savings", "Euro"}));
    EXPECT_EQ(button.selectedBankAccount(), savings);

    // The selected account goes: the first item is selected.
    fixture.account()->bank()->removeBankAccount(savings);
    EXPECT_EQ(titles(button), (QStringList {"None", "---", "Current", "Euro"}));
    EXPECT_EQ(selectedTitle(button), QStringLiteral("None"));

    // "None" stays "None" across reloads.
    QKNotificationCenter::defaultCenter().post(QKBankAccountsDidChange);
    EXPECT_EQ(selectedTitle(button), QStringLiteral("None"));

    // Never added to the bank, so no item stands for it. Selecting it leaves nothing selected,
    // whereas selecting nullptr goes back to None.
    auto *stranger = new QKBankAccount(fixture.account());
    button.setSelectedBankAccount(stranger);
    EXPECT_EQ(button.selectedItem(), nullptr);
    button.setSelectedBankAccount(nullptr);
    EXPECT_EQ(selectedTitle(button), QStringLiteral("None"));
}

// Without a None item an empty list still shows something: a disabled placeholder that is selected
// but stands for no account.
TEST(QKEntityPopUpButtons, BankAccountsWithoutNoneItemOrAccounts)
{
    ControlsTestAccount fixture;
    QKBankAccountsPopUpButton bare;
    // Set before the first load, so the None item and its separator are never built.
    bare.setIncludesNoneItem(false);
    bare.setOwner(&fixture);
    bare.awakeFromNib();
    EXPECT_EQ(titles(bare), QStringList {QStringLiteral("No Bank Accounts Set Up")});
    EXPECT_FALSE(bare.itemArray().first()->isEnabled());
    EXPECT_EQ(selectedTitle(bare), QStringLiteral("No Bank Accounts Set Up"));
    EXPECT_EQ(bare.selectedBankAccount(), nullptr);

    QKBankAccount *first = addBankAccount(fixture, QStringLiteral("First"));
    QKBankAccount *second = addBankAccount(fixture, QStringLiteral("Second"));
    bare.setSelectedBankAccount(second);
    fixture.account()->bank()->removeBankAccount(second);
    // The first item is chosen when the selected account goes. With no None item that is a real
    // account, so the result is First and not nullptr.
    EXPECT_EQ(bare.selectedBankAccount(), first);
}

// Covers a button that gets its owner late. Setting the owner does not load anything by itself; a
// notification or a move into a window does.
TEST(QKEntityPopUpButtons, AMissingOwnerLeavesThePopUpAsItIsUntilItIsShownOrNotified)
{
    ControlsTestAccount fixture;
    QKCustomFieldsPopUpButton button;
    button.awakeFromNib();
    EXPECT_TRUE(button.itemArray().isEmpty());

    // Connected late: nothing until the next notification or window move.
    button.setOwner(&fixture);
    EXPECT_TRUE(button.itemArray().isEmpty());
    QKNotificationCenter::defaultCenter().post(QKCustomFieldsDidChange);
    EXPECT_EQ(titles(button), QStringList {QStringLiteral("No Custom Fields Set Up")});

    auto *field = new QKCustomField(fixture.account());
    field->setFieldName(QStringLiteral("Order"));
    fixture.account()->preferences()->addCustomField(field);
    // Posted explicitly, so the reload does not depend on whether adding a field announces itself.
    QKNotificationCenter::defaultCenter().post(QKCustomFieldsDidChange);
    EXPECT_EQ(titles(button), QStringList {QStringLiteral("Order")});
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(button.selectedItem()), field);

    QWidget window;
    // awakeFromNib() is never called on this button, so its items can only come from being placed
    // in the window and shown. The window owns it from setParent on.
    auto *late = new QKDocumentTypePopUpButton;
    late->setOwner(&fixture);
    late->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(late->itemArray().isEmpty()) << "moving into a window reloads";
}

// Items are told apart by their abbreviation: two types called XX share one item, and the type
// added later is the one it stands for.
TEST(QKEntityPopUpButtons, DocumentTypesWithOneAbbreviationGiveOneItemOfTheLaterType)
{
    ControlsTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    auto *first = new QKDocumentType(fixture.account());
    first->setAbbreviation(QStringLiteral("XX"));
    preferences->addDocumentType(first);
    auto *second = new QKDocumentType(fixture.account());
    second->setAbbreviation(QStringLiteral("XX"));
    preferences->addDocumentType(second);

    QKDocumentTypePopUpButton button;
    button.setOwner(&fixture);
    button.awakeFromNib();
    const QStringList shown = titles(button);
    // Needed as well as the loop below, which would check nothing if no item were titled XX.
    EXPECT_EQ(shown.count(QStringLiteral("XX")), 1);
    for (QAction *item : button.itemArray()) {
        if (item->text() == QStringLiteral("XX")) {
            EXPECT_EQ(QKEntityPopUpButton::entityOfItem(item), second);
        }
    }
}

// Compares an unbound button, which falls back to the default on reload, with one bound to an
// invoice, which goes back to the invoice's own type.
TEST(QKEntityPopUpButtons, ShippingTypesShowTheStoredValueAfterReloadAndTheDefaultOtherwise)
{
    ControlsTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    auto *drone = new QKShipping(fixture.account());
    drone->setName(QStringLiteral("Drone"));
    preferences->addCustomShipping(drone);
    QKShipping *defaultShipping = preferences->defaultShipping();
    ASSERT_TRUE(defaultShipping);
    // If the two were the same type, the checks below could not tell a kept choice from a fallback
    // to the default.
    ASSERT_NE(defaultShipping, drone);

    // Unbound: back to the default after each reload.
    QKShippingTypePopUpButton unbound;
    unbound.setOwner(&fixture);
    unbound.awakeFromNib();
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(unbound.selectedItem()), defaultShipping);
    // The choice is held only by the button, so the reload that follows discards it.
    choose(unbound, QStringLiteral("Drone"));
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(unbound.selectedItem()), drone);
    QKNotificationCenter::defaultCenter().post(QKShippingTypesDidChange);
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(unbound.selectedItem()), defaultShipping);

    // Bound to an invoice: its own type stays shown, and only the user's choice is written.
    auto *invoice = new QKSentInvoice(fixture.account());
    // Set before the binding is made, so the button has to take its first selection from the
    // invoice.
    invoice->setShippingType(drone);
    QKShippingTypePopUpButton bound;
    bound.setOwner(&fixture);
    bound.awakeFromNib();
    bound.bindSelection(invoice, QStringLiteral("shippingType"));
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(bound.selectedItem()), drone);
    QKNotificationCenter::defaultCenter().post(QKShippingTypesDidChange);
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(bound.selectedItem()), drone);
    // A reload selects an item by code. If that went through the binding, the invoice could
    // silently lose Drone to the default type.
    EXPECT_EQ(invoice->shippingType(), drone) << "a reload writes nothing back";

    choose(bound, defaultShipping->name());
    EXPECT_EQ(invoice->shippingType(), defaultShipping);
    // The binding works the other way too: a change made in the invoice moves the selection
    // without a reload.
    invoice->setShippingType(drone);
    EXPECT_EQ(QKEntityPopUpButton::entityOfItem(bound.selectedItem()), drone);
}
