/*
 * Opens the popovers that edit an invoice's advance bills and its cancellation, plus the sale
 * editor's view, and drives them with simulated clicks and keys. The helpers at the top build an
 * account with a one-line invoice, find widgets by object name and type into them. A test then
 * compares what the editor shows with what the model object holds, since the editors write
 * straight into the invoice, bill or sale. The account fixture is declared before the popover
 * host, so the model outlives the editor working on it.
 */
#include "ControlsTestAccount.h"
#include "InvoicePopoverHost.h"

#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/QKAdvanceBillsEditorButton.h"
#include "ui/controls/buttons/selectors/QKCancelationEditorButton.h"
#include "ui/controls/buttons/selectors/QKSaleEditorViewController.h"
#include "ui/controls/buttons/selectors/_QKAdvanceBillsEditorViewController.h"
#include "ui/controls/buttons/selectors/_QKCancelationEditorViewController.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Values are given as text, so an amount such as 5000.01 never passes through a binary double on
// its way to the decimal.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// The tests set this before they create an editor, so the editor meets the final setting when it
// is built.
void setPaysVAT(ControlsTestAccount &fixture, bool paysVAT)
{
    fixture.account()->preferences()->setPaysVAT(paysVAT);
}

// An invoice of one line without VAT, so its rounded sum is the line's price.
template <typename Invoice> Invoice *addInvoice(ControlsTestAccount &fixture, const char *price)
{
    auto *invoice = new Invoice(fixture.account());
    // Number and year are fixed; that is enough because the tests add a single invoice to a
    // fixture.
    invoice->setItemID(QStringLiteral("00007"));
    invoice->setYear(2026);
    auto *line = new QKInvoiceItem(fixture.account());
    line->setText(QStringLiteral("Work"));
    // One unit at the given price with a zero VAT rate: for "10000" the sum is 1 × 10000, which is
    // the figure the bill tests calculate with.
    line->setUnitCount(QKDecimal::one());
    line->setUnitPrice(dec(price));
    line->setVATPercentage(QKDecimal());
    invoice->addInvoiceItem(line);
    // The choice is made at compile time. With a plain if, both calls would have to compile for
    // either invoice type.
    if constexpr (std::is_same_v<Invoice, QKSentInvoice>)
        fixture.account()->invoices()->addSentInvoice(invoice);
    else
        fixture.account()->invoices()->addReceivedInvoice(invoice);
    return invoice;
}

// Attaches the bill directly to the model, without the editor, and returns it so that a test can
// later compare it by pointer with what the editor shows.
QKAdvanceBill *addBill(ControlsTestAccount &fixture, QKInvoice *invoice, const char *value)
{
    auto *bill = new QKAdvanceBill(fixture.account());
    bill->setValue(dec(value));
    invoice->addAdvanceBill(bill);
    return bill;
}

// A widget that is not found is recorded as a failure under its name and comes back as null; the
// test itself goes on until an assertion of its own stops it.
template <typename T> T *child(QKViewController *controller, const char *name)
{
    T *found = controller->view()->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Selecting the old text first makes the typed text replace it instead of joining it. Return then
// ends the edit, as QLineEdit reports editingFinished on that key and not after each letter.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void selectRow(QTableView *table, int row)
{
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the table around it.
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// The warning sheets shown on `window` since the last call, each answered with its button.
QStringList answerSheets(QWidget *window)
{
    QStringList messages;
    for (QMessageBox *box : window->findChildren<QMessageBox *>()) {
        // A box answered earlier is hidden but can remain a child of the window until it is
        // deleted. Skipping hidden ones keeps it from being counted again on the next call.
        if (!box->isVisible())
            continue;
        // The text is read before the click, because the click closes the box.
        messages << box->text();
        box->buttons().constFirst()->click();
    }
    return messages;
}

} // namespace

TEST(QKAdvanceBillsEditor, AddingProposesWhatTheBillsDoNotCoverYet)
{
    struct Case
    {
        const char *name;
        QList<const char *> existing;
        // The values expected from successive clicks on the add button, in order.
        QList<const char *> proposals;
    };
    // With an invoice of 10000 and no bills the proposal is half, 5000; the next is the rest,
    // 10000 - 5000 = 5000, and then nothing is left. Bills of 3000 and 4000 leave 3000. A bill of
    // 12000 would leave -2000, which is raised to 0.
    const QList<Case> cases {
        {"half, the other half, then nothing", {}, {"5000", "5000", "0"}},
        {"the rest after earlier bills", {"3000", "4000"}, {"3000"}},
        {"nothing below zero when the bills exceed the invoice", {"12000"}, {"0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlsTestAccount fixture;
        auto *invoice = addInvoice<QKSentInvoice>(fixture, "10000");
        for (const char *value : c.existing)
            addBill(fixture, invoice, value);
        InvoicePopoverHost<QKAdvanceBillsEditorButton> host(fixture, invoice);
        auto *editor = host.open<_QKAdvanceBillsEditorViewController>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->view()->objectName(), QStringLiteral("_QKAdvanceBillsEditorViewController"));
        EXPECT_EQ(editor->tableView()->model()->rowCount(), c.existing.size());
        auto *add = child<QPushButton>(editor, "addButton");
        auto *valueField = child<QLineEdit>(editor, "valueField");
        ASSERT_TRUE(add && valueField);

        // The bill added by one click counts as existing for the next, so the order of the
        // proposals matters.
        for (const char *proposal : c.proposals) {
            QTest::mouseClick(add, Qt::LeftButton);
            // A new bill goes to the end of the invoice's list.
            QKAdvanceBill *added = invoice->advanceBills().constLast();
            EXPECT_EQ(added->value(), dec(proposal)) << proposal;
            EXPECT_EQ(editor->objectController()->content(), added) << "the new bill is shown for editing";
            EXPECT_TRUE(valueField->isEnabled());
            // The field shows the number in the locale's format, so it is parsed back and compared
            // as a number and not as text.
            EXPECT_EQ(QKDecimal::fromLocaleString(valueField->text()), dec(proposal));
        }
        EXPECT_EQ(invoice->advanceBills().size(), c.existing.size() + c.proposals.size());
        EXPECT_EQ(editor->tableView()->model()->rowCount(), invoice->advanceBills().size());
        // Just the first case starts without bills, so the picture is written once.
        if (c.existing.isEmpty())
            FimboTest::saveScreenshot(host.button->popover()->window(), QStringLiteral("advance-bills-editor.png"));
    }
}

// The colour follows the present total, while the warning follows the change from not exceeded to
// exceeded. The steps below keep the two apart.
TEST(QKAdvanceBillsEditor, ExceededTotalTurnsRedAndWarnsOncePerCrossing)
{
    ControlsTestAccount fixture;
    auto *invoice = addInvoice<QKSentInvoice>(fixture, "10000");
    addBill(fixture, invoice, "5000");
    QKAdvanceBill *second = addBill(fixture, invoice, "4000");
    InvoicePopoverHost<QKAdvanceBillsEditorButton> host(fixture, invoice);
    auto *editor = host.open<_QKAdvanceBillsEditorViewController>();
    ASSERT_TRUE(editor);
    QWidget *window = host.button->popover()->window();
    QLabel *total = editor->totalsField();
    ASSERT_TRUE(total);
    // Taken while the total, 5000 + 4000 = 9000, is still under 10000, so it is the colour to
    // return to later.
    const QColor normal = total->palette().color(QPalette::WindowText);
    EXPECT_EQ(QKDecimal::fromLocaleString(total->text()), dec("9000"));

    // The running timer refreshes the total by itself.
    ASSERT_TRUE(editor->totalRefreshTimer()->isActive());
    EXPECT_EQ(editor->totalRefreshTimer()->interval(), 1000);
    selectRow(editor->tableView(), 1);
    ASSERT_EQ(editor->objectController()->content(), second);
    auto *valueField = child<QLineEdit>(editor, "valueField");
    ASSERT_TRUE(valueField);
    typeInto(valueField, QStringLiteral("4500"));
    ASSERT_EQ(second->value(), dec("4500"));
    // The spy starts after the edit, so the tick it waits for comes after the new value is in the
    // bill. The total must then read 5000 + 4500 = 9500 with no refresh called from here.
    QSignalSpy ticks(editor->totalRefreshTimer(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(FimboTest::patience));
    EXPECT_EQ(QKDecimal::fromLocaleString(total->text()), dec("9500"));

    const QString warning
        = QStringLiteral("The combined value of advance bills is larger than the value of the invoice.");
    struct Step
    {
        const char *value;
        bool red;
        int warnings;
    };
    // The first bill stays at 5000, so the totals are 11000, 12000, 10000 and 10000.01 against an
    // invoice of 10000. Equality does not count as exceeded, and dropping back to it arms the
    // warning again.
    const QList<Step> steps {
        {"6000", true, 1}, // crossing: warned
        {"7000", true, 0}, // still over: no second warning
        {"5000", false, 0}, // exactly the invoice is not over
        {"5000.01", true, 1}, // over again: warned again
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.value);
        // The steps are written with a dot, but the field expects the locale's decimal separator;
        // with a comma locale "5000.01" is typed as "5000,01".
        typeInto(valueField, QString::fromLatin1(step.value).replace(QLatin1Char('.'), QLocale().decimalPoint()));
        ASSERT_EQ(second->value(), dec(step.value));
        // Called directly to avoid waiting for the timer, and twice so that a refresh with an
        // unchanged total is shown to add no second warning.
        editor->_refreshTotal();
        editor->_refreshTotal();
        // Answering the sheets here also clears them away, so the next step counts just its own.
        const QStringList shown = answerSheets(window);
        EXPECT_EQ(shown.size(), step.warnings);
        for (const QString &message : shown)
            EXPECT_EQ(message, warning);
        EXPECT_EQ(total->palette().color(QPalette::WindowText) == QColor(Qt::red), step.red);
        if (!step.red) {
            EXPECT_EQ(total->palette().color(QPalette::WindowText), normal);
        }
    }

    // The timer is the controller's: it stops with the popover and goes with the controller.
    QPointer<const QTimer> timer = editor->totalRefreshTimer();
    host.close();
    EXPECT_TRUE(timer.isNull());
}

TEST(QKAdvanceBillsEditor, RemovingAsksAndShowsTheNextBill)
{
    ControlsTestAccount fixture;
    auto *invoice = addInvoice<QKSentInvoice>(fixture, "10000");
    // Held by QPointer, so that a bill destroyed on removal reads as null instead of leaving a
    // stale address.
    QPointer<QKAdvanceBill> first = addBill(fixture, invoice, "3000");
    QPointer<QKAdvanceBill> second = addBill(fixture, invoice, "2000");
    InvoicePopoverHost<QKAdvanceBillsEditorButton> host(fixture, invoice);
    auto *editor = host.open<_QKAdvanceBillsEditorViewController>();
    ASSERT_TRUE(editor);
    auto *remove = child<QPushButton>(editor, "removeButton");
    ASSERT_TRUE(remove);
    selectRow(editor->tableView(), 0);
    ASSERT_EQ(editor->objectController()->content(), first);

    {
        // The driver has to exist before the click, since the question comes up as a result of it.
        // The block ends this driver before the next one with another button is made.
        ModalDriver cancel(QStringLiteral("Cancel"));
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(cancel.messages, QStringList {QStringLiteral("Do you really want to remove advance bill 1?")});
    }
    // Cancelling must leave the bills, their order and the selected bill as they were. The
    // question counts from one, so row 0 is "advance bill 1".
    EXPECT_EQ(invoice->advanceBills(), (QList<QKAdvanceBill *> {first, second}));
    EXPECT_EQ(editor->objectController()->content(), first);

    {
        ModalDriver confirm(QStringLiteral("Remove"));
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(confirm.messages.size(), 1);
    }
    EXPECT_EQ(invoice->advanceBills(), QList<QKAdvanceBill *> {second});
    EXPECT_EQ(editor->objectController()->content(), second) << "the next bill is selected and shown";
    EXPECT_EQ(editor->tableView()->model()->rowCount(), 1);

    {
        // Now the last bill goes: no neighbour is left to select, so the editor's content becomes
        // null and its field is disabled.
        ModalDriver confirm(QStringLiteral("Remove"));
        QTest::mouseClick(remove, Qt::LeftButton);
    }
    EXPECT_TRUE(invoice->advanceBills().isEmpty());
    EXPECT_EQ(editor->objectController()->content(), nullptr);
    EXPECT_FALSE(child<QLineEdit>(editor, "valueField")->isEnabled()) << "nothing to edit";

    // Without a selected bill nothing is asked.
    ModalDriver none(QStringLiteral("Remove"));
    QTest::mouseClick(remove, Qt::LeftButton);
    // Queued work is run first, so a question that opened with a delay would still be noticed.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(none.messages.isEmpty());
}

TEST(QKCancelationEditor, VATPartOnlyForAPayersSentInvoice)
{
    struct Case
    {
        const char *name;
        bool sent;
        bool paysVAT;
        bool shown;
    };
    // All four combinations of the two conditions; the VAT part appears when both hold and in no
    // other case.
    const QList<Case> cases {
        {"sent, payer", true, true, true},
        {"sent, non-payer", true, false, false},
        {"received, payer", false, true, false},
        {"received, non-payer", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ControlsTestAccount fixture;
        setPaysVAT(fixture, c.paysVAT);
        // The two branches give unrelated pointer types, so both are cast to the common base for
        // the conditional expression to compile.
        QKInvoice *invoice = c.sent ? static_cast<QKInvoice *>(addInvoice<QKSentInvoice>(fixture, "1210"))
                                    : static_cast<QKInvoice *>(addInvoice<QKReceivedInvoice>(fixture, "1210"));
        InvoicePopoverHost<QKCancelationEditorButton> host(fixture, invoice);
        auto *editor = host.open<_QKCancelationEditorViewController>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->view()->objectName(), QStringLiteral("_QKCancelationEditorViewController"));
        ASSERT_TRUE(editor->VATView());
        EXPECT_EQ(editor->VATView()->isVisible(), c.shown);

        auto *amount = child<QLineEdit>(editor, "cancelAmountField");
        ASSERT_TRUE(amount);
        // The amount can be edited in all four cases, whether or not the VAT part is shown, and
        // lands in the invoice without a separate confirming step.
        typeInto(amount, QStringLiteral("1000"));
        EXPECT_EQ(invoice->cancelAmount(), dec("1000")) << "edited in place";
        if (c.shown) {
            typeInto(child<QLineEdit>(editor, "cancelVATField"), QStringLiteral("210"));
            EXPECT_EQ(invoice->cancelVAT(), dec("210"));
            FimboTest::saveScreenshot(host.button->popover()->window(), QStringLiteral("cancellation-editor.png"));
        }
    }
}

// Filling the fields from the model must not be taken for an edit and written back, or merely
// looking at an invoice would mark the account as changed.
TEST(QKInvoicePopovers, OpeningAndClosingWithoutAnEditChangesNothing)
{
    ControlsTestAccount fixture;
    setPaysVAT(fixture, true);
    auto *invoice = addInvoice<QKSentInvoice>(fixture, "10000");
    addBill(fixture, invoice, "6000");
    addBill(fixture, invoice, "6000"); // over the invoice: the warning shows, nothing is written
    invoice->setCancelAmount(dec("100"));
    auto *sale = new QKSale(fixture.account());
    sale->setKind(int(QKLineDiscount::Kind::Amount));
    sale->setAmount(dec("12.5"));
    invoice->items().constFirst()->setSale(sale);
    // Saving clears the changes made by the setup, so anything pending at the end comes from the
    // editors.
    ASSERT_TRUE(fixture.context()->save().isNull());
    ASSERT_FALSE(fixture.context()->hasChanges());

    {
        InvoicePopoverHost<QKAdvanceBillsEditorButton> host(fixture, invoice);
        auto *editor = host.open<_QKAdvanceBillsEditorViewController>();
        ASSERT_TRUE(editor);
        // Selecting a row loads that bill into the fields, which is one more moment when a value
        // could be written back by mistake.
        selectRow(editor->tableView(), 1);
        // The returned texts are dropped: the call is here to put away an open warning before the
        // popover closes.
        answerSheets(host.button->popover()->window());
        host.close();
    }
    {
        InvoicePopoverHost<QKCancelationEditorButton> host(fixture, invoice);
        ASSERT_TRUE(host.open<_QKCancelationEditorViewController>());
        host.close();
    }
    {
        // The editor lives in this block, so writes made while it closes or is destroyed also
        // happen before the final check.
        QKSaleEditorViewController editor(sale);
        editor.view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
        editor.view()->close();
    }
    // Writes that were put off to the event loop get their turn before the context is asked for
    // changes.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_FALSE(fixture.context()->hasChanges());
}

TEST(QKSaleEditor, EditsTheLinesDiscountAndShowsTheVATNoteToPayersOnly)
{
    // Each round has an account of its own, so the setting and the sale of one do not reach the
    // other.
    for (bool paysVAT : {false, true}) {
        SCOPED_TRACE(paysVAT ? "payer" : "non-payer");
        ControlsTestAccount fixture;
        setPaysVAT(fixture, paysVAT);
        auto *sale = new QKSale(fixture.account());
        QKSaleEditorViewController editor(sale);
        QWidget *view = editor.view();
        EXPECT_EQ(view->objectName(), QStringLiteral("QKSaleEditorViewController"));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        auto *note = child<QLabel>(&editor, "VATNoteLabel");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->isVisible(), paysVAT);

        auto *kind = child<QComboBox>(&editor, "kindPopUp");
        auto *percentage = child<QLineEdit>(&editor, "percentageField");
        auto *amount = child<QLineEdit>(&editor, "amountField");
        ASSERT_TRUE(kind && percentage && amount);
        // A new sale starts as a percentage discount, and just the field that belongs to the
        // current kind can be edited.
        EXPECT_TRUE(percentage->isEnabled());
        EXPECT_FALSE(amount->isEnabled());
        typeInto(percentage, QStringLiteral("10"));
        EXPECT_EQ(sale->percentage(), dec("10"));

        kind->setFocus();
        // Down moves the combo box to its next entry, which has to be the amount. The sale takes
        // the new kind at once and the two fields swap their enabled state.
        QTest::keyClick(kind, Qt::Key_Down);
        EXPECT_EQ(sale->kind(), int(QKLineDiscount::Kind::Amount));
        EXPECT_FALSE(percentage->isEnabled());
        ASSERT_TRUE(amount->isEnabled());
        typeInto(amount, QStringLiteral("150"));
        EXPECT_EQ(sale->amount(), dec("150"));
        // Taken in the payer's round, where the VAT note is visible.
        if (paysVAT)
            FimboTest::saveScreenshot(view, QStringLiteral("sale-editor.png"));
        view->close();
    }
}
