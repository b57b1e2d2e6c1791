/*
 * Checks the export of sent invoices to XML and CSV, from ticking rows in the window to reading
 * the written bytes back with a parser. Some tests go the user's way, through buttons, export_()
 * and the save panel; others call writeRows(), _csvData() or _xmlDocument() directly to look at
 * the format alone. The two formats treat text differently: CSV puts an apostrophe before what a
 * spreadsheet would take for a formula, while XML escapes text and drops characters it cannot
 * hold.
 */
#include "ui/controllers/QKExportWindowController.h"

#include "FimboTest.h"
#include "ModalDriver.h"
#include "ui/controllers/QKExportableObject.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKCSVDocument.h"
#include "QKCore/QKDecimal.h"

#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Provides an account with three sent invoices, each with one item. The texts are chosen for the
// CSV rules: an ordinary word, one starting with "=", an item text starting with "@" and a
// negative price.
class QKExportWindowControllerTest : public ::testing::Test
{
protected:
    // The account is inserted into the context, so the context has to be declared, and thereby
    // initialised, first.
    QKExportWindowControllerTest()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
        , account(QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs")))
    {
        const char *texts[] = {"Konzultace", "Licence", "=HYPERLINK(\"http://x\")"};
        for (int i = 0; i < 3; ++i) {
            auto *invoice = new QKSentInvoice(account);
            // Numbers run from 2024001 to 2024003, since i + 1 is appended to "202400".
            invoice->setDocumentNumber(QStringLiteral("202400%1").arg(i + 1));
            invoice->setText(QString::fromUtf8(texts[i]));
            auto *item = new QKInvoiceItem(account);
            item->setText(QStringLiteral("@sleva"));
            item->setUnitCount(QKDecimal(1));
            item->setUnitPrice(QKDecimal::fromString(u"-5.50"));
            invoice->addInvoiceItem(item);
            account->invoices()->addSentInvoice(invoice);
        }
        controller.setAccount(account);
    }

    // Replaces the selection: it is cleared once, then each row is added with Select, so rows that
    // are not neighbours can be selected together.
    void selectRows(std::initializer_list<int> rows)
    {
        QItemSelectionModel *selection = controller.tableView()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(controller.tableView()->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QList<bool> ticks() const
    {
        QList<bool> ticks;
        for (const QKExportableObject *row : controller.rows())
            ticks.append(row->enabled());
        return ticks;
    }

    // An unreadable or missing file gives empty bytes, which then fail the caller's comparison or
    // parse.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account;
    // Declared last, so it is destroyed before the context that holds the account it was given.
    QKExportWindowController controller;
};

TEST_F(QKExportWindowControllerTest, TicksFollowTheSelectionAndXMLKeepsTheListOrder)
{
    QWidget *window = controller.window();
    window->show();
    ASSERT_EQ(controller.rows().size(), 3);
    EXPECT_EQ(ticks(), (QList<bool> {false, false, false})) << "every row starts unticked";
    // With no row ticked the export stops before a save panel is made, and the window stays open
    // for another try.
    controller.export_();
    EXPECT_EQ(controller.savePanel(), nullptr) << "nothing ticked, nothing asked";
    EXPECT_TRUE(window->isVisible());

    selectRows({0, 1, 2});
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("checkSelectedButton")), Qt::LeftButton);
    // Selection and ticks are separate: all three rows were ticked, and now only row 1 is selected
    // and unticked, which leaves true, false, true.
    selectRows({1});
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("uncheckSelectedButton")), Qt::LeftButton);
    EXPECT_EQ(ticks(), (QList<bool> {true, false, true}));
    // The type has to be set before exporting, as the panel takes its default suffix from it.
    controller.exportTypePopUpButton()->setCurrentIndex(QKExportWindowController::XML);
    FimboTest::saveScreenshot(window, QStringLiteral("QKExportWindowController.png"));

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("exportButton")), Qt::LeftButton);
    QFileDialog *panel = controller.savePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("xml"));
    const QString path = folder.filePath(QStringLiteral("faktury.xml"));
    FimboTest::chooseFile(panel, path);
    // The window is hidden at the end of the export, so the file is read only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, FimboTest::patience)) << "the sheet ends";

    QDomDocument document;
    ASSERT_TRUE(document.setContent(contents(path)));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("QKSentInvoices"));
    QStringList numbers;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        EXPECT_EQ(child.tagName(), QStringLiteral("QKSentInvoice"));
        numbers.append(child.firstChildElement(QStringLiteral("documentNumber")).text());
    }
    // 2024002 was unticked and is missing; the other two keep their order in the list.
    EXPECT_EQ(numbers, (QStringList {QStringLiteral("2024001"), QStringLiteral("2024003")}));
    EXPECT_EQ(root.lastChildElement().firstChildElement(QStringLiteral("text")).text(),
        QStringLiteral("=HYPERLINK(\"http://x\")"))
        << "XML text is escaped, not altered";
}

TEST_F(QKExportWindowControllerTest, CSVHasATitleLineAndFormulaCellsMadeInert)
{
    controller.window();
    for (QKExportableObject *row : controller.rows())
        row->setEnabled(true);
    const QString path = folder.filePath(QStringLiteral("faktury.csv"));
    // writeRows() returns an error that is false on success.
    ASSERT_FALSE(controller.writeRows(QKExportWindowController::CSV, path));

    const QKResult<QKCSVDocument> read = QKCSVDocument::fromData(contents(path));
    ASSERT_TRUE(read.ok());
    const QStringList titles = read.value().columnTitles();
    EXPECT_TRUE(titles.contains(QStringLiteral("documentNumber")));
    // Items are flattened into columns of their invoice's row, titled by index and field, so the
    // first item's price is "items[0].unitPrice".
    EXPECT_TRUE(titles.contains(QStringLiteral("items[0].unitPrice"))) << titles.join(u',').toStdString();
    ASSERT_EQ(read.value().rows().size(), 3);
    const auto &last = read.value().rows().at(2);
    EXPECT_EQ(last.value(QStringLiteral("text")), QStringLiteral("'=HYPERLINK(\"http://x\")"));
    EXPECT_EQ(last.value(QStringLiteral("items[0].text")), QStringLiteral("'@sleva"));
    // The price -5.50 starts with a minus sign but gets no apostrophe, because it is a number and
    // not text. Its trailing zero is dropped.
    EXPECT_EQ(last.value(QStringLiteral("items[0].unitPrice")), QStringLiteral("-5.5")) << "numbers are never changed";
    EXPECT_EQ(read.value().rows().at(0).value(QStringLiteral("text")), QStringLiteral("Konzultace"));
}

TEST_F(QKExportWindowControllerTest, CellsASpreadsheetReadsAsFormulasAfterWhitespaceOrFullWidthSignsAreInert)
{
    QKSentInvoice *invoice = account->invoices()->sentInvoices().constFirst();
    for (const QString &text : {QStringLiteral("\t=1+1"), QStringLiteral("\r=1+1"), QStringLiteral("\uFF1D1+1"),
             QStringLiteral("\uFF0Bcmd"), QStringLiteral("\uFF0D2+3"), QStringLiteral("\uFF20SUM(A1)")}) {
        invoice->setText(text);
        const QKResult<QKCSVDocument> read = QKCSVDocument::fromData(QKExportWindowController::_csvData({invoice}));
        ASSERT_TRUE(read.ok());
        // The original text has to follow the apostrophe unchanged, so the tab and the carriage
        // return must survive writing and reading too.
        EXPECT_EQ(read.value().rows().at(0).value(QStringLiteral("text")), QLatin1Char('\'') + text)
            << text.toStdString();
    }
}

TEST_F(QKExportWindowControllerTest, AFailedWriteIsShownAndLeavesTheEarlierFile)
{
    QWidget *window = controller.window();
    window->show();
    controller.rows().at(0)->setEnabled(true);
    const QString path = folder.filePath(QStringLiteral("faktury.csv"));
    {
        // The inner block closes the file, so "earlier" is on disk before the export is tried.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    // A path below a plain file cannot be written, whoever runs the test.
    const QKError error = controller.writeRows(QKExportWindowController::CSV, path + QStringLiteral("/x.csv"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("The invoices could not be exported."));
    // The failed export used a path below this file, and the file itself must keep its content.
    EXPECT_EQ(contents(path), QByteArray("earlier"));

    controller.export_();
    ASSERT_NE(controller.savePanel(), nullptr);
    // Created before the signal is emitted, because the alert comes up while the signal is being
    // handled.
    ModalDriver responder;
    // The panel takes a name in a folder that cannot hold files.
    emit controller.savePanel()->fileSelected(path + QStringLiteral("/x.csv"));
    EXPECT_EQ(responder.messages, QStringList {QStringLiteral("The invoices could not be exported.")});
    EXPECT_FALSE(window->isVisible()) << "the sheet closes after the alert";
}

TEST_F(QKExportWindowControllerTest, XMLTextIsEscapedAndLeavesOutWhatXMLCannotHold)
{
    QKSentInvoice *invoice = account->invoices()->sentInvoices().constFirst();
    // XML 1.0 allows neither U+0001 nor U+001B, not even as character references. With both
    // dropped, the spaces on either side of them meet, hence the two spaces before "end" in the
    // expected text.
    invoice->setText(QStringLiteral("a < b & \"c\" ]]> \x01\x1b end"));
    const QByteArray bytes
        = QKExportWindowController::_xmlDocument({invoice}, QStringLiteral("QKSentInvoice")).toByteArray();
    QDomDocument document;
    QString message;
    // Parsing comes first: a stray control character or an unescaped "<" would make the whole
    // document unreadable, and the message then shows the bytes.
    ASSERT_TRUE(document.setContent(bytes, &message)) << message.toStdString() << "\n" << bytes.toStdString();
    const QDomElement element = document.documentElement().firstChildElement(QStringLiteral("QKSentInvoice"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("text")).text(), QStringLiteral("a < b & \"c\" ]]>  end"))
        << "characters XML cannot hold are left out, the rest kept";
}

// Uses no fixture, since that one always adds three invoices. The context is declared before the
// controller and so outlives it.
TEST(QKExportWindowControllerEmptyTest, AnAccountWithoutSentInvoicesListsNothing)
{
    QKManagedObjectContext context(&QKAccountStore::model());
    QKExportWindowController controller;
    controller.setAccount(QKAccountStore::insertNewAccount(&context, QStringLiteral("cs")));
    controller.window()->show();
    EXPECT_EQ(controller.tableView()->model()->rowCount(), 0);
    // No rows means nothing can be ticked, so the export ends as it does for unticked rows: no
    // panel, and the window stays open.
    controller.export_();
    EXPECT_EQ(controller.savePanel(), nullptr);
    EXPECT_TRUE(controller.window()->isVisible());
}

} // namespace
