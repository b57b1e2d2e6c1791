/*
 * Prints invoices, cash receipts, advance bills and delivery notes with the built-in templates in
 * every style and checks what comes out. Wording is read back as text from a saved PDF, while
 * gaps, boxes and table columns are measured on the layout of a print document. The fixture
 * supplies the account and the invoice, which the tests change before printing; changes last
 * through the loops of a test, so the order of cases can matter.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/layout/QKItemsTableLayout.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/output/QKPrintDocument.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>

namespace {

QString fileNameOf(QKBuiltInTemplateStyle style)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a style is added.
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return QStringLiteral("classic");
    case QKBuiltInTemplateStyle::Modern:
        return QStringLiteral("modern");
    case QKBuiltInTemplateStyle::Simple:
        return QStringLiteral("simple");
    }
    return QString();
}

// Whether a placed element shows anything: a field its value, anything else always.
bool shows(const QKPrintDocument &document, const QKPrintElement *element)
{
    // The cast gives null for anything that is not a context field, and such an element counts as
    // shown. A context field with no field set counts as showing nothing.
    const auto *field = qobject_cast<const QKContextFieldElement *>(element);
    return !field || (field->field() && !document.context().printedFieldText(*field->field()).isEmpty());
}

// No blank row inside a block of fields, none above its first field, and no frame around
// nothing: the printed fields of a column follow each other without a row's gap, the columns
// of a block start on one line, and every box holds something printed.
void expectClosedUp(const QKPrintDocument &document)
{
    const QKPrintLayout::Page &page = document.layout().pages().first();
    // Fields belong to one column when both x and width agree after rounding to whole units, so
    // tiny differences in position do not split a column. The map sorts by x first, which numbers
    // the columns from left to right.
    std::map<std::pair<int, int>, QList<QRectF>> columns;
    for (const QKPrintLayout::PlacedElement &placed : page.elements) {
        // Fields without a value are left out here, so any room still kept for them turns up below
        // as a gap between their neighbours.
        if (qobject_cast<const QKContextFieldElement *>(placed.element) && shows(document, placed.element))
            columns[{qRound(placed.frame.x()), qRound(placed.frame.width())}].append(placed.frame);
    }
    // A run of fields in one column with no large gap between them; rect grows to enclose them
    // all.
    struct Block
    {
        int column;
        QRectF rect;
    };
    QList<Block> blocks;
    int columnIndex = 0;
    for (auto &[column, frames] : columns) {
        // The gaps are taken between neighbours in the list, which means something only when the
        // frames run from top to bottom.
        std::sort(frames.begin(), frames.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        // A column exists only once a frame has been appended to it, so there is a first frame to
        // open the block with.
        blocks.append({columnIndex, frames.first()});
        for (qsizetype i = 1; i < frames.size(); ++i) {
            const qreal gap = frames.at(i).top() - frames.at(i - 1).bottom();
            // Within a block rows touch (the sum stands a few points apart); blocks lie far apart.
            EXPECT_TRUE(gap < 8 || gap > 40) << "a gap of " << gap << " above the field at " << frames.at(i).y();
            // A gap of 60 opens a new block, while one of 3 extends the current one. A gap of 20
            // has already failed the check above and is still joined, so the comparison of blocks
            // can go on.
            if (gap > 40)
                blocks.append({columnIndex, frames.at(i)});
            else
                blocks.last().rect |= frames.at(i);
        }
        ++columnIndex;
    }
    // Columns side by side start on one line.
    for (const Block &a : std::as_const(blocks)) {
        for (const Block &b : std::as_const(blocks)) {
            // Asking for a smaller column index takes each pair once and never compares blocks of
            // the same column. Only blocks that overlap in height are held to a common start: 100
            // to 140 beside 120 to 160 fails with tops 20 apart, while 100 to 140 and 200 to 240
            // are left alone.
            if (a.column < b.column && a.rect.top() < b.rect.bottom() && b.rect.top() < a.rect.bottom()) {
                EXPECT_NEAR(a.rect.top(), b.rect.top(), 0.5) << "columns of one block start apart";
            }
        }
    }
    for (const QKPrintLayout::PlacedElement &box : page.elements) {
        if (!qobject_cast<const QKBoxElement *>(box.element))
            continue;
        bool holdsSomething = false;
        for (const QKPrintLayout::PlacedElement &inside : page.elements) {
            // Boxes and lines are decoration and cannot fill a box. The centre decides what lies
            // inside, so an element reaching slightly over the frame still counts.
            if (inside.element == box.element || qobject_cast<const QKBoxElement *>(inside.element)
                || qobject_cast<const QKLineElement *>(inside.element) || !box.frame.contains(inside.frame.center()))
                continue;
            // Anything but an empty field is enough, a fixed label included.
            holdsSomething = holdsSomething || shows(document, inside.element);
        }
        EXPECT_TRUE(holdsSomething) << "an empty box at " << box.frame.y();
    }
}

// What the built-in templates print of a document, read back from the PDF, in every style.
class QKBuiltInDocumentContentsTest : public PrintEngineTest
{
protected:
    QKBuiltInDocumentContentsTest()
        : PrintEngineTest(3)
    {
        // Done in the constructor so that the provider is in place before a test body asks the
        // account for a built-in template.
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    }

    QKPrintTemplate *builtIn(QKPrintTemplateType type, QKBuiltInTemplateStyle style)
    {
        return account->printPreferences()->builtInTemplateOfType(type, style);
    }

    // The print as a PDF, kept as page images under the screenshots folder.
    QString savedPDF(QKPrintableObject *object, QKPrintTemplateType type, QKBuiltInTemplateStyle style,
        const QString &name, const QString &language = QStringLiteral("cs"), bool includesPrices = true)
    {
        // The same template goes into the setup and into the document, so both agree on what is
        // printed.
        QKPrintTemplate *printTemplate = builtIn(type, style);
        QKPrintSetup setup(object);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(language);
        setup.setIncludesPrices(includesPrices);
        // The name and the style make up the whole file name. A second call with the same two
        // writes over the first PDF, even for another type or language, so a caller has to read
        // the file before it prints again.
        const QString fullName = name + u'-' + fileNameOf(style);
        const QString path = directory.filePath(fullName + QStringLiteral(".pdf"));
        const QKError error = QKPrintDocument(setup, printTemplate).saveAsPDF(path);
        // A failed save is reported without stopping the test, so the remaining styles are still
        // tried.
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        // The PDF lies in the fixture's temporary directory and goes away with it; the images are
        // written elsewhere so that they can be looked at after the run.
        const QString folder = FimboTest::screenshotDirectory() + QStringLiteral("/printing-contents");
        QDir().mkpath(folder);
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), path, folder + u'/' + fullName});
        return path;
    }

    QString printedText(QKPrintableObject *object, QKPrintTemplateType type, QKBuiltInTemplateStyle style,
        const QString &name, const QString &language = QStringLiteral("cs"))
    {
        // Collapsing white space turns line breaks in the extracted text into single spaces, so a
        // phrase that wraps on the page is still found. Prices are always included here.
        return pdfText(savedPDF(object, type, style, name, language), {}).simplified();
    }

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }

    QTemporaryDir directory;
};

TEST_F(QKBuiltInDocumentContentsTest, ASelfEmployedSupplierIsNamedBesideTheFirmName)
{
    // In the first case neither text contains the other, as the firm name lacks the title "Ing.",
    // so each count of 1 stands for a line of its own.
    const struct
    {
        const char *name;
        const char *companyName;
        // How often each text is printed.
        QList<std::pair<QString, int>> printed;
    } cases[] = {
        {"Ing. Petr Dvořák", "Petr Dvořák – truhlářství",
            {{QStringLiteral("Petr Dvořák – truhlářství"), 1}, {QStringLiteral("Ing. Petr Dvořák"), 1}}},
        {"Ing. Petr Dvořák", "", {{QStringLiteral("Ing. Petr Dvořák"), 1}}},
        // The same name twice is said once.
        {"Petr Dvořák", "Petr Dvořák", {{QStringLiteral("Petr Dvořák"), 1}}},
        {"", "Fimbo s.r.o.", {{QStringLiteral("Fimbo s.r.o."), 1}}},
    };
    for (const auto &c : cases) {
        // Both names are written for every case, empty ones too, because the preferences would
        // otherwise keep the value of the case before.
        account->preferences()->setName(QString::fromUtf8(c.name));
        account->preferences()->setCompanyName(QString::fromUtf8(c.companyName));
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            for (QKPrintTemplateType type : {QKPrintTemplateType::Invoice, QKPrintTemplateType::CashReceipt}) {
                SCOPED_TRACE(std::string(c.name) + " / " + c.companyName + " / " + fileNameOf(style).toStdString());
                const QString text = printedText(invoice, type, style, QStringLiteral("supplier-names"));
                for (const auto &[line, times] : c.printed)
                    EXPECT_EQ(text.count(line), times) << line.toStdString() << "\n" << text.toStdString();
            }
        }
    }
}

TEST_F(QKBuiltInDocumentContentsTest, AnInvoiceWithoutLinesTotalsToZeroLessItsAdvance)
{
    // The list is asked for again on each pass, as removing an item changes it. The loop ends
    // because each removal shortens the list.
    while (!invoice->items().isEmpty())
        invoice->removeInvoiceItem(invoice->items().first());
    ASSERT_TRUE(invoice->items().isEmpty());
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(fileNameOf(style).toStdString());
        const QString text = printedText(invoice, QKPrintTemplateType::Invoice, style, QStringLiteral("no-lines"));
        // With no lines the total is 0,00 CZK, and taking off the advance of 500,00 leaves -500,00
        // CZK to pay: the result is not held at zero.
        for (const QString &words :
            {QStringLiteral("Celkem s DPH:"), QStringLiteral("Odečteno zálohami:"), QStringLiteral("Celkem k úhradě:"),
                QStringLiteral("0,00 CZK"), QStringLiteral("500,00 CZK"), QStringLiteral("-500,00 CZK")})
            EXPECT_TRUE(text.contains(words)) << words.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(QKBuiltInDocumentContentsTest, ACashReceiptSaysTheMoneyWasReceived)
{
    invoice->setPaymentType(1);
    invoice->setPaidDate(QDate(2024, 3, 1));
    // This text is set so that the receipt can be seen to leave it out, while the invoice printed
    // at the end must carry it.
    invoice->setText(QStringLiteral("Fakturujeme Vám dodávku dle objednávky č. 42."));
    const struct
    {
        const char *language;
        const char *received;
        const char *toPay;
    } languages[] = {{"cs", "Celkem přijato:", "k úhradě"}, {"en", "Total received:", "to pay"}};
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (const auto &language : languages) {
            SCOPED_TRACE(fileNameOf(style).toStdString() + " " + language.language);
            const QString text = printedText(invoice, QKPrintTemplateType::CashReceipt, style,
                QStringLiteral("cash-receipt-%1").arg(QLatin1String(language.language)),
                QLatin1String(language.language));
            EXPECT_TRUE(text.contains(QString::fromUtf8(language.received))) << text.toStdString();
            // Letter case is ignored so that the words cannot slip through with a capital letter
            // at the start of a label.
            EXPECT_FALSE(text.contains(QString::fromUtf8(language.toPay), Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Fakturujeme"))) << text.toStdString();
        }
    }
    // The invoice itself still asks for the money and carries its text.
    const QString text
        = printedText(invoice, QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Simple, QStringLiteral("paid"));
    EXPECT_TRUE(text.contains(QStringLiteral("Celkem k úhradě:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fakturujeme"))) << text.toStdString();
}

TEST_F(QKBuiltInDocumentContentsTest, FieldsWithoutAValueLeaveNoBlankRowsOrEmptyBoxes)
{
    QKAdvanceBill *bill = invoice->advanceBills().first();
    bill->setItemID(QStringLiteral("Z2024001"));
    const struct
    {
        const char *name;
        QKPrintTemplateType type;
        std::function<void()> prepare;
        // Applies to the cases that give no fourth value; only the delivery note without prices
        // turns it off.
        bool includesPrices = true;
    } cases[] = {
        {"advance-without-due-date", QKPrintTemplateType::AdvanceBill, [&] { bill->setPayDueDate(QDate()); }},
        // Euro amounts need no rounding: its zero row is hidden between the VAT and the total.
        {"euro", QKPrintTemplateType::Invoice,
            [&] {
                auto *euro = new QKCurrency(account);
                euro->setAbbreviation(QStringLiteral("EUR"));
                euro->setExchangeRate(QKDecimal(25345, 3));
                invoice->setCurrency(euro);
            }},
        // The bank account heads its column.
        {"no-bank-account", QKPrintTemplateType::Invoice,
            [&] {
                account->bank()->removeBankAccount(account->bank()->bankAccounts().first());
                invoice->setBankAccount(nullptr);
            }},
        // Neither a delivery-note nor a document number: the left block is empty.
        {"delivery-note", QKPrintTemplateType::DeliveryNote, [] {}},
        {"delivery-note-without-prices", QKPrintTemplateType::DeliveryNote, [] {}, false},
        // Last, as each case keeps what those above it did. No date of taxable supply and no VAT totals for a
        // non-payer.
        {"non-payer", QKPrintTemplateType::Invoice, [&] { account->preferences()->setPaysVAT(false); }},
    };
    for (const auto &c : cases) {
        // Runs once for each case and not once for each style: the bank account case removes the
        // first account, and a repeat would reach for another one.
        c.prepare();
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            SCOPED_TRACE(std::string(c.name) + " " + fileNameOf(style).toStdString());
            // The two pointers have different types, so one is cast to their common base to give
            // the conditional expression a single type.
            QKPrintSetup setup(
                c.type == QKPrintTemplateType::AdvanceBill ? static_cast<QKPrintableObject *>(bill) : invoice);
            setup.setPrintTemplate(builtIn(c.type, style));
            setup.setLanguage(QStringLiteral("cs"));
            setup.setIncludesPrices(c.includesPrices);
            // The check works on the layout in memory; the PDF saved next prints the same object
            // with the same choices, to have page images of the case and to see that saving
            // succeeds.
            expectClosedUp(QKPrintDocument(setup, setup.printTemplate()));
            savedPDF(setup.printedObject(), c.type, style, QString::fromLatin1(c.name), QStringLiteral("cs"),
                c.includesPrices);
        }
    }
}

TEST_F(QKBuiltInDocumentContentsTest, ItemsTableHeadersKeepTheirWordsTogether)
{
    const struct
    {
        const char *name;
        QKPrintTemplateType type;
        bool paysVAT;
        int mostLines; // of any header
    } cases[] = {
        {"invoice", QKPrintTemplateType::Invoice, true, 1},
        {"non-payer invoice", QKPrintTemplateType::Invoice, false, 1},
        // "Cena za MJ s DPH" may take two lines, never three.
        {"delivery note", QKPrintTemplateType::DeliveryNote, true, 2},
        {"advance bill", QKPrintTemplateType::AdvanceBill, true, 2},
    };
    for (const auto &c : cases) {
        // Written for every case, so the cases here do not depend on their order, unlike a setting
        // that is changed once and kept.
        account->preferences()->setPaysVAT(c.paysVAT);
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            for (const QString &language : {QStringLiteral("cs"), QStringLiteral("en")}) {
                SCOPED_TRACE(
                    std::string(c.name) + " " + fileNameOf(style).toStdString() + " " + language.toStdString());
                QKPrintSetup setup(c.type == QKPrintTemplateType::AdvanceBill
                        ? static_cast<QKPrintableObject *>(invoice->advanceBills().first())
                        : invoice);
                setup.setPrintTemplate(builtIn(c.type, style));
                setup.setLanguage(language);
                const QKPrintDocument document(setup, setup.printTemplate());
                const QKItemsTableLayout *table = nullptr;
                // Goes through the first page and keeps the first element for which the layout has
                // an items table.
                for (const QKPrintLayout::PlacedElement &placed : document.layout().pages().first().elements)
                    table = table ? table : document.layout().table(placed.element);
                // An assertion, not an expectation, since the pointer is dereferenced right below.
                ASSERT_TRUE(table);
                // The description is exempt from the limit on header lines and is held to a least
                // width instead. Its index is used for the widths too, so the table has to have a
                // Text column.
                const int description = int(table->columns().indexOf(QKItemsTableLayout::Column::Text));
                for (int column = 0; column < table->columns().size(); ++column) {
                    if (column != description) {
                        EXPECT_LE(table->header().cells.at(size_t(column)).lineCount(), c.mostLines) << column;
                    }
                }
                // The description keeps a fair share of the table.
                EXPECT_GE(table->columnWidths().at(description), 0.4 * table->width() - 0.5);
            }
        }
    }
}

// Only the built-in layouts drop their boxes around nothing: in the account's own copy of one,
// whether made as "Default Template..." makes it or duplicated and not yet added to the account,
// every box the user placed stays.
TEST_F(QKBuiltInDocumentContentsTest, TheAccountsCopyOfABuiltInLayoutKeepsEveryBox)
{
    // Counts the boxes a template defines, to be compared with those that reach the page.
    const auto boxes = [](const QList<QKPrintElement *> &elements) {
        return std::count_if(elements.begin(), elements.end(),
            [](const QKPrintElement *element) { return qobject_cast<const QKBoxElement *>(element); });
    };
    // Counts the boxes left on the first page after a layout for the invoice. The document is
    // built anew on each call, so the same function serves the original and its copies.
    const auto placedBoxes = [this](QKPrintTemplate *printTemplate) {
        QKPrintSetup setup(invoice);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(QStringLiteral("cs"));
        const QKPrintDocument document(setup, printTemplate);
        qsizetype count = 0;
        for (const QKPrintLayout::PlacedElement &placed : document.layout().pages().first().elements)
            count += qobject_cast<const QKBoxElement *>(placed.element) ? 1 : 0;
        return count;
    };
    // Neither a delivery-note nor a document number: the built-in layouts frame nothing there.
    bool someBoxLeftOut = false;
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(fileNameOf(style).toStdString());
        QKPrintTemplate *original = builtIn(QKPrintTemplateType::DeliveryNote, style);
        ASSERT_TRUE(original->isBuiltIn());
        // One style that drops a box is enough, so the results are gathered over the loop and
        // checked after it.
        someBoxLeftOut = someBoxLeftOut || placedBoxes(original) < boxes(original->elements());

        // This copy is added to the account first and then filled from the default template's
        // dictionary; an empty result from loading means that nothing was reported.
        auto *own = new QKPrintTemplate(account);
        account->printPreferences()->addTemplate(own);
        ASSERT_TRUE(own->loadFromDictionary(
                           QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
                               QKPrintTemplateType::DeliveryNote, style, account->printPreferences()->paperSizeType()))
                        .isEmpty());
        // The duplicate is made straight from the built-in template and is not added to the
        // account, so its boxes must stay without the account knowing of it.
        auto *duplicate = original->copyAs<QKPrintTemplate>(true);
        ASSERT_TRUE(duplicate);
        for (QKPrintTemplate *copy : {own, duplicate}) {
            EXPECT_FALSE(copy->isBuiltIn());
            // Equal counts mean that no box was dropped, even around fields that print nothing for
            // this invoice.
            EXPECT_EQ(placedBoxes(copy), boxes(copy->elements()));
        }
    }
    // Shows that this invoice does make a built-in layout drop a box. Without that, the equal
    // counts for the copies would prove nothing.
    EXPECT_TRUE(someBoxLeftOut);
}

} // namespace
