/*
 * Saves the fixture's invoice as PDF through QKPrintDocument and checks the file from outside,
 * with pdftotext, pdfinfo, pdftoppm and zbarimg, so the assertions rest on what a reader of the
 * PDF would get. Tests change the inherited invoice, items, contact or account first and build the
 * document afterwards. savedPDF() is the usual way to a file; tests about layout, payload or
 * errors build a QKPrintDocument themselves from the same setup and template. Content checks are
 * skipped when the tool they read with is not found.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "FimboCore/printing/qr/QKSPDPayload.h"
#include "FimboCore/printing/render/QKPaymentQRCode.h"

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

class QKPrintDocumentTest : public PrintEngineTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so the template is made anew and the
    // directory starts empty every time.
    QKPrintDocumentTest() { makeTemplate(); }

    // A failed save is recorded with EXPECT and the path is returned all the same, so the caller
    // goes on and its own checks may fail as well. Pass different names when one test saves more
    // than once, or the later PDF takes the place of the earlier one.
    QString savedPDF(const QKPrintSetup &setup, const QString &name = QStringLiteral("invoice.pdf"))
    {
        const QString path = directory.filePath(name);
        const QKError error = QKPrintDocument(setup, printTemplate).saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        return path;
    }

    // simplified() turns every run of whitespace into one plain space, line breaks and no-break
    // spaces included, so a phrase that pdftotext splits over two lines still matches.
    static QString compact(QString text) { return text.simplified(); }

    QTemporaryDir directory;
};

TEST_F(QKPrintDocumentTest, PDFTextHoldsWhatACzechInvoiceMustShow)
{
    const QString path = savedPDF(setup());
    const QString text = pdfText(path, {});
    // Empty text is taken to mean that the tool is absent. The save itself has already been
    // checked by savedPDF() at this point.
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString flat = compact(text);
    EXPECT_TRUE(flat.contains(QStringLiteral("Faktura - daňový doklad 2024017")));
    EXPECT_TRUE(flat.contains(QStringLiteral("IČ: 27074358")));
    EXPECT_TRUE(flat.contains(QStringLiteral("IČ: 12345679")));
    EXPECT_TRUE(flat.contains(QStringLiteral("DIČ: CZ12345679")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Datum zdanitelného plnění")));
    EXPECT_TRUE(flat.contains(QStringLiteral("29. 2. 2024")));
    // Each rate's base and VAT, from the invoice's own summary.
    const QVariantList rates = invoice->valueForPrintableField(QKPrintableDocumentField::VATSummary, nullptr).toList();
    // Without this an empty summary would let the loop below pass with nothing compared.
    ASSERT_EQ(rates.size(), 2);
    const QKPrintContext context(setup(), QKPrintTemplateType::Invoice);
    for (const QVariant &rate : rates) {
        const QVariantMap values = rate.toMap();
        for (const char *key : {"VATExclusive", "VAT", "VATInclusive"}) {
            // The page text went through simplified(), which made its no-break spaces plain ones,
            // so the expected amount needs the same replacement before the two can match.
            const QString amount = context.amountText(values.value(QLatin1String(key)).value<QKDecimal>())
                                       .replace(QChar(0x00a0), QLatin1Char(' '));
            EXPECT_TRUE(flat.contains(amount)) << key << " " << amount.toStdString();
        }
    }
    const QKDecimal toPay
        = invoice->valueForPrintableField(QKPrintableDocumentField::AmountToPay, nullptr).value<QKDecimal>();
    // Label and amount are searched as one string, so the right number printed beside another
    // label does not count.
    EXPECT_TRUE(flat.contains(
        QStringLiteral("Celkem k úhradě: ") + context.moneyText(toPay).replace(QChar(0x00a0), QLatin1Char(' '))))
        << flat.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("Strana 1 z 2")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Strana 2 z 2")));
    // The title is read from the document's metadata, which pdftotext does not print.
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    EXPECT_TRUE(info.contains(QStringLiteral("Faktura - daňový doklad 2024017"))) << "the PDF's title";
}

TEST_F(QKPrintDocumentTest, FixtureInvoicePagesShowTheirContentInCzechAndInEnglish)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString screenshots = FimboTest::screenshotDirectory() + QStringLiteral("/printing");
    QDir().mkpath(screenshots);
    const struct
    {
        const char *language;
        QStringList words;
        // Words that must be absent; they catch a label left in the other language.
        QStringList otherLanguagesWords;
    } cases[] = {
        {"cs",
            {QStringLiteral("Dodavatel"), QStringLiteral("Odběratel"), QStringLiteral("Celkem k úhradě"),
                QStringLiteral("Strana 1 z 2"), QStringLiteral("Strana 2 z 2")},
            {QStringLiteral("Supplier"), QStringLiteral("Page")}},
        {"en",
            {QStringLiteral("Supplier"), QStringLiteral("Customer"), QStringLiteral("Amount to pay"),
                QStringLiteral("Page 1 of 2"), QStringLiteral("Page 2 of 2")},
            {QStringLiteral("Dodavatel"), QStringLiteral("Strana")}},
    };
    // Used both for pdftoppm and for turning layout points into pixels; the two have to agree, or
    // the frames would be looked up in the wrong place.
    constexpr int dpi = 100;
    for (const auto &c : cases) {
        const QString language = QString::fromLatin1(c.language);
        SCOPED_TRACE(c.language);
        const QString path = savedPDF(setup(language), language + QStringLiteral(".pdf"));
        const QString text = compact(pdfText(path, {}));
        for (const QString &word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
        for (const QString &word : c.otherLanguagesWords)
            EXPECT_FALSE(text.contains(word)) << word.toStdString();

        // Each page's picture has ink where its elements were laid out: the parties, the table,
        // the QR code and the totals, the header and footer on both.
        const QString prefix = screenshots + QStringLiteral("/invoice-30-lines-") + language;
        ASSERT_FALSE(run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path, prefix})
                         .isNull());
        // A second document from the same setup and template supplies the frames for the PDF that
        // savedPDF() wrote.
        const QKPrintDocument document(setup(language), printTemplate);
        // The picture names below rely on a short document: pdftoppm pads page numbers to the
        // width of the last one, so with ten pages or more the first would end in -01.png.
        ASSERT_EQ(document.pageCount(), 2);
        for (int page = 0; page < document.pageCount(); ++page) {
            const QImage image
                = QImage(prefix + QStringLiteral("-%1.png").arg(page + 1)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image.isNull());
            // A4 is 595 by 842 points, which at 100 dpi gives 826.4 by 1169.4 pixels; the
            // tolerance of 1 covers rounding to whole pixels.
            EXPECT_NEAR(image.width(), 595.0 * dpi / 72, 1);
            EXPECT_NEAR(image.height(), 842.0 * dpi / 72, 1);
            for (const QKPrintLayout::PlacedElement &placed : document.layout().pages().at(page).elements) {
                if (qobject_cast<const QKLineElement *>(placed.element))
                    continue;
                // Frames are in points, so a left edge at 72 lands on pixel 100. toAlignedRect()
                // rounds outwards, and the intersection keeps pixel() within the picture.
                const QRect area = QRectF(placed.frame.topLeft() * dpi / 72, placed.frame.size() * dpi / 72)
                                       .toAlignedRect()
                                       .intersected(image.rect());
                int inked = 0;
                // QRect's bottom() and right() name the last row and column inside the rectangle,
                // hence the <= in both loops.
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x)
                        inked += qGray(image.pixel(x, y)) < 128;
                }
                EXPECT_GT(inked, 10) << "page " << page + 1 << ": "
                                     << placed.element->elementClass().className().toStdString();
            }
        }
    }
}

TEST_F(QKPrintDocumentTest, LongInvoiceRendersToPNGForALook)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // The picture's name counts 45 lines: the 30 of the fixture, this one with its long
    // description, and the fourteen added below.
    invoice->addInvoiceItem(line(QStringLiteral("Projektová dokumentace stavby včetně výkazu výměr, rozpočtu a "
                                                "autorského dozoru po celou dobu výstavby"),
        1, QKDecimal(4500000, 2), 21));
    for (int index = 0; index < 14; ++index)
        invoice->addInvoiceItem(line(QStringLiteral("Doprava materiálu %1").arg(index + 1), 1, QKDecimal(850), 21));
    const QString path = savedPDF(setup(), QStringLiteral("long.pdf"));
    const QString screenshots = FimboTest::screenshotDirectory() + QStringLiteral("/printing");
    QDir().mkpath(screenshots);
    const QString prefix = screenshots + QStringLiteral("/invoice-45-lines-cs");
    // The pictures are for a person to look at. The checks that follow read the PDF, so a failure
    // here need not stop them.
    EXPECT_FALSE(run(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), path, prefix})
                     .isNull());
    // Page 2 repeats the table's header above the rows it continues with.
    const QString second = compact(
        pdfText(path, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2")}));
    EXPECT_TRUE(second.contains(QStringLiteral("Označení dodávky"))) << second.toStdString();
    // The last line added must be on page 2, and the total with it; the check on page 1 then shows
    // that the total is not printed before the rows have ended.
    EXPECT_TRUE(second.contains(QStringLiteral("Doprava materiálu 14")));
    EXPECT_TRUE(second.contains(QStringLiteral("Celkem k úhradě")));
    EXPECT_FALSE(
        compact(pdfText(path, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1")}))
            .contains(QStringLiteral("Celkem k úhradě")));
}

TEST_F(QKPrintDocumentTest, TheQRCodeInThePDFReadsBackAsThePaymentOrder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    // Czech: QR Platba; Slovak: PAY by square.
    for (const QString &language : {QStringLiteral("cs"), QStringLiteral("sk")}) {
        const QString path = savedPDF(setup(language), language + QStringLiteral(".pdf"));
        const QKPrintDocument document(setup(language), printTemplate);
        // The code is looked for on the last page. pdftoppm counts pages from 1, so the page count
        // is also that page's number.
        const QString page = QString::number(document.pageCount());
        const QString prefix = directory.filePath(language);
        // With -singlefile pdftoppm adds no page number, so the picture is exactly the prefix plus
        // .png.
        ASSERT_FALSE(run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                QStringLiteral("-singlefile"), QStringLiteral("-png"), path, prefix})
                         .isNull());
        // --raw leaves out the symbol type that zbarimg otherwise puts before the data, and
        // trimmed() removes the newline after it.
        const QString decoded
            = QString::fromUtf8(run(QStringLiteral("zbarimg"),
                                    {QStringLiteral("--raw"), QStringLiteral("-q"), prefix + QStringLiteral(".png")}))
                  .trimmed();
        const QKResult<QString> expected = QKPaymentQRCode::payload(document.context());
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(decoded, *expected) << language.toStdString();
    }
    // The loop compares the picture with payload() itself, so a wrong payload would match on both
    // sides. This ties the start of the text to a literal.
    EXPECT_TRUE(QKPaymentQRCode::payload(QKPrintDocument(setup(), printTemplate).context())
                    ->startsWith(QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*")));
}

TEST_F(QKPrintDocumentTest, APathThatCannotBeWrittenKeepsTheEarlierFileAndSaysSo)
{
    const QString path = directory.filePath(QStringLiteral("earlier.pdf"));
    {
        // The block closes the file, so its bytes are on disk before anything tries to replace it.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier PDF");
    }
    auto earlierIsIntact = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "the earlier PDF";
    };
    // Built before the limit is set, so only the saving runs under it. The same object is saved
    // again later, which also shows that a failed save does not stick to the document.
    const QKPrintDocument document(setup(), printTemplate);

    // The disk refuses the bytes halfway (a file size limit stands in for a full disk).
    struct rlimit previous
    { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that saveAsPDF() can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the previous values leaves the hard limit alone. Only the soft limit drops,
    // and a process may raise that again without privileges.
    struct rlimit small = previous;
    // In bytes; it must stay below the size of the PDF, or the save would succeed.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QKError full = document.saveAsPDF(path);
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full.domain(), QKPrintDocument::ErrorDomain);
    EXPECT_EQ(full.code(), QKPrintDocument::WriteError);
    EXPECT_TRUE(full.localizedDescription().contains(QStringLiteral("earlier.pdf")));
    EXPECT_TRUE(earlierIsIntact());
    // A temporary file left in the same folder would show up as a second entry.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList {QStringLiteral("earlier.pdf")})
        << "no half-written file is left beside it";

    // A folder that does not exist, and a folder standing where the file should be.
    const QKError missing = document.saveAsPDF(directory.filePath(QStringLiteral("none/invoice.pdf")));
    EXPECT_EQ(missing.code(), QKPrintDocument::WriteError);
    EXPECT_FALSE(missing.localizedFailureReason().isEmpty());
    // A directory with the target's name cannot be replaced by a file, so this save has to fail
    // although the parent folder is writable.
    ASSERT_TRUE(QDir(directory.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_EQ(document.saveAsPDF(directory.filePath(QStringLiteral("folder.pdf"))).code(), QKPrintDocument::WriteError);

    // And the same path written properly replaces the earlier file.
    EXPECT_TRUE(document.saveAsPDF(path).isNull());
    QFile replaced(path);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().startsWith("%PDF"));
}

TEST_F(QKPrintDocumentTest, ADocumentThatCannotPrintPaintsNothingAndWritesNoFile)
{
    // The validator is static and would apply to every document built afterwards, so it is set
    // only while this one is constructed.
    QKPrintDocument::setValidator([](const QKPrintSetup &) {
        return QKError(QStringLiteral("Test"), 7, QStringLiteral("The invoice has no customer."));
    });
    const QKPrintDocument refused(setup(), printTemplate);
    // Cleared before the checks. The error still has to be there, so the document must have kept
    // the verdict from its construction.
    QKPrintDocument::setValidator({});
    // The document reports its own code and passes on the validator's message; the validator's
    // error with its own domain stays reachable as the underlying error.
    EXPECT_EQ(refused.error().code(), QKPrintDocument::ValidationError);
    EXPECT_EQ(refused.error().localizedDescription(), QStringLiteral("The invoice has no customer."));
    EXPECT_EQ(refused.error().underlyingError().domain(), QStringLiteral("Test"));
    EXPECT_EQ(refused.pageCount(), 0);
    const QString path = directory.filePath(QStringLiteral("refused.pdf"));
    EXPECT_EQ(refused.saveAsPDF(path).code(), QKPrintDocument::ValidationError);
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_EQ(QKPrintDocument(setup(), nullptr).error().code(), QKPrintDocument::NoTemplateError);
    // The setup is taken while the invoice still exists and outlives it, so the document must
    // notice that its object is gone.
    QKPrintSetup orphan = setup();
    delete invoice;
    // Keeps the fixture from holding a pointer to the deleted invoice.
    invoice = nullptr;
    EXPECT_EQ(QKPrintDocument(orphan, printTemplate).error().code(), QKPrintDocument::NothingToPrintError);
}

TEST_F(QKPrintDocumentTest, MissingFontsAndUnreadableImagesFallBackAndTheTextStaysPlain)
{
    items->itemFont()->setFamily(QStringLiteral("No Such Font Family"));
    auto *image = add<QKImageElement>(QRectF(400, 600, 100, 50));
    image->setImageData(QByteArray("not an image"));
    // Read as rich text this would come out as "Alfa & syn"; the check wants the tags and the
    // entity unchanged.
    contact->setName(QStringLiteral("<b>Alfa</b> &amp; <i>syn</i>"));
    const QString text = compact(pdfText(savedPDF(setup()), {}));
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Položka č. 1 – montáž a materiál")));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Alfa</b> &amp; <i>syn</i>"))) << "markup is printed as written";
}

TEST_F(QKPrintDocumentTest, APageRangePaintsOnlyThosePagesKeepingTheirNumbers)
{
    const QKPrintDocument document(setup(), printTemplate);
    ASSERT_EQ(document.pageCount(), 2);
    const QString path = directory.filePath(QStringLiteral("second.pdf"));
    {
        // The block destroys the writer, which finishes the file before pdftotext opens it.
        QPdfWriter writer(path);
        // The range counts from 0 and includes both ends, so 1, 1 is the second page alone.
        ASSERT_TRUE(document.paint(&writer, true, 1, 1).isNull());
    }
    const QString text = compact(pdfText(path, {}));
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Strana 2 z 2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Strana 1 z 2")));
    // The word boundary keeps "Pages: 1" from matching 10 or 12.
    EXPECT_TRUE(QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}))
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
}

TEST_F(QKPrintDocumentTest, PaperAndOrientationComeFromTheAccountAndTheSetup)
{
    // The local variable hides the fixture's method of the same name, hence this->.
    QKPrintSetup setup = this->setup();
    EXPECT_EQ(QKPrintDocument(setup, printTemplate).pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(QKPrintDocument(setup, printTemplate).pageSize(), QSizeF(595, 842));
    account->printPreferences()->setPaperSizeType(QKPaperSizeType::USLetter);
    setup.setRequiresLandscapePaperOrientation(true);
    // The paper size comes from the account's preferences and the orientation from the setup, so a
    // new document is built after both have changed.
    const QKPrintDocument letter(setup, printTemplate);
    EXPECT_EQ(letter.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(letter.pageLayout().orientation(), QPageLayout::Landscape);
    // US Letter is 612 by 792 points, swapped for landscape. At 72 dpi a point is a pixel, so the
    // picture below has the same numbers.
    EXPECT_EQ(letter.pageSize(), QSizeF(792, 612));
    EXPECT_EQ(letter.pageImage(0, 72).size(), QSize(792, 612));
    setup.setCustomPrintJobTitle(QString(""));
    EXPECT_EQ(QKPrintDocument(setup, printTemplate).title(), QString()) << "an empty custom title is a title";
}

} // namespace
