/*
 * Checks for three list modules that the buttons working on a document's lines are disabled until
 * a document is selected and enabled once one is. One table supplies, for each module, how to
 * build it, how to add one document to its account and which buttons to look up by object name. A
 * single loop shows the module over a new account, compares the button states, then adds a
 * document, selects it and compares again.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboTest.h"
#include "QKCore/QKToday.h"
#include "ui/modules/cashier/QKCashierModule.h"
#include "ui/modules/invoices/QKReceivedInvoicesModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A pane's line commands wait for a document: with none selected a click could only beep.
TEST(LinesTableButtons, AreOffWhileNoDocumentIsSelected)
{
    const int year = QKToday::date().year();
    const struct
    {
        const char *module;
        std::function<QKListBasedModule *(QKAccount *)> make;
        std::function<QKObject *(ModuleTestAccount &)> addDocument;
        QStringList buttons;
    } panes[] = {
        {"sent invoices", [](QKAccount *account) { return new QKSentInvoicesModule(account, nullptr); },
            [year](ModuleTestAccount &fixture) { return fixture.addInvoice(QStringLiteral("00001"), year); },
            {"createInvoiceItemButton", "removeInvoiceItemButton", "duplicateInvoiceItemButton",
                "editInvoiceItemPriceButton", "storageItemSelectorButton"}},
        {"received invoices", [](QKAccount *account) { return new QKReceivedInvoicesModule(account, nullptr); },
            [](ModuleTestAccount &fixture) {
                auto *invoice = new QKReceivedInvoice(fixture.account());
                invoice->setItemID(QStringLiteral("P001"));
                fixture.account()->invoices()->addReceivedInvoice(invoice);
                return invoice;
            },
            {"createInvoiceItemButton", "removeInvoiceItemButton", "duplicateInvoiceItemButton",
                "editInvoiceItemPriceButton", "createStorageItemButton"}},
        {"cash register", [](QKAccount *account) { return new QKCashierModule(account, nullptr); },
            [](ModuleTestAccount &fixture) {
                auto *document = new QKCashierDocument(fixture.account());
                document->setItemID(QStringLiteral("1"));
                document->setDate(QKToday::date());
                document->setDocumentType(
                    QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("PP"), fixture.account()));
                fixture.account()->cashier()->addIncomeDocument(document);
                return document;
            },
            {"createCashierDocumentItemButton", "removeCashierDocumentItemButton", "storageItemSelectorButton"}},
    };
    for (const auto &pane : panes) {
        SCOPED_TRACE(pane.module);
        // A new account for each pane keeps the previous pane's document out. Declared before the
        // module and the window, it is destroyed after both.
        ModuleTestAccount fixture;
        std::unique_ptr<QKListBasedModule> module(pane.make(fixture.account()));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(module->view());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Without this the "off" comparison below would prove little, as a module might have
        // selected an item on its own.
        ASSERT_EQ(module->selectedItem(), nullptr);

        // Reads the buttons at the moment of the call, so it is run once before and once after the
        // selection. A name that finds no button yields "missing", which matches neither
        // expectation, so a renamed button fails the test.
        auto buttonsEnabled = [&] {
            QStringList states;
            for (const QString &name : pane.buttons) {
                auto *button = module->view()->findChild<QAbstractButton *>(name);
                states << (button ? (button->isEnabled() ? name + QStringLiteral(" on") : name + QStringLiteral(" off"))
                                  : name + QStringLiteral(" missing"));
            }
            return states.join(QLatin1Char(',')).toStdString();
        };
        // Builds the expected text in the same order and format: for the cash register, "off"
        // gives "createCashierDocumentItemButton off,removeCashierDocumentItemButton
        // off,storageItemSelectorButton off".
        auto all = [&](const char *state) {
            QStringList states;
            for (const QString &name : pane.buttons)
                states << name + QLatin1Char(' ') + QString::fromLatin1(state);
            return states.join(QLatin1Char(',')).toStdString();
        };
        EXPECT_EQ(buttonsEnabled(), all("off"));

        QKObject *document = pane.addDocument(fixture);
        // The document arrives after the module was built, so selecting it is tried again until
        // the list accepts it or the patience runs out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module->selectItem(document); }, FimboTest::patience));
        EXPECT_EQ(buttonsEnabled(), all("on"));
    }
}

} // namespace
