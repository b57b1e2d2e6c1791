/*
 * Prints accounting documents through the built-in templates and checks the results in two ways.
 * One path saves a PDF, reads its text back with pdftotext and looks for exact phrases and
 * amounts; the other inspects the laid-out pages, or their rendered pixels, directly in memory. A
 * template is fetched for a type, style and paper size, put into a print setup together with the
 * object to print, and the print document is built from both. The tests share the fixture's
 * account, invoice and contact and change them as they go, so the order of steps inside a test
 * matters. Most PDFs are also turned into pictures for a person to look at.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/output/QKPrintDocument.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Gives a fixed ASCII word for use in PDF and picture names. The switch has no default, so a
// compiler that warns about unhandled enumerators will point here when a style is added.
QString fileNameOf(QKBuiltInTemplateStyle style)
{
    switch (style) {
    case QKBuiltInTemplateStyle::Classic:
        return QStringLiteral("classic");
    case QKBuiltInTemplateStyle::Modern:
        return QStringLiteral("modern");
    case QKBuiltInTemplateStyle::Simple:
        return QStringLiteral("simple");
    }
    // Reached only by a value outside the three enumerators; the null string then leaves an empty
    // place in the file name.
    return QString();
}

// Every element inside its page and holding its lines, and none but boxes and rules drawn over another.
void expectNothingCovered(const QKPrintDocument &document)
{
    // Frames are measured from the page's top left corner, so one rectangle at the origin serves
    // for all pages of the document.
    const QRectF page(QPointF(0, 0), document.pageSize());
    // qobject_cast gives null for an element of another class and also accepts subclasses, so a
    // class derived from the box or the line counts as decoration too.
    const auto isDecoration = [](const QKPrintElement *element) {
        return qobject_cast<const QKBoxElement *>(element) || qobject_cast<const QKLineElement *>(element);
    };
    for (const QKPrintLayout::Page &placedPage : document.layout().pages()) {
        const QList<QKPrintLayout::PlacedElement> &placed = placedPage.elements;
        // The page check and the address block check come before the decoration test below, so
        // boxes and rules must also stay on the page even though they may lie over other elements.
        for (qsizetype i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(page.contains(placed.at(i).frame));
            // An address block's frame holds all of its lines.
            if (const QKAddressBlock *block = document.layout().addressBlock(placed.at(i).element)) {
                // The 0.01 absorbs floating point error in the measured height. A block that needs
                // 60 in a frame of 48 fails: its last line would not fit.
                EXPECT_LE(block->height(), placed.at(i).frame.height() + 0.01);
            }
            if (isDecoration(placed.at(i).element))
                continue;
            // Starting at i + 1 compares each pair once and keeps an element from being compared
            // with itself. Elements on different pages are not compared, since their frames use
            // the same coordinates.
            for (qsizetype j = i + 1; j < placed.size(); ++j) {
                if (isDecoration(placed.at(j).element))
                    continue;
                // Disjoint or merely touching frames intersect in an empty rectangle, whose area
                // is 0. The limit is on area, not on distance: two frames sharing a strip 200 wide
                // and 0.001 high overlap by 0.2 and fail.
                const QRectF overlap = placed.at(i).frame.intersected(placed.at(j).frame);
                EXPECT_LT(overlap.width() * overlap.height(), 0.01)
                    << placed.at(i).element->elementClass().className().toStdString() << " and "
                    << placed.at(j).element->elementClass().className().toStdString();
            }
        }
    }
}

// The fixture invoice printed with the built-in templates themselves, as the program prints it.
class QKBuiltInTemplatesRenderTest : public PrintEngineTest
{
protected:
    // The tests below count on the fixture invoice ending at "Položka č. 6": they look for that
    // line, and those that lengthen the invoice go on from index 6, which is number 7.
    QKBuiltInTemplatesRenderTest()
        : PrintEngineTest(6)
    {
        // GoogleTest constructs the fixture anew for each test, before the body runs, so the
        // provider is registered by the time builtIn() asks for a template.
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    }

    // A logo and a signature in the preferences, drawn here as a business's would be scanned.
    void giveLogoAndSignature()
    {
        // A new QImage holds uninitialised pixels, so the fill is needed before drawing. The
        // transparent ground lets the paper show around the ink.
        QImage logo(600, 160, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is encoded below; a QPainter must
            // be finished with its device before the device is used elsewhere.
            QPainter painter(&logo);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(0xc0, 0x39, 0x2b));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QRectF(10, 10, 140, 140));
            painter.setPen(QColor(0x33, 0x33, 0x33));
            // Qt substitutes another font where this one is not installed. The tests look only at
            // how much dark ink the logo leaves, not at its letters.
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 60, QFont::Bold));
            painter.drawText(QRectF(170, 0, 430, 160), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("FIMBO"));
        }
        QImage signature(400, 140, QImage::Format_ARGB32);
        signature.fill(Qt::transparent);
        {
            QPainter painter(&signature);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(0x1a, 0x3a, 0x8a), 5));
            QPainterPath path(QPointF(20, 100));
            path.cubicTo(QPointF(80, 0), QPointF(120, 140), QPointF(180, 60));
            path.cubicTo(QPointF(230, 10), QPointF(260, 120), QPointF(380, 50));
            painter.drawPath(path);
        }
        // The preferences take encoded image bytes, so the picture is written as PNG into a byte
        // array through an in-memory device.
        auto png = [](const QImage &image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        account->preferences()->setCompanyLogoImageData(png(logo));
        account->preferences()->setSignatureImageData(png(signature));
    }

    // The lookup takes only type and style, so the paper size goes through the account's print
    // preferences and has to be set first. It stays set after the call, so code that cares about
    // the paper should come through here each time.
    QKPrintTemplate *builtIn(QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper)
    {
        account->printPreferences()->setPaperSizeType(paper);
        return account->printPreferences()->builtInTemplateOfType(type, style);
    }

    // Saves one object as a PDF in the temporary directory and returns its path. The template must
    // not be null, as its type is read here. A failed save is recorded without stopping, and the
    // path is returned all the same, so the caller's own checks still run. Using a name again
    // within a test overwrites the earlier file.
    QString savedPDF(QKPrintableObject *object, QKPrintTemplate *printTemplate, const QString &name,
        const QString &language = QStringLiteral("cs"))
    {
        QKPrintSetup setup(object);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(language);
        // The overview is the one type here printed on landscape paper. The flag has to be in the
        // setup before the print document is built from it.
        if (printTemplate->templateType() == QKPrintTemplateType::InvoicesOverview)
            setup.setRequiresLandscapePaperOrientation(true);
        const QString path = directory.filePath(name + QStringLiteral(".pdf"));
        const QKError error = QKPrintDocument(setup, printTemplate).saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        return path;
    }

    // Page images under the build's screenshots folder, for a person to look at.
    void screenshot(const QString &pdf, const QString &name)
    {
        const QString folder = FimboTest::screenshotDirectory() + QStringLiteral("/printing-builtin");
        // Creates missing parent folders as well and succeeds when the folder is already there.
        QDir().mkpath(folder);
        const QString prefix = folder + u'/' + name;
        // A null result from run() counts as a failed command. At 100 dots per inch an A4 page
        // becomes a picture of about 827 by 1169 pixels.
        EXPECT_FALSE(run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, prefix})
                         .isNull());
        // pdftoppm adds the page number to the prefix, padded to the width of the page count. A
        // document of up to nine pages therefore starts with -1.png, while one of ten pages would
        // start with -01.png.
        EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("-1.png")));
    }

    // Removed with its files when the fixture is destroyed at the end of each test. The pictures
    // go to the build's folder instead, so they outlive the run.
    QTemporaryDir directory;
};

// Runs through each style on each paper size, reading the labels, dates, identifiers, last item
// and page count back from the saved PDF.
TEST_F(QKBuiltInTemplatesRenderTest, InvoiceInEachStylePrintsTheCzechLabelsAndValues)
{
    // The PDF checks depend on these outside programs, so a machine without them reports the test
    // as skipped rather than failed. GTEST_SKIP returns from the test body at once.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (QKPaperSizeType paper : QKPaperSizeTypeAllValues()) {
            const QString name
                = QStringLiteral("invoice-%1-%2")
                      .arg(fileNameOf(style),
                          paper == QKPaperSizeType::A4 ? QStringLiteral("a4") : QStringLiteral("letter"));
            SCOPED_TRACE(name.toStdString());
            const QString pdf = savedPDF(invoice, builtIn(QKPrintTemplateType::Invoice, style, paper), name);
            screenshot(pdf, name);
            // simplified() turns each run of white space, line breaks and no-break spaces
            // included, into one plain space. The phrases below can then be written with plain
            // spaces and still match text that wraps.
            const QString text = pdfText(pdf, {}).simplified();
            // None of the three dates is contained in another, so one cannot stand in for a
            // missing one. The IBAN spells the same account as the domestic number: bank code
            // 0800, prefix 19 padded to 000019, then 2000145399.
            for (const QString &expected : {
                     QStringLiteral("Faktura - daňový doklad 2024017"),
                     QStringLiteral("Dodavatel"),
                     QStringLiteral("Odběratel"),
                     QStringLiteral("IČ: 27074358"),
                     QStringLiteral("DIČ: CZ27074358"),
                     QStringLiteral("IČ: 12345679"),
                     QStringLiteral("DIČ: CZ12345679"),
                     QStringLiteral("Datum vystavení"),
                     QStringLiteral("1. 3. 2024"),
                     QStringLiteral("Datum zdanitelného plnění"),
                     QStringLiteral("29. 2. 2024"),
                     QStringLiteral("Datum splatnosti"),
                     QStringLiteral("15. 3. 2024"),
                     QStringLiteral("Variabilní symbol"),
                     QStringLiteral("202400017"),
                     QStringLiteral("19-2000145399/0800"),
                     QStringLiteral("CZ6508000000192000145399"),
                     QStringLiteral("Položka č. 6"),
                     QStringLiteral("Celkem k úhradě"),
                     QStringLiteral("Strana 1 z 1"),
                 }) {
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            }
            // The closing "v" limits the search to a recapitulation stated in a named currency; a
            // plain "Rekapitulace DPH" heading would not fail here.
            EXPECT_FALSE(text.contains(QStringLiteral("Rekapitulace DPH v"))) << "an invoice in crowns is in crowns";
        }
    }
}

// Gives the supplier four address lines, the customer a long company name and first four, then six
// address lines. The text check shows that the lines reach the paper, and the layout check that
// the growing blocks do not run into what follows them.
TEST_F(QKBuiltInTemplatesRenderTest, BothPartiesPrintEveryLineTheyHoldInEveryStyle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QStringList supplierAddress {QStringLiteral("Provozovna Karlín"), QStringLiteral("Sokolovská 120"),
        QStringLiteral("186 00 Praha 8"), QStringLiteral("Česká republika")};
    account->preferences()->setAddress(supplierAddress.join(u'\n'));
    // Long enough to put pressure on the width of the address block. Should it wrap, simplified()
    // joins the parts again, so the whole name can still be searched for.
    contact->setName(QStringLiteral("Stavební společnost Alfa Brno, obchodní a inženýrská s.r.o."));
    const QStringList fourLines {QStringLiteral("Ing. Jana Nováková"), QStringLiteral("Oddělení zásobování"),
        QStringLiteral("Dlouhá 5"), QStringLiteral("602 00 Brno")};
    // The copy keeps fourLines as it is, since both lists are used in the loop below.
    const QStringList sixLines = QStringList(fourLines)
        << QStringLiteral("Budova C, 3. patro") << QStringLiteral("Česká republika");
    // An offer has no table to flow: what follows the parties moves down all the same.
    auto *offer = new QKJobOffer(account);
    offer->setItemID(QStringLiteral("NAB-2024-07"));
    offer->setInitialDate(QDate(2024, 2, 10));
    offer->setContact(contact);
    offer->setText(QStringLiteral("Montáž sádrokartonových příček ve 2. patře včetně materiálu."));
    offer->setPreliminaryPrice(QKDecimal(48500));
    account->jobOffers()->addJobOffer(offer);
    for (const QStringList &customerAddress : {fourLines, sixLines}) {
        // The offer is created once and refers to the same contact the invoice is printed with.
        // Each print document is built after this change, so both show the address of the current
        // round.
        contact->setAddress(customerAddress.join(u'\n'));
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            for (QKPaperSizeType paper : QKPaperSizeTypeAllValues()) {
                QKPrintSetup offerSetup(offer);
                offerSetup.setPrintTemplate(builtIn(QKPrintTemplateType::JobOffer, style, paper));
                // The offer is only laid out, not saved: the question here is whether its elements
                // keep clear of each other.
                expectNothingCovered(QKPrintDocument(offerSetup, offerSetup.printTemplate()));
                const QString name
                    = QStringLiteral("invoice-%1-line-address-%2-%3")
                          .arg(customerAddress.size())
                          .arg(fileNameOf(style),
                              paper == QKPaperSizeType::A4 ? QStringLiteral("a4") : QStringLiteral("letter"));
                SCOPED_TRACE(name.toStdString());
                QKPrintTemplate *printTemplate = builtIn(QKPrintTemplateType::Invoice, style, paper);
                const QString pdf = savedPDF(invoice, printTemplate, name);
                // Both paper sizes are checked, but pictures are made for A4 alone, which halves
                // their number.
                if (paper == QKPaperSizeType::A4)
                    screenshot(pdf, name);
                const QString text = pdfText(pdf, {}).simplified();
                QStringList expected = QStringList(supplierAddress) + customerAddress;
                expected << QStringLiteral("Fimbo s.r.o.")
                         << QStringLiteral("Stavební společnost Alfa Brno, obchodní a inženýrská s.r.o.")
                         << QStringLiteral("IČ: 27074358") << QStringLiteral("DIČ: CZ27074358")
                         << QStringLiteral("IČ: 12345679") << QStringLiteral("DIČ: CZ12345679")
                         << QStringLiteral("Datum vystavení") << QStringLiteral("Variabilní symbol");
                // as_const keeps the range loop from detaching the list, which Qt containers may
                // do when iterated through a non-const object.
                for (const QString &line : std::as_const(expected))
                    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
                // savedPDF() hands back only a path, so a second document is built to get at the
                // layout.
                QKPrintSetup setup(invoice);
                setup.setPrintTemplate(printTemplate);
                expectNothingCovered(QKPrintDocument(setup, printTemplate));
            }
        }
    }
}

// Prints five document types for a supplier that does not pay VAT, in Czech and English, and
// searches the text for each language's VAT words. The setting is changed before any document is
// created or printed.
TEST_F(QKBuiltInTemplatesRenderTest, ANonPayersDocumentsCarryNoVATWording)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    account->preferences()->setPaysVAT(false);
    auto *cashDocument = new QKCashierDocument(account);
    cashDocument->setItemID(QStringLiteral("PP2024003"));
    cashDocument->setDate(QDate(2024, 3, 4));
    auto *item = new QKCashierDocumentItem(account);
    item->setText(QStringLiteral("Lepidlo"));
    // The second argument is the number of decimal places: 24200 with 2 is 242.00.
    item->setPrice(QKDecimal(24200, 2));
    // The item carries a rate even though the supplier pays no VAT, so the printed document has to
    // leave the wording out on its own account.
    item->setVATPercentage(QKDecimal(21));
    cashDocument->addCashierDocumentItem(item);
    account->cashier()->addIncomeDocument(cashDocument);

    // The same invoice is printed as three types. The last row takes the invoice's first advance
    // bill, so the fixture has to supply at least one; first() must not be called on an empty
    // list.
    const struct
    {
        QKPrintTemplateType type;
        QKPrintableObject *object;
        const char *name;
    } prints[] = {
        {QKPrintTemplateType::Invoice, invoice, "invoice"},
        {QKPrintTemplateType::DeliveryNote, invoice, "delivery-note"},
        {QKPrintTemplateType::CashReceipt, invoice, "cash-receipt"},
        {QKPrintTemplateType::CashierDocument, cashDocument, "cash-document"},
        {QKPrintTemplateType::AdvanceBill, invoice->advanceBills().first(), "advance-bill"},
    };
    // Each language's words for VAT and tax documents.
    const QList<std::pair<QString, QStringList>> languages {
        {QStringLiteral("cs"), {QStringLiteral("DPH"), QStringLiteral("daňový")}},
        {QStringLiteral("en"), {QStringLiteral("VAT"), QStringLiteral("tax")}},
    };
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (const auto &print : prints) {
            for (const auto &[language, vatWords] : languages) {
                const QString name
                    = QStringLiteral("non-payer-%1-%2-%3").arg(QLatin1String(print.name), fileNameOf(style), language);
                SCOPED_TRACE(name.toStdString());
                const QString pdf
                    = savedPDF(print.object, builtIn(print.type, style, QKPaperSizeType::A4), name, language);
                if (print.type == QKPrintTemplateType::Invoice && language == QLatin1String("cs"))
                    screenshot(pdf, name);
                // A party's tax number is named as such in English ("VAT ID") whether it pays VAT or not.
                const QString text = pdfText(pdf, {}).simplified().remove(QStringLiteral("VAT ID"));
                // Ignoring case catches a title such as "Daňový doklad" as well as the word inside
                // a sentence.
                for (const QString &word : vatWords)
                    EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
            }
        }
    }
    // The sum says what it is without naming VAT.
    const QString text
        = pdfText(savedPDF(invoice,
                      builtIn(QKPrintTemplateType::DeliveryNote, QKBuiltInTemplateStyle::Classic, QKPaperSizeType::A4),
                      QStringLiteral("non-payer-total")),
            {})
              .simplified();
    // The colon directly after the word matters: "Celkem s DPH:" would not match.
    EXPECT_TRUE(text.contains(QStringLiteral("Celkem:"))) << text.toStdString();
}

// Replaces the fixture's items with two at different rates and prints them in euros, so that both
// the euro amounts and the recapitulation in crowns can be checked against sums worked out by
// hand.
TEST_F(QKBuiltInTemplatesRenderTest, AVATPayersEuroInvoiceStatesItsVATInCrownsWithTheRateUsed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Takes items off the end until none is left. The expected totals below hold only if nothing
    // from the fixture remains.
    while (!invoice->items().isEmpty())
        invoice->removeInvoiceItem(invoice->items().constLast());
    // 1 × 1000 at 21 % gives 1000 + 210 = 1210, and 2 × 50 at 12 % gives 100 + 12 = 112, together
    // 1322 euros.
    invoice->addInvoiceItem(line(QStringLiteral("Konzultace"), 1, QKDecimal(1000), 21));
    invoice->addInvoiceItem(line(QStringLiteral("Kniha"), 2, QKDecimal(50), 12));
    auto *euro = new QKCurrency(account);
    euro->setAbbreviation(QStringLiteral("EUR"));
    // Three decimal places: 25345 stands for 25.345 crowns to one euro.
    euro->setExchangeRate(QKDecimal(25345, 3));
    invoice->setCurrency(euro);
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (const QKPrintTemplateType type : {QKPrintTemplateType::Invoice, QKPrintTemplateType::CashReceipt}) {
            const QString name = QStringLiteral("euro-%1-%2")
                                     .arg(type == QKPrintTemplateType::Invoice ? QStringLiteral("invoice")
                                                                               : QStringLiteral("cash-receipt"),
                                         fileNameOf(style));
            SCOPED_TRACE(name.toStdString());
            const QString pdf = savedPDF(invoice, builtIn(type, style, QKPaperSizeType::A4), name);
            if (type == QKPrintTemplateType::Invoice)
                screenshot(pdf, name);
            const QString text = pdfText(pdf, {}).simplified();
            // The amounts in euros, each rate's base and VAT converted at 25,345 and rounded to
            // the haléř, and the totals of what is shown.
            for (const QString &expected : {
                     // For the 21 % rate, 1000 × 25.345 = 25 345.00 and 210 × 25.345 = 5 322.45,
                     // together 30 667.45. For 12 %, 100 × 25.345 = 2 534.50 and 12 × 25.345 =
                     // 304.14, together 2 838.64. The last row adds the two above it, column by
                     // column, up to 33 506.09.
                     QStringLiteral("1 322,00 EUR"),
                     QStringLiteral("21 % 1 000,00 210,00 1 210,00"),
                     QStringLiteral("12 % 100,00 12,00 112,00"),
                     QStringLiteral("Rekapitulace DPH v CZK"),
                     QStringLiteral("Kurz: 1 EUR = 25,345 CZK"),
                     QStringLiteral("21 % 25 345,00 5 322,45 30 667,45"),
                     QStringLiteral("12 % 2 534,50 304,14 2 838,64"),
                     QStringLiteral("Celkem 27 879,50 5 626,59 33 506,09"),
                 })
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            QKPrintSetup setup(invoice);
            setup.setPrintTemplate(builtIn(type, style, QKPaperSizeType::A4));
            expectNothingCovered(QKPrintDocument(setup, setup.printTemplate()));
        }
    }
}

// Prints the same delivery note with and without prices. The title and the items must appear both
// times, while the amounts must appear exactly when prices are included.
TEST_F(QKBuiltInTemplatesRenderTest, DeliveryNoteShowsPricesOnlyWhenThePrintIncludesThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(fileNameOf(style).toStdString());
        QKPrintTemplate *printTemplate = builtIn(QKPrintTemplateType::DeliveryNote, style, QKPaperSizeType::A4);
        for (const bool includesPrices : {true, false}) {
            // The setup is made by hand because savedPDF() offers no way to switch prices off.
            QKPrintSetup setup(invoice);
            setup.setPrintTemplate(printTemplate);
            setup.setLanguage(QStringLiteral("cs"));
            setup.setIncludesPrices(includesPrices);
            const QString path = directory.filePath(QStringLiteral("delivery-note.pdf"));
            // Each round writes to the same path, so a failed save must stop the test here;
            // otherwise the text of an earlier round would be read as this one's.
            ASSERT_TRUE(QKPrintDocument(setup, printTemplate).saveAsPDF(path).isNull());
            const QString text = pdfText(path, {}).simplified();
            EXPECT_TRUE(text.contains(QStringLiteral("Dodací list 2024017")));
            EXPECT_TRUE(text.contains(QStringLiteral("Položka č. 6")));
            // The line total of item 6 (with VAT) and the document's total.
            for (const QString &price : {QStringLiteral("238,00"), QStringLiteral("1 578,00")})
                EXPECT_EQ(text.contains(price), includesPrices) << price.toStdString() << "\n" << text.toStdString();
            // The checks that follow concern the price columns and the sum, which a note without
            // prices does not show.
            if (!includesPrices)
                continue;
            // Each line's unit price and total both with VAT, and the headers say so: item 6 is
            // 2 × 106,25 without VAT at 12 %.
            EXPECT_EQ(text.count(QStringLiteral("s DPH")), 3) << "both headers and the sum: " << text.toStdString();
            // The figures after the text are quantity, unit price and line total: 106.25 × 1.12 =
            // 119.00, and 2 × 119.00 = 238.00.
            EXPECT_TRUE(text.contains(QStringLiteral("Položka č. 6 – montáž a materiál 2 119,00 238,00")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Položka č. 1 – montáž a materiál 1 121,00 121,00")));
            // The unit price without VAT must not turn up anywhere, or the columns would mix
            // prices with and without VAT.
            EXPECT_FALSE(text.contains(QStringLiteral("106,25")));
            // The lines come to 1 577,63: the rounding to the total is shown.
            EXPECT_TRUE(text.contains(QStringLiteral("Zaokrouhlení"))) << text.toStdString();
            // 1 578.00 less 1 577.63 leaves 0.37.
            EXPECT_TRUE(text.contains(QStringLiteral("0,37 CZK"))) << text.toStdString();
        }
    }
}

// Prints the invoice in four languages and expects the longest titles whole. Each is searched for
// with its closing colon, so a title cut short at the end does not match.
TEST_F(QKBuiltInTemplatesRenderTest, LongestFieldTitlesOfEveryPrintLanguageFitTheirRows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // A title wider than its half of the row would wrap and lose its second line.
    const QList<std::pair<QString, QStringList>> languages = {
        {QStringLiteral("cs"), {QStringLiteral("Datum zdanitelného plnění:"), QStringLiteral("Odečteno zálohami:")}},
        {QStringLiteral("sk"), {QStringLiteral("Variabilný symbol:"), QStringLiteral("Spolu na úhradu:")}},
        {QStringLiteral("en"), {QStringLiteral("Date of taxable supply:"), QStringLiteral("Total excluding VAT:")}},
        {QStringLiteral("de"), {QStringLiteral("Abzüglich Anzahlungen:"), QStringLiteral("Fälligkeitsdatum:")}},
    };
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (const auto &[language, titles] : languages) {
            SCOPED_TRACE(QKBuiltInTemplateStyleLocalizedName(style).toStdString() + " " + language.toStdString());
            // The name holds only the language, so each style overwrites the file of the one
            // before. The text is read right after saving, before that happens.
            const QString pdf = savedPDF(invoice, builtIn(QKPrintTemplateType::Invoice, style, QKPaperSizeType::A4),
                QStringLiteral("titles-") + language, language);
            const QString text = pdfText(pdf, {}).simplified();
            for (const QString &title : titles)
                EXPECT_TRUE(text.contains(title)) << title.toStdString() << "\n" << text.toStdString();
        }
    }
}

// Renders the pages in memory and counts dark pixels where the image elements were placed. An
// element that is laid out but paints nothing is thus told apart from one that really prints, and
// no outside program is needed.
TEST_F(QKBuiltInTemplatesRenderTest, PreferencesLogoAndSignaturePrintWithTheBuiltInTemplates)
{
    giveLogoAndSignature();
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(QKBuiltInTemplateStyleLocalizedName(style).toStdString());
        QKPrintTemplate *printTemplate = builtIn(QKPrintTemplateType::Invoice, style, QKPaperSizeType::A4);
        QKPrintSetup setup(invoice);
        setup.setPrintTemplate(printTemplate);
        const QKPrintDocument document(setup, printTemplate);
        ASSERT_TRUE(document.canPrint());
        // Collects the image sources seen with ink on any page; a source that appears on several
        // pages is held once.
        QSet<int> printed;
        for (int page = 0; page < document.pageCount(); ++page) {
            // At 72 dots per inch a pixel is a point.
            const QImage image = document.pageImage(page, 72).convertToFormat(QImage::Format_RGB32);
            for (const QKPrintLayout::PlacedElement &placed : document.layout().pages().at(page).elements) {
                const auto *imageElement = qobject_cast<const QKImageElement *>(placed.element);
                if (!imageElement)
                    continue;
                int inked = 0;
                // The frame is widened to whole pixels and then cut to the picture, which keeps
                // image.pixel() within its valid range.
                const QRect area = placed.frame.toAlignedRect().intersected(image.rect());
                // For a QRect, bottom() and right() are the last row and column inside it, so both
                // loops include them. An empty intersection runs no rounds and leaves the count at
                // 0.
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x)
                        inked += qGray(image.pixel(x, y)) < 200;
                }
                // White paper has a grey value of 255, the logo's red about 101 and the
                // signature's blue about 59, so 200 separates ink from paper. Asking for more than
                // 20 such pixels keeps a few stray ones from passing as an image.
                if (inked > 20)
                    printed.insert(imageElement->imageSource());
            }
        }
        // Comparing whole sets demands both images and also fails if an image from another source
        // is printed.
        EXPECT_EQ(printed, (QSet<int> {QKImageElement::CompanyLogo, QKImageElement::Signature}));
    }
}

// Lengthens the invoice until its table has to break across pages, then checks that nothing is
// covered on any page and that the amount to pay is still placed somewhere.
TEST_F(QKBuiltInTemplatesRenderTest, LongDocumentsFlowOverPagesWithoutCoveringAnything)
{
    // Indexes 6 to 44 add 39 lines, numbered 7 to 45. Their prices run from 50.06 to 50.44, so
    // each line differs from its neighbours.
    for (int index = 6; index < 45; ++index)
        invoice->addInvoiceItem(
            line(QStringLiteral("Položka č. %1").arg(index + 1), 1, QKDecimal(5000 + index, 2), 21));
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (QKPaperSizeType paper : QKPaperSizeTypeAllValues()) {
            SCOPED_TRACE(QKBuiltInTemplateStyleLocalizedName(style).toStdString() + " "
                + QKPaperSizeTypeTitle(paper).toStdString());
            QKPrintTemplate *printTemplate = builtIn(QKPrintTemplateType::Invoice, style, paper);
            QKPrintSetup setup(invoice);
            setup.setPrintTemplate(printTemplate);
            const QKPrintDocument document(setup, printTemplate);
            // With a single page there would be no page break to test, so the round stops here
            // rather than passing for nothing.
            ASSERT_GE(document.pageCount(), 2);
            expectNothingCovered(document);
            bool sumPrinted = false;
            for (const QKPrintLayout::Page &placedPage : document.layout().pages()) {
                for (const QKPrintLayout::PlacedElement &placed : placedPage.elements) {
                    const auto *field = qobject_cast<const QKContextFieldElement *>(placed.element);
                    // The null check comes first, as elements of other classes give a null field.
                    // The flag is gathered over all pages because the sum may stand on whichever
                    // page the table ends.
                    sumPrinted |= field && field->documentField() == int(QKPrintableDocumentField::AmountToPay);
                }
            }
            EXPECT_TRUE(sumPrinted);
        }
    }
}

// Makes pictures of the remaining document types, of invoices with a logo, of a non-payer's
// invoice and of long invoices. Beyond a successful save and an existing first page picture,
// judging the result is left to the eye. The steps share one account and invoice, so each prints
// with whatever the earlier ones left set.
TEST_F(QKBuiltInTemplatesRenderTest, EveryTypeRendersForALook)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    invoice->setText(QStringLiteral("Fakturujeme Vám montáž podle objednávky č. 118/2024."));

    auto *cashDocument = new QKCashierDocument(account);
    cashDocument->setItemID(QStringLiteral("PP2024003"));
    cashDocument->setDate(QDate(2024, 3, 4));
    cashDocument->setReferent(QStringLiteral("Jan Novák"));
    cashDocument->setOperation(QStringLiteral("Prodej materiálu"));
    // Two items at different rates, 242.00 at 21 % and 112.00 at 12 %, give the cash document more
    // than one VAT rate to show.
    for (const auto &[text, price, rate] : {std::tuple {"Lepidlo", 24200, 21}, std::tuple {"Kniha", 11200, 12}}) {
        auto *item = new QKCashierDocumentItem(account);
        item->setText(QString::fromUtf8(text));
        item->setPrice(QKDecimal(price, 2));
        item->setVATPercentage(QKDecimal(rate));
        cashDocument->addCashierDocumentItem(item);
    }
    account->cashier()->addIncomeDocument(cashDocument);

    auto *offer = new QKJobOffer(account);
    offer->setItemID(QStringLiteral("NAB-2024-07"));
    offer->setInitialDate(QDate(2024, 2, 10));
    offer->setContact(contact);
    offer->setText(QStringLiteral("Montáž sádrokartonových příček ve 2. patře včetně materiálu.\nTermín: duben 2024."));
    offer->setPreliminaryPrice(QKDecimal(48500));
    account->jobOffers()->addJobOffer(offer);

    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        const QString styleName = fileNameOf(style);
        // The plain invoice is absent from this table, as it is printed further down with the logo
        // and signature. The advance bill row again needs the fixture invoice to have one.
        const struct
        {
            QKPrintTemplateType type;
            QKPrintableObject *object;
            QString name;
        } prints[] = {
            {QKPrintTemplateType::DeliveryNote, invoice, QStringLiteral("delivery-note")},
            {QKPrintTemplateType::CashierDocument, cashDocument, QStringLiteral("cash-document")},
            {QKPrintTemplateType::JobOffer, offer, QStringLiteral("job-offer")},
            {QKPrintTemplateType::AdvanceBill, invoice->advanceBills().first(), QStringLiteral("advance-bill")},
            {QKPrintTemplateType::InvoicesOverview, account->invoices(), QStringLiteral("invoices-overview")},
            {QKPrintTemplateType::CashReceipt, invoice, QStringLiteral("cash-receipt")},
        };
        for (const auto &print : prints) {
            // The receipt stands last in the table because it changes the invoice: the rows before
            // it print with the payment type not yet switched.
            if (print.type == QKPrintTemplateType::CashReceipt) {
                invoice->setPaymentType(1);
                invoice->setPaidDate(QDate(2024, 3, 1));
            }
            const QString name = print.name + u'-' + styleName;
            screenshot(savedPDF(print.object, builtIn(print.type, style, QKPaperSizeType::A4), name), name);
        }
        // Puts the payment type back so that the next style starts its first rows with 0 again.
        // The paid date stays set.
        invoice->setPaymentType(0);
    }

    // With the preferences' logo and signature, in the account's own copy of each layout (what
    // "Default Template..." of the editor makes).
    giveLogoAndSignature();
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        // The copy is added to the account's templates before its content is loaded. Its paper
        // size is passed with the dictionary request, so builtIn() and the preference it sets play
        // no part here.
        auto *copy = new QKPrintTemplate(account);
        account->printPreferences()->addTemplate(copy);
        // An empty result from loading is what counts as success.
        EXPECT_TRUE(copy->loadFromDictionary(QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
                                                 QKPrintTemplateType::Invoice, style, QKPaperSizeType::A4))
                        .isEmpty());
        const QString name = QStringLiteral("invoice-logo-") + fileNameOf(style);
        screenshot(savedPDF(invoice, copy, name), name);
    }

    // A supplier who does not pay VAT: no tax document, no VAT.
    account->preferences()->setPaysVAT(false);
    screenshot(
        savedPDF(invoice, builtIn(QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle::Simple, QKPaperSizeType::A4),
            QStringLiteral("invoice-non-payer-simple")),
        QStringLiteral("invoice-non-payer-simple"));
    // Switched back so that the long invoices below print as a VAT payer's again.
    account->preferences()->setPaysVAT(true);

    // A long invoice: the table runs over to the second page and the totals follow it there.
    for (int index = 6; index < 40; ++index)
        invoice->addInvoiceItem(line(QStringLiteral("Položka č. %1 – montáž a materiál").arg(index + 1), 1,
            QKDecimal(9900 + index, 2), index % 3 == 2 ? 12 : 21));
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        const QString name = QStringLiteral("invoice-long-") + fileNameOf(style);
        QKPrintTemplate *printTemplate = builtIn(QKPrintTemplateType::Invoice, style, QKPaperSizeType::A4);
        // pdftoppm writes one picture per page, so the page break and the totals after it can be
        // looked at too, although only the first picture is checked for.
        screenshot(savedPDF(invoice, printTemplate, name), name);
    }
}

} // namespace
