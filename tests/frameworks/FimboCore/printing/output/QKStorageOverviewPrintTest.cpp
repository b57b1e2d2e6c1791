/*
 * Fills an account's storage with four items, prints the storage overview with the built-in
 * templates and checks the text of the PDF. printed() takes each case the whole way: it builds the
 * setup with the caller's options, looks up the template for the style, saves the PDF, draws
 * pictures if pdftoppm is there and returns the text. The options object decides which rows, price
 * columns and totals are expected.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKStorageOverviewPrintSetup.h"
#include "FimboCore/printing/output/QKPrintDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class StorageOverviewPrint : public PrintEngineTest
{
protected:
    StorageOverviewPrint()
        : PrintEngineTest(1)
    {
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        // The four items differ in what the options can filter: goods in stock, goods with none
        // left, a service, and goods with a fractional count.
        add(QStringLiteral("0001"), QStringLiteral("Šroub M6 pozinkovaný"), "10", "2.50", "1.20");
        add(QStringLiteral("0002"), QStringLiteral("Hmoždinka 8 mm"), "0", "1.10", "0.40");
        add(QStringLiteral("0003"), QStringLiteral("Montáž na místě"), "0", "450", "0", QKStorageItem::Service);
        add(QStringLiteral("0004"), QStringLiteral("Vrut do dřeva 4×40"), "3.5", "0.80", "0.30");
    }

    // Numbers are given as text and parsed by QKDecimal, so 3.5 or 0.30 does not pass through a
    // binary double.
    void add(const QString &id, const QString &text, const char *count, const char *sell, const char *purchase,
        qint16 type = QKStorageItem::Goods)
    {
        auto *item = new QKStorageItem(account);
        item->setItemID(id);
        item->setText(text);
        item->setNumberOfItems(QKDecimal::fromString(QString::fromLatin1(count)));
        item->setSellPrice(QKDecimal::fromString(QString::fromLatin1(sell)));
        item->setPurchasePrice(QKDecimal::fromString(QString::fromLatin1(purchase)));
        item->setStorageItemType(type);
        account->storage()->addItem(item);
    }

    // The name serves both the PDF and the pictures, so each call needs its own. The caller keeps
    // the options object alive until the text is returned.
    QString printed(QKBuiltInTemplateStyle style, QKStorageOverviewPrintSetup *choice, const QString &name)
    {
        QKPrintSetup setup(account->storage());
        setup.setLanguage(QStringLiteral("cs"));
        setup.setRequiresLandscapePaperOrientation(true);
        setup.setAdditionalContext(choice);
        QKPrintTemplate *used
            = account->printPreferences()->builtInTemplateOfType(QKPrintTemplateType::StorageOverview, style);
        // With no template the test goes on, and the save below then fails with the document's
        // error as well.
        EXPECT_NE(used, nullptr);
        const QString path = directory.filePath(name + QStringLiteral(".pdf"));
        const QKError error = QKPrintDocument(setup, used).saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        // The pictures are an extra for looking at; the returned text does not depend on them.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            const QString folder = FimboTest::screenshotDirectory() + QStringLiteral("/storage-overview");
            QDir().mkpath(folder);
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), path, folder + u'/' + name});
        }
        return pdfText(path).simplified();
    }

    QTemporaryDir directory;
};

TEST_F(StorageOverviewPrint, ListsTheItemsInOrderWithTheValueOfTheStockInEveryStyle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Left at its defaults, which the checks below expect to show purchase prices, services and
    // goods that are out of stock.
    QKStorageOverviewPrintSetup everything;
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        SCOPED_TRACE(int(style));
        const QString text = printed(style, &everything, QStringLiteral("storage-overview-%1").arg(int(style)));
        for (const QString &expected : {QStringLiteral("Přehled skladu"), QStringLiteral("Skladem"),
                 QStringLiteral("Nákupní"), QStringLiteral("Prodejní"), QStringLiteral("Montáž na místě")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_LT(text.indexOf(QStringLiteral("Šroub")), text.indexOf(QStringLiteral("Hmoždinka")));
        EXPECT_LT(text.indexOf(QStringLiteral("Hmoždinka")), text.indexOf(QStringLiteral("Vrut")));
        // Goods only: 10 × 1.20 + 3.5 × 0.30 = 13.05 bought, 10 × 2.50 + 3.5 × 0.80 = 27.80 for sale.
        EXPECT_TRUE(text.contains(QStringLiteral("Hodnota skladu 13,05 27,80"))) << text.toStdString();
    }

    QKStorageOverviewPrintSetup inStock;
    // Leaves out the goods whose count is 0; the next two options drop the service and the
    // purchase price column with its total.
    inStock.setOnlyItemsInStock(true);
    inStock.setIncludesItemsOtherThanGoods(false);
    inStock.setIncludesPurchasePrices(false);
    const QString text = printed(QKBuiltInTemplateStyle::Simple, &inStock, QStringLiteral("storage-overview-in-stock"));
    EXPECT_FALSE(text.contains(QStringLiteral("Hmoždinka")));
    EXPECT_FALSE(text.contains(QStringLiteral("Montáž")));
    EXPECT_FALSE(text.contains(QStringLiteral("Nákupní")));
    // 25.00 + 2.80 = 27.80, as before, since the hidden items have a count of 0. The sum follows
    // the label directly, so no purchase total stands between them.
    EXPECT_TRUE(text.contains(QStringLiteral("Hodnota skladu 27,80"))) << text.toStdString();
}

} // namespace
