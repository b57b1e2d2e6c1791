/*
 * Checks that what is typed into an invoice's price editor, line cells and due date field is kept
 * however the edit ends. Each case gets an account of its own from openWithInvoice, which leaves
 * one sent invoice selected in an active window. The price and line tests then read the result
 * back from the store with storedLines, while the date test looks at the open invoice and its
 * field. typeKeys follows the focus from key to key, so the focus moves of the program are tested
 * too. Each case closes its document and runs the deferred deletions before the next one starts.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace {

// The lines the store holds for the account's first sent invoice, as "text|count|price".
QStringList storedLines(const QString &storePath)
{
    // Opens a context of its own beside the document's, so it sees what has been written and not
    // edits still held in memory. A store that cannot be opened or has no invoice gives a marker
    // text, which matches no expected line: a waiting caller simply tries again, and a failure
    // message stays readable.
    auto context = QKAccountStore::openStore(storePath);
    if (!context)
        return {QStringLiteral("<cannot open>")};
    const QList<QKSentInvoice *> invoices = context.value()->account()->invoices()->sentInvoices();
    if (invoices.isEmpty())
        return {QStringLiteral("<no invoice>")};
    QStringList lines;
    for (const QKInvoiceItem *item : invoices.first()->items())
        lines
            << QStringLiteral("%1|%2|%3").arg(item->text(), item->unitCount().toString(), item->unitPrice().toString());
    return lines;
}

// Keys as the keyboard sends them: each to the widget that has the focus when it comes, with
// nothing waited for in between. Tab and newline stand for their keys.
void typeKeys(const QString &keys)
{
    // The focus is looked up anew for each key because a Tab inside the string moves it to another
    // widget.
    for (const QChar key : keys) {
        QWidget *focus = QApplication::focusWidget();
        // A fatal failure in this helper ends only the helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(focus, nullptr);
        // Other characters are sent as text with an unknown key code, so letters such as "Ř"
        // arrive unchanged.
        if (key == QLatin1Char('\t'))
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (key == QLatin1Char('\n'))
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
}

// The tests call launch() once before the first openWithInvoice, and give each case a different
// account name.
class InvoiceTyping : public ShellTest
{
protected:
    // An open account with one sent invoice made through the number sheet, shown in its module.
    QKSentInvoicesModule *openWithInvoice(const QString &name)
    {
        // Failures are reported as null for the caller to assert on, since the ASSERT macros
        // cannot be used in a function that returns a value.
        createAccount(name);
        document = openAccount(name);
        if (!document)
            return nullptr;
        auto *module = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
        if (!module)
            return nullptr;

        module->createListItem();
        QWidget *sheet = waitForSheet(document->window());
        if (!sheet)
            return nullptr;
        sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("00001"));
        sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
        if (!QTest::qWaitFor([&] { return module->selectedInvoice() != nullptr; }, FimboTest::patience))
            return nullptr;
        // Keys go to the focus widget of the active window, as the user's do.
        QWidget *window = document->window();
        // The number sheet must be gone before the window is activated, or the first keys could
        // still go to the sheet.
        if (!QTest::qWaitFor([&] { return !QKWindowController::attachedSheet(window); }, FimboTest::patience))
            return nullptr;
        window->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, FimboTest::patience))
            return nullptr;
        return module;
    }

    static QPushButton *paneButton(QKModule *module, const char *name)
    {
        return module->view()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Replaced by each openWithInvoice and null once the document is destroyed, which some of the
    // ways out bring about themselves.
    QPointer<QKAccountDocument> document;
};

TEST_F(InvoiceTyping, APriceTypedInThePriceEditorIsKeptOnEveryWayOut)
{
    // One way of leaving the editor, run while the typed price is still in the field. The name
    // appears in the failure trace.
    struct Way
    {
        const char *name;
        std::function<void(QKAccountDocument *, QLineEdit *)> act;
    };
    // The autosave case does nothing itself: the wait after it keeps the event loop running so
    // that the tick can come.
    const QList<Way> ways = {
        {"Ctrl+S",
            [](QKAccountDocument *, QLineEdit *field) { QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier); }},
        {"the close button", [](QKAccountDocument *document, QLineEdit *) { document->window()->close(); }},
        {"Quit",
            [](QKAccountDocument *, QLineEdit *) {
                // Quitting may finish later than this call returns, so the case waits until it is
                // no longer pending before the store is checked and another account is opened.
                EXPECT_NE(QKApplication::terminate(nullptr), QKApplication::TerminateCancel);
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !QKApplication::isTerminationPending(); }, FimboTest::patience));
            }},
        {"the autosave tick", [](QKAccountDocument *, QLineEdit *) {}},
        {"a module switch",
            [](QKAccountDocument *document, QLineEdit *) {
                // Item views take mouse events on their viewport, and visualRect is in viewport
                // coordinates, so the click goes there. Row 1 is another module than the one shown
                // at opening.
                QListView *list = document->windowController()->moduleTableView();
                const QRect row = list->visualRect(list->model()->index(1, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            }},
    };
    launch();
    int number = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const QString name = QStringLiteral("Firma %1").arg(++number);
        QKSentInvoicesModule *module = openWithInvoice(name);
        ASSERT_NE(module, nullptr);
        module->createInvoiceItem();
        QKInvoiceItem *item = module->selectedInvoiceItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(module->commitEditing());
        item->setText(QStringLiteral("Analysis"));
        item->setUnitPrice(QKDecimal(100));
        // save() returns something that tests true on failure, so false means it went through. The
        // stored "Analysis|1|100" is the starting point; its count of 1 comes with the new line,
        // as none is set here.
        ASSERT_FALSE(document->save());
        ASSERT_EQ(storedLines(storePath(name)), QStringList {QStringLiteral("Analysis|1|100")});

        paneButton(module, "editInvoiceItemPriceButton")->click();
        QKPopover *popover = module->priceEditorPopover();
        ASSERT_TRUE(popover->isShown());
        QWidget *editor = popover->contentViewController()->view();
        // The price type is chosen before typing, so that it is the same in each case: with this
        // segment 13000 typed is 13000 stored as the unit price.
        editor->findChild<QPushButton *>(QStringLiteral("priceTypeSegment0"))->click();
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("inputPriceField"));
        field->setFocus();
        // With the old price selected, the typed digits replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("13000"));
        way.act(document, field);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return storedLines(storePath(name)) == QStringList {QStringLiteral("Analysis|1|13000")}; },
            FimboTest::patience))
            << storedLines(storePath(name)).join(QLatin1Char(',')).toStdString();
        // Goes through the open documents rather than using the member, which can already be null
        // after the close button or Quit.
        for (QKDocument *open : QKDocumentController::shared()->documents())
            open->close();
        // Objects given to deleteLater() wait for the event loop; this destroys them now, so
        // nothing of this case is left when the next one opens its account.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InvoiceTyping, EveryKeyTypedAfterPlusReachesTheNewLineThroughSavesInBetween)
{
    // The count is typed with the decimal mark of the language, but the expected text has a point
    // in both cases: "2,5" in Czech and "2.5" in English both give 2.5.
    const struct
    {
        QLocale::Language language;
        const char *text;
        const char *count;
        const char *stored;
    } cases[] = {
        {QLocale::Czech, "Řádek č. 1", "2,5", "Řádek č. 1|2.5|850"},
        {QLocale::English, "Line 1", "2.5", "Line 1|2.5|850"},
    };
    const QLocale saved;
    launch();
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Set before the account is opened, so that the window and fields made for it take up this
        // language's number format.
        QLocale::setDefault(QLocale(c.language));
        const QString name = QStringLiteral("Firma %1").arg(++number);
        QKSentInvoicesModule *module = openWithInvoice(name);
        ASSERT_NE(module, nullptr);
        const QString text = QString::fromUtf8(c.text);

        // A save can come at any key, as the autosave does: here in the middle of each cell.
        QTest::mouseClick(paneButton(module, "createInvoiceItemButton"), Qt::LeftButton);
        typeKeys(text.left(3));
        document->saveDocument();
        typeKeys(text.mid(3) + QLatin1Char('\t') + QString::fromLatin1(c.count) + QStringLiteral("\t8"));
        document->saveDocument();
        typeKeys(QStringLiteral("50"));
        // The second line's first key comes before anything else has run.
        QTest::mouseClick(paneButton(module, "createInvoiceItemButton"), Qt::LeftButton);
        // The first line's price is still being edited when the button is clicked, so the click
        // has to keep 850 as well as open a line ready for "X".
        typeKeys(QStringLiteral("X\t1\t9"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

        EXPECT_EQ(storedLines(storePath(name)).join(QLatin1Char('/')).toStdString(), std::string(c.stored) + "/X|1|9");
        document->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(saved);
}

TEST_F(InvoiceTyping, ADateFieldTakesADateTypedAsPeopleWriteItInEachLanguage)
{
    // Differs from all the typed dates, so a kept date cannot be mistaken for an accepted one.
    const QDate earlier(2026, 12, 1);
    // The three refused texts fail for different reasons: 31 February does not exist, "zítra" is a
    // word, and "24/1/27" has 24 where English expects the month.
    const struct
    {
        QLocale::Language language;
        const char *typed;
        QDate stored; // invalid: no date, the earlier one stays
    } cases[] = {
        {QLocale::Czech, "24.01.27", QDate(2027, 1, 24)},
        {QLocale::Czech, "24.1.2027", QDate(2027, 1, 24)},
        {QLocale::Czech, "24. 1. 2027", QDate(2027, 1, 24)},
        // Tab leaves the field at once, not stepping through its sections.
        {QLocale::Czech, "24.1.2027\t", QDate(2027, 1, 24)},
        {QLocale::English, "1/24/27", QDate(2027, 1, 24)},
        {QLocale::English, "2027-01-24", QDate(2027, 1, 24)},
        {QLocale::Czech, "31.2.2027", QDate()},
        {QLocale::Czech, "zítra", QDate()},
        {QLocale::English, "24/1/27", QDate()},
    };
    const QLocale saved;
    launch();
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QLocale::setDefault(QLocale(c.language));
        const QString name = QStringLiteral("Firma %1").arg(++number);
        QKSentInvoicesModule *module = openWithInvoice(name);
        ASSERT_NE(module, nullptr);
        QKInvoice *invoice = module->selectedInvoice();
        // Set on the model, after which the field must show it at once; its text is kept to
        // compare with after a refused entry.
        invoice->setPayDueDate(earlier);
        auto *field = module->view()->findChild<QDateEdit *>(QStringLiteral("payDueDateField"));
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->date(), earlier);
        const QString shownBefore = field->text();

        field->setFocus();
        field->selectAll();
        typeKeys(QString::fromUtf8(c.typed));
        if (QByteArray(c.typed).endsWith('\t')) {
            EXPECT_NE(QApplication::focusWidget(), field);
        }
        // Saved without leaving the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // A refused entry must leave the invoice as it was: "31.2.2027" is expected to give 1
        // December 2026.
        const QDate expected = c.stored.isValid() ? c.stored : earlier;
        EXPECT_EQ(invoice->payDueDate(), expected);
        // Must be true for refused texts and false for accepted ones; a property that was never
        // set also reads as false.
        EXPECT_EQ(field->property("qkInvalidValue").toBool(), !c.stored.isValid()) << "the field says so";
        if (!c.stored.isValid()) {
            // The refused text must not stay in the field, which goes back to what it showed
            // before the typing.
            EXPECT_EQ(field->text(), shownBefore);
        }
        document->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(saved);
}

} // namespace
