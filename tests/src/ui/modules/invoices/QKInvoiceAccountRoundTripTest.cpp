/*
 * Builds one sent invoice partly through the module's fields and partly on the model, saves it,
 * closes the account window, opens the account again and checks that the invoice is unchanged.
 * Snapshot copies the values out of the invoice, so the copy taken before the close can still be
 * compared when the first document and its objects are gone. The order matters: the due date is
 * set last and left uncommitted, the snapshot follows the save, and the account is opened again
 * only after the first document has been destroyed.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKToday.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

namespace {

// Count and price are decimal strings, so that 399.90 reaches QKDecimal without passing through a
// binary fraction. The text is read as UTF-8, the numbers as Latin-1, and the rate is a whole
// percentage.
struct Line
{
    const char *text;
    const char *count;
    const char *price;
    int rate;
};

// What the account keeps of an invoice, read back to compare before and after a reopening.
struct Snapshot
{
    QString itemID, text, contact, variableSymbol;
    QDate sentDate, dateOfTaxableSupply, payDueDate;
    int paymentType = -1;
    QStringList lines;
    QKDecimal saleAmount, advancePaid, VATExclusive, VAT, VATInclusive, remainingToPay;

    // Needs a non-null invoice. Only values are kept, no pointers into the account; an invoice
    // without a contact gives an empty name.
    static Snapshot of(const QKSentInvoice *invoice)
    {
        Snapshot s;
        s.itemID = invoice->itemID();
        s.text = invoice->text();
        s.contact = invoice->contact() ? invoice->contact()->name() : QString();
        s.variableSymbol = invoice->variableSymbol();
        s.sentDate = invoice->sentDate();
        s.dateOfTaxableSupply = invoice->dateOfTaxableSupply();
        s.payDueDate = invoice->payDueDate();
        s.paymentType = invoice->paymentType();
        for (const QKInvoiceItem *item : invoice->items()) {
            // All six parts go in through one arg() call, so a "%2" inside an item's text would
            // stay as it is. An item without a sale ends in "|-", which keeps it apart from one
            // with a sale of 0 %.
            s.lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(item->text(), item->unitCount().toString(), item->unitPrice().toString(),
                               item->VATPercentage().toString(), QString::number(item->unitPriceType()),
                               item->sale() ? item->sale()->percentage().toString() : QStringLiteral("-"));
        }
        // Unpaid bills are left out, so a paid state lost in the reopening would show here as a
        // smaller sum.
        for (const QKAdvanceBill *bill : invoice->advanceBills()) {
            if (bill->isPaid())
                s.advancePaid = s.advancePaid + bill->value();
        }
        s.VATExclusive = invoice->VATExclusive();
        s.VAT = invoice->VAT();
        s.VATInclusive = invoice->VATInclusive();
        s.remainingToPay = invoice->remainingToPay();
        return s;
    }

    // Called on the earlier snapshot with the later one as the argument, so a failure prints the
    // reopened value first. EXPECT rather than ASSERT lets one run report all the fields that
    // differ.
    void expectEqual(const Snapshot &other) const
    {
        EXPECT_EQ(other.itemID, itemID);
        EXPECT_EQ(other.text, text);
        EXPECT_EQ(other.contact, contact);
        EXPECT_EQ(other.variableSymbol, variableSymbol);
        EXPECT_EQ(other.sentDate, sentDate);
        EXPECT_EQ(other.dateOfTaxableSupply, dateOfTaxableSupply);
        EXPECT_EQ(other.payDueDate, payDueDate);
        EXPECT_EQ(other.paymentType, paymentType);
        EXPECT_EQ(other.lines, lines);
        EXPECT_EQ(other.advancePaid, advancePaid);
        EXPECT_EQ(other.VATExclusive, VATExclusive);
        EXPECT_EQ(other.VAT, VAT);
        EXPECT_EQ(other.VATInclusive, VATInclusive);
        EXPECT_EQ(other.remainingToPay, remainingToPay);
    }
};

using SentInvoiceRoundTrip = ShellTest;

TEST_F(SentInvoiceRoundTrip, AnInvoiceMadeInTheModuleComesBackWholeAfterTheAccountIsReopened)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    auto *contact = new QKContact(document->account());
    contact->setName(QStringLiteral("Jan Novák"));
    document->account()->addressBook()->addContact(contact);

    auto *module = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    ASSERT_NE(module, nullptr) << "the account opens on its sent invoices";
    QWidget *window = document->window();

    // A new invoice through the numbering sheet.
    module->createListItem();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("00001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    // Runs the event loop until the new invoice is selected, as it need not be there yet when
    // click() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->selectedInvoice() != nullptr; }, FimboTest::patience));
    auto *invoice = qobject_cast<QKSentInvoice *>(module->selectedInvoice());
    ASSERT_NE(invoice, nullptr);

    // The pane's fields, typed as the user does; the last one is still being edited at the save.
    QWidget *pane = module->view();
    QTest::keyClicks(module->textField(), QStringLiteral("Consulting"));
    // Typing changes only the field; the commit carries the text to the invoice, which the next
    // line checks.
    ASSERT_TRUE(module->commitEditing());
    ASSERT_EQ(invoice->text(), QStringLiteral("Consulting"));
    // Stands for a choice in the contact chooser: the item carries the contact as a QObject
    // pointer, and the handler is called directly with no button.
    QKSelectorButtonItem chosen(QVariant::fromValue<QObject *>(contact), contact->name(), contact->name());
    module->contactSelectorButton(nullptr, &chosen);
    // The year is read once so that both dates fall in the same one; 20 January and 3 February
    // exist in any year.
    const int year = QKToday::date().year();
    const QDate supply(year, 1, 20);
    const QDate due(year, 2, 3);
    pane->findChild<QDateEdit *>(QStringLiteral("dateOfTaxableSupplyField"))->setDate(supply);
    auto *paymentType = pane->findChild<QComboBox *>(QStringLiteral("paymentTypeField"));
    ASSERT_EQ(paymentType->currentIndex(), 0);
    // One step down moves the choice from index 0 to index 1, the payment type the snapshot must
    // show after the save.
    QTest::keyClick(paymentType, Qt::Key_Down);
    ASSERT_EQ(paymentType->currentText(), QStringLiteral("Cash"));
    ASSERT_TRUE(module->commitEditing());

    const QList<Line> lines = {
        {"Analysis", "2", "1500", 21},
        {"Book", "3", "399.90", 12},
        {"Postage", "1", "89", 0},
    };
    for (const Line &line : lines) {
        module->createInvoiceItem();
        QKInvoiceItem *item = module->selectedInvoiceItem();
        ASSERT_NE(item, nullptr);
        // Ends any editing the new line has started before its values are set on the model, so no
        // open editor is left to write an older value over them.
        ASSERT_TRUE(module->commitEditing());
        item->setText(QString::fromUtf8(line.text));
        item->setUnitCount(QKDecimal::fromString(QString::fromLatin1(line.count)));
        item->setUnitPrice(QKDecimal::fromString(QString::fromLatin1(line.price)));
        item->setVATPercentage(QKDecimal(line.rate));
    }
    ASSERT_EQ(invoice->items().size(), 3);
    // Only the "Book" line gets a sale, so the snapshot covers lines with and without one. The
    // sale object is there to be used only after setHasSale(true).
    QKInvoiceItem *discounted = invoice->items().at(1);
    discounted->setHasSale(true);
    ASSERT_NE(discounted->sale(), nullptr);
    discounted->sale()->setPercentage(QKDecimal(10));

    auto *bill = new QKAdvanceBill(document->account());
    bill->setText(QStringLiteral("Advance"));
    bill->setValue(QKDecimal(1000));
    // With a paid date the bill is expected to count as paid, which is why 1000 comes off the
    // remaining amount checked below.
    bill->setPaidDate(supply);
    invoice->addAdvanceBill(bill);

    pane->findChild<QDateEdit *>(QStringLiteral("payDueDateField"))->setDate(due);
    const Snapshot before = [&] {
        // The due date is still pending in its field: the save takes it first.
        document->saveDocument();
        return Snapshot::of(invoice);
    }();
    // Checked against known values first: comparing two snapshots alone would also pass if a value
    // had been lost before the first one was taken.
    EXPECT_EQ(before.payDueDate, due);
    EXPECT_EQ(before.dateOfTaxableSupply, supply);
    EXPECT_EQ(before.paymentType, 1);
    EXPECT_EQ(before.contact, QStringLiteral("Jan Novák"));
    ASSERT_EQ(before.lines.size(), 3);
    EXPECT_TRUE(before.lines.first().startsWith(QStringLiteral("Analysis|")));
    // 3000 + 1079.73 (10 % off 1199.70) + 89 without VAT; the paid advance is taken off.
    EXPECT_EQ(before.VATExclusive, QKDecimal::fromString(QStringLiteral("4168.73")));
    // Measured against the invoice's own total, so the test does not fix how VAT is rounded; 12 %
    // of 1079.73, for example, is 129.5676.
    EXPECT_EQ(before.remainingToPay, before.VATInclusive - QKDecimal(1000));

    // Read now because the field goes away with the window. It must not be empty, or the last
    // comparison could pass with two blank fields.
    const QString shownTotal = module->totalVATInclusiveField()->text();
    EXPECT_FALSE(shownTotal.isEmpty());

    // The QPointer turns null when the document is destroyed. Waiting for that makes the next
    // opening read the account from its store instead of finding the old document. From here on
    // the old document, module, pane, invoice and contact pointers must not be used.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKSentInvoice *> invoices = reopened->account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.size(), 1);
    before.expectEqual(Snapshot::of(invoices.first()));

    // The reopened module shows it with the same totals.
    auto *shown = qobject_cast<QKSentInvoicesModule *>(reopened->currentModule());
    ASSERT_NE(shown, nullptr);
    // The invoice has to be selected first, as the total field shows the sums of the selected one.
    ASSERT_TRUE(shown->selectItem(invoices.first()));
    EXPECT_EQ(shown->totalVATInclusiveField()->text(), shownTotal);
}

} // namespace
