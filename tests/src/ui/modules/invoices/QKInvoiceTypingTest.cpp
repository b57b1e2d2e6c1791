#include "../../../app/ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKPopover.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace {

// The lines the store holds for the account's first sent invoice, as "text|count|price".
QStringList storedLines(const QString &storePath)
{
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

class InvoiceTyping : public ShellTest
{
protected:
    // An open account with one sent invoice made through the number sheet, shown in its module.
    QKSentInvoicesModule *openWithInvoice(const QString &name)
    {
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
        return module;
    }

    static QPushButton *paneButton(QKModule *module, const char *name)
    {
        return module->view()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    QPointer<QKAccountDocument> document;
};

TEST_F(InvoiceTyping, APriceTypedInThePriceEditorIsKeptOnEveryWayOut)
{
    struct Way
    {
        const char *name;
        std::function<void(QKAccountDocument *, QLineEdit *)> act;
    };
    const QList<Way> ways = {
        {"Ctrl+S",
            [](QKAccountDocument *, QLineEdit *field) { QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier); }},
        {"the close button", [](QKAccountDocument *document, QLineEdit *) { document->window()->close(); }},
        {"Quit",
            [](QKAccountDocument *, QLineEdit *) {
                EXPECT_NE(QKApplication::terminate(nullptr), QKApplication::TerminateCancel);
                EXPECT_TRUE(
                    QTest::qWaitFor([] { return !QKApplication::isTerminationPending(); }, FimboTest::patience));
            }},
        {"the autosave tick", [](QKAccountDocument *, QLineEdit *) {}},
        {"a module switch",
            [](QKAccountDocument *document, QLineEdit *) {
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
        ASSERT_FALSE(document->save());
        ASSERT_EQ(storedLines(storePath(name)), QStringList {QStringLiteral("Analysis|1|100")});

        paneButton(module, "editInvoiceItemPriceButton")->click();
        QKPopover *popover = module->priceEditorPopover();
        ASSERT_TRUE(popover->isShown());
        QWidget *editor = popover->contentViewController()->view();
        editor->findChild<QPushButton *>(QStringLiteral("priceTypeSegment0"))->click();
        auto *field = editor->findChild<QLineEdit *>(QStringLiteral("inputPriceField"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("13000"));
        way.act(document, field);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return storedLines(storePath(name)) == QStringList {QStringLiteral("Analysis|1|13000")}; },
            FimboTest::patience))
            << storedLines(storePath(name)).join(QLatin1Char(',')).toStdString();
        for (QKDocument *open : QKDocumentController::shared()->documents())
            open->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
