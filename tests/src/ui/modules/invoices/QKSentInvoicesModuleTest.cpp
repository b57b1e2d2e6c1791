/*
 * Checks how the sent invoices module fills an invoice: discounts taken from a contact, lines
 * taken from stock, numbers suggested for a new invoice, and the search. The tests work on a
 * module built over a test account, call it directly or through its storage button, and then read
 * the result back from the model objects. The helper that shows an invoice has to run before
 * contacts, lines or goods are added, because these go to the selected invoice. The date is pinned
 * to 10 March 2026, which decides the suggested numbers.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKToday.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class SentInvoicesModule : public ::testing::Test
{
protected:
    // Leaves the new invoice 00012 of 2026 selected in a fresh module and window. The checks are
    // EXPECT because a fatal gtest assertion returns without a value, which a function returning a
    // pointer cannot do.
    QKSentInvoice *showInvoice()
    {
        QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("00012"), 2026, QStringLiteral("Consulting"));
        module = std::make_unique<QKSentInvoicesModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(module->selectItem(invoice));
        return invoice;
    }

    QKContact *addContact(bool usesDefaultSale)
    {
        auto *contact = new QKContact(fixture.account());
        contact->setName(QStringLiteral("Alfa s.r.o."));
        contact->setUsesDefaultSale(usesDefaultSale);
        // The percentage is 5 whatever the flag says, so any difference between two contacts comes
        // from the flag alone.
        contact->setDefaultSalePercentage(QKDecimal(5));
        fixture.account()->addressBook()->addContact(contact);
        return contact;
    }

    // The choice is passed as a plain QObject pointer, so a test can also hand over something that
    // is not a contact.
    void chooseContact(QObject *represented)
    {
        QKSelectorButtonItem choice(QVariant::fromValue(represented), QStringLiteral("Alfa s.r.o."), QString());
        module->contactSelectorButton(nullptr, &choice);
    }

    // The order of these members matters: the date is pinned before the account is built. At the
    // end the window goes first with the view its layout took over, then the module, and the
    // account after both.
    QKToday::Fixed today {QDate(2026, 3, 10)};
    ModuleTestAccount fixture;
    std::unique_ptr<QKSentInvoicesModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(SentInvoicesModule, AContactsDefaultDiscountGoesToEveryLineAndToLinesAddedLater)
{
    struct Case
    {
        const char *name;
        bool usesDefaultSale;
    };
    for (const Case &c : {Case {"discount applies", true}, Case {"discount off", false}}) {
        SCOPED_TRACE(c.name);
        // Both passes share one account, so the second adds another 00012 of 2026. Selecting by
        // pointer keeps the two apart.
        QKSentInvoice *invoice = showInvoice();
        module->createInvoiceItem();
        module->createInvoiceItem();
        QKContact *contact = addContact(c.usesDefaultSale);
        chooseContact(contact);
        EXPECT_EQ(invoice->contact(), contact);
        // Two lines exist before the contact is chosen and this one comes after, so both ways a
        // line can get the discount are covered.
        module->createInvoiceItem();
        ASSERT_EQ(invoice->items().size(), 3);
        for (QKInvoiceItem *line : invoice->items()) {
            if (!c.usesDefaultSale) {
                EXPECT_EQ(line->sale(), nullptr);
                continue;
            }
            ASSERT_NE(line->sale(), nullptr);
            EXPECT_EQ(line->sale()->percentage(), QKDecimal(5));
        }
        if (c.usesDefaultSale) {
            EXPECT_NE(invoice->items().at(0)->sale(), invoice->items().at(1)->sale()) << "one discount per line";
        }

        // A choice that is not a contact clears the contact and leaves the lines alone.
        chooseContact(invoice);
        EXPECT_EQ(invoice->contact(), nullptr);
        EXPECT_EQ(invoice->items().at(0)->sale() != nullptr, c.usesDefaultSale);
    }
}

TEST_F(SentInvoicesModule, AStorageLineIsVATInclusiveAtTheSellPriceAndItsStockChangeNamesTheInvoice)
{
    QKSentInvoice *invoice = showInvoice();
    auto *goods = new QKStorageItem(fixture.account());
    goods->setItemID(QStringLiteral("00001"));
    goods->setText(QStringLiteral("Šroub M6"));
    goods->setNumberOfItems(QKDecimal(10));
    goods->setSellPrice(QKDecimal::fromString(QStringLiteral("12.10")));
    goods->setSellVATPercentage(QKDecimal(21));
    fixture.account()->storage()->addItem(goods);

    auto *button
        = module->view()->findChild<QKStorageItemSelectorButton *>(QStringLiteral("storageItemSelectorButton"));
    ASSERT_NE(button, nullptr);
    {
        // The responder must exist before the selection and ends with this block. The 3 given to
        // it comes back below as the unit count.
        ModalDriver responder(QStringLiteral("OK"), QStringLiteral("3"));
        button->didSelectItem(QVariant::fromValue<QObject *>(goods));
    }
    ASSERT_EQ(invoice->items().size(), 1);
    QKInvoiceItem *line = invoice->items().first();
    EXPECT_EQ(line->storageItem(), goods);
    EXPECT_EQ(line->text(), QStringLiteral("Šroub M6"));
    EXPECT_EQ(line->unitCount(), QKDecimal(3));
    EXPECT_EQ(line->unitPriceType(), 1);
    // The sell price is taken over as it stands: the 21 percent is neither added to 12.10 nor
    // taken out of it.
    EXPECT_EQ(line->unitPrice(), QKDecimal::fromString(QStringLiteral("12.10")));
    EXPECT_EQ(line->VATPercentage(), QKDecimal(21));
    EXPECT_EQ(module->itemsTableView()->model()->rowCount(), 1) << "the table shows the new line";
    // Ten pieces were in stock and three went to the invoice, which leaves 7 and exactly one
    // recorded change.
    EXPECT_EQ(goods->numberOfItems(), QKDecimal(7));
    ASSERT_EQ(goods->changes().size(), 1);
    EXPECT_EQ(goods->changes().first()->text(), QStringLiteral("Moving 3 items to Invoice 00012/2026."));
    EXPECT_EQ(goods->changes().first()->relatedObject(), invoice);

    // Without an invoice there is nothing to put the goods on, so none leave the stock.
    module->objectController()->setContent(nullptr);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(SentInvoicesModule, AnEmptyYearOffersTheFirstNumberThenItsVariableSymbol)
{
    struct Case
    {
        const char *format;
        QStringList suggestions;
    };
    // With the pinned date, the first format gives 2026 and 00001, the second gives 26, 03 and
    // 0001. The plain number keeps five digits in both cases.
    const Case cases[] = {
        {"YYYYNNNNN", {"00001", "202600001"}},
        {"YYMMNNNN", {"00001", "26030001"}},
    };
    module = std::make_unique<QKSentInvoicesModule>(fixture.account(), nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        fixture.account()->preferences()->setVariableSymbolFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(module->suggestedNumbersForNewItem(), c.suggestions);
    }
}

TEST_F(SentInvoicesModule, TheSearchMatchesOnlyInvoices)
{
    QKSentInvoice *invoice = showInvoice();
    QKContact *contact = addContact(false);
    // The contact's name also contains the searched word, so it can only be turned down for not
    // being an invoice.
    contact->setName(QStringLiteral("Consulting Ltd."));
    const std::optional<QKPredicate> predicate = module->customSearchPredicate(QStringLiteral("consult"));
    ASSERT_TRUE(predicate.has_value());
    EXPECT_TRUE((*predicate)(invoice));
    EXPECT_FALSE((*predicate)(contact));
    EXPECT_FALSE((*predicate)(nullptr));
    EXPECT_FALSE((*module->customSearchPredicate(QStringLiteral("nothing like it")))(invoice));
}

} // namespace
