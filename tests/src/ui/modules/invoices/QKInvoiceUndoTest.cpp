#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKUndoManager.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {

QStringList linesOf(const QKInvoice *invoice)
{
    QStringList lines;
    for (const QKInvoiceItem *item : invoice->items())
        lines.append(item->text() + u'=' + item->unitPrice().toString());
    return lines;
}

QAction *editItem(const QString &title)
{
    QMenu *edit = QKCommandRouter::shared().menuWithTitle(QStringLiteral("Edit"));
    if (!edit)
        return nullptr;
    for (QAction *item : edit->actions()) {
        if (item->text() == title || item->text() == Localized(title.toUtf8().constData()))
            return item;
    }
    return nullptr;
}

// Runs an Edit menu item as the menu does when it opens and is clicked.
bool runEditItem(const QString &title)
{
    QAction *item = editItem(title);
    if (!item)
        return false;
    QKCommandRouter::shared().validateMenus();
    if (!item->isEnabled())
        return false;
    item->trigger();
    return true;
}

// The user clicks into `widget`: its window comes to the front and the widget takes the focus.
bool clickInto(QWidget *widget)
{
    widget->window()->activateWindow();
    widget->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == widget->window() && widget->hasFocus(); });
}

// Ctrl+Z typed in `widget` once the menus show that there is something to undo (they follow
// the history at the end of the turn that changed it, as the user's next key always comes).
bool pressCtrlZIn(QWidget *widget)
{
    QAction *undo = editItem(QStringLiteral("Undo"));
    if (!undo || !clickInto(widget) || !QTest::qWaitFor([undo] { return undo->isEnabled(); }))
        return false;
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    return true;
}

using InvoiceUndo = ShellTest;

TEST_F(InvoiceUndo, ARemovedLineAndAChangedPriceComeBackWithCtrlZAndRedoDoesThemAgain)
{
    createAccount(QStringLiteral("Firma"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    auto *module = qobject_cast<QKSentInvoicesModule *>(document->currentModule());
    ASSERT_NE(module, nullptr);
    QWidget *window = document->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    module->createListItem();
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QComboBox *>(QStringLiteral("comboBox"))->setEditText(QStringLiteral("00001"));
    sheet->findChild<QPushButton *>(QStringLiteral("doneButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->selectedInvoice() != nullptr; }, FimboTest::patience));
    QKInvoice *invoice = module->selectedInvoice();
    for (const auto &[text, price] : {std::pair {"Analýza", 1500}, std::pair {"Programming", 900}}) {
        module->createInvoiceItem();
        QKInvoiceItem *item = module->selectedInvoiceItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(module->commitEditing());
        item->setText(QString::fromUtf8(text));
        item->setUnitPrice(QKDecimal(price));
        item->setUnitCount(QKDecimal(1));
    }
    document->saveDocument();
    QCoreApplication::processEvents();
    const QStringList made {QStringLiteral("Analýza=1500"), QStringLiteral("Programming=900")};
    ASSERT_EQ(linesOf(invoice), made);
    const QString madeTotal = module->totalVATInclusiveField()->text();

    // The first line removed with "−", confirmed.
    QTableView *lines = module->itemsTableView();
    ASSERT_TRUE(clickInto(lines));
    lines->selectRow(0);
    ASSERT_EQ(module->selectedInvoiceItem(), invoice->items().at(0));
    module->removeInvoiceItem();
    answerSheet(window, Localized("Remove"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoice->items().size() == 1; }, FimboTest::patience));

    // Ctrl+Z brings it back in its place, Redo takes it away again, Ctrl+Z once more.
    ASSERT_TRUE(pressCtrlZIn(lines));
    ASSERT_TRUE(QTest::qWaitFor([&] { return invoice->items().size() == 2; }, FimboTest::patience));
    EXPECT_EQ(linesOf(invoice), made);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines->model()->rowCount() == 2; }, FimboTest::patience));
    EXPECT_TRUE(runEditItem(QStringLiteral("Redo")));
    EXPECT_EQ(linesOf(invoice), QStringList {QStringLiteral("Programming=900")});
    ASSERT_TRUE(pressCtrlZIn(lines));
    ASSERT_EQ(linesOf(invoice), made);

    // A price written through the lines table, as its editor commits it, comes back too, and the
    // shown total with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines->model()->rowCount() == 2; }, FimboTest::patience));
    const QModelIndex price = lines->model()->index(1, QKInvoicesBaseModule::UnitPriceColumn);
    ASSERT_TRUE(lines->model()->setData(price, QVariant::fromValue(QKDecimal(1300)), Qt::EditRole));
    QCoreApplication::processEvents();
    ASSERT_EQ(invoice->items().at(1)->unitPrice(), QKDecimal(1300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->totalVATInclusiveField()->text() != madeTotal; }));
    ASSERT_TRUE(pressCtrlZIn(lines));
    EXPECT_EQ(linesOf(invoice), made);
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->totalVATInclusiveField()->text() == madeTotal; }));

    // Cut, Copy, Paste, Delete and Select All act on the focused field.
    QLineEdit *text = module->textField();
    ASSERT_TRUE(clickInto(text));
    QTest::keyClicks(text, QStringLiteral("Konzultace"));
    EXPECT_TRUE(runEditItem(QStringLiteral("Select All")));
    EXPECT_EQ(text->selectedText(), QStringLiteral("Konzultace"));
    EXPECT_TRUE(runEditItem(QStringLiteral("Copy")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Konzultace"));
    EXPECT_TRUE(runEditItem(QStringLiteral("Delete")));
    EXPECT_EQ(text->text(), QString());
    EXPECT_TRUE(runEditItem(QStringLiteral("Paste")));
    EXPECT_EQ(text->text(), QStringLiteral("Konzultace"));
    text->selectAll();
    EXPECT_TRUE(runEditItem(QStringLiteral("Cut")));
    EXPECT_EQ(text->text(), QString());
    QTest::keyClicks(text, QStringLiteral("Consulting"));

    // Saved with the field still being edited, closed and opened again: all of it is there.
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));
    QKAccountDocument *reopened = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKSentInvoice *> invoices = reopened->account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(linesOf(invoices.first()), made);
    EXPECT_EQ(invoices.first()->text(), QStringLiteral("Consulting"));
}

} // namespace
