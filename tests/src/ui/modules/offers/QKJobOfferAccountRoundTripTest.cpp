/*
 * Follows one job offer through the running application: it is created, turned into an invoice,
 * saved, closed and read again from a reopened account. The first half works through the windows
 * with clicks and typed keys, waiting after each step that finishes later in the event loop. The
 * second half looks only at the model of the reopened account, so what it finds must have survived
 * the saving. The steps build on each other and cannot be reordered.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/modules/offers/QKJobOffersModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>

namespace {

using JobOfferRoundTrip = ShellTest;

TEST_F(JobOfferRoundTrip, AnOfferTurnedIntoAnInvoiceStaysLinkedAfterTheAccountIsReopened)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();

    // The job offers are the fourth module of the list.
    QListView *list = document->windowController()->moduleTableView();
    // The rectangle is in viewport coordinates, and item views take their mouse events on the
    // viewport, so the click goes there and not to the list itself.
    const QRect row = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QKJobOffersModule *>(document->currentModule()) != nullptr; }, FimboTest::patience));
    auto *offers = qobject_cast<QKJobOffersModule *>(document->currentModule());

    // A new offer through the numbering sheet, filled in as the user types.
    QTest::mouseClick(offers->view()->findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("N-001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    // The sheet's answer is handled in the event loop, so the new offer counts as made only once
    // the module has it selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers->selectedJobOffer() != nullptr; }, FimboTest::patience));
    QKJobOffer *offer = offers->selectedJobOffer();
    EXPECT_EQ(offer->itemID(), QStringLiteral("N-001"));
    QTest::keyClicks(offers->textField(), QStringLiteral("Bathroom tiling"));
    // Selecting the whole content first makes the typed price replace what the field shows instead
    // of being added to it.
    offers->preliminaryPriceField()->selectAll();
    QTest::keyClicks(offers->preliminaryPriceField(), QStringLiteral("18400.50"));
    EXPECT_EQ(offers->invoiceButton()->text(), QStringLiteral("Create Invoice..."));
    FimboTest::saveScreenshot(window, QStringLiteral("JobOffersModuleInAccountWindow.png"));

    // Made an invoice: the window switches to the sent invoices with it selected.
    QTest::mouseClick(offers->invoiceButton(), Qt::LeftButton);
    sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    // The button took the typed price: the field shows it as money, as the other amounts are.
    EXPECT_EQ(offers->preliminaryPriceField()->text(), QStringLiteral("18,400.50"));
    auto *numbers = sheet->findChild<QComboBox *>(QStringLiteral("comboBox"));
    // The account has no invoices yet, so the numbering starts at 00001.
    EXPECT_EQ(numbers->currentText(), QStringLiteral("00001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<QKSentInvoicesModule *>(document->currentModule()) != nullptr; },
            FimboTest::patience));
    auto *sent = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    ASSERT_NE(offer->invoice(), nullptr);
    // The link on the offer and the selection in the other module must be the same object, not two
    // invoices with equal contents.
    EXPECT_EQ(sent->selectedInvoice(), offer->invoice());
    const QModelIndexList selectedRows = list->selectionModel()->selectedRows();
    ASSERT_EQ(selectedRows.size(), 1);
    EXPECT_EQ(selectedRows.first().row(), 0) << "the module list follows";

    document->saveDocument();
    // A QPointer turns null when its object is destroyed. Waiting for that makes sure the account
    // opened next is not the old document still alive. Pointers taken from the first document,
    // such as the offer and the module list, must not be used from here on.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKJobOffer *> stored = reopened->account()->jobOffers()->jobOffers();
    ASSERT_EQ(stored.size(), 1);
    const QList<QKSentInvoice *> invoices = reopened->account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.size(), 1);
    const QKJobOffer *kept = stored.first();
    EXPECT_EQ(kept->text(), QStringLiteral("Bathroom tiling"));
    EXPECT_EQ(kept->preliminaryPrice(), QKDecimal::fromString(QStringLiteral("18400.50")));
    // Comparing pointers shows that loading joins the offer to the invoice in the account's own
    // list and not to a separate copy.
    EXPECT_EQ(kept->invoice(), invoices.first());
    EXPECT_EQ(invoices.first()->itemID(), QStringLiteral("00001"));
    EXPECT_EQ(invoices.first()->text(), QStringLiteral("Bathroom tiling"));
    ASSERT_EQ(invoices.first()->items().size(), 1);
    EXPECT_EQ(invoices.first()->items().first()->unitPrice(), QKDecimal::fromString(QStringLiteral("18400.50")));
}

} // namespace
