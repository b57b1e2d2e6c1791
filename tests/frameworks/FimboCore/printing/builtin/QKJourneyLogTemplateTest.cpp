/*
 * Prints the journey log of a car to PDF and checks the text read back from the file. The fixture
 * sets up a car; a test adds journeys, picks a year and months in the shared member chosen, and
 * calls printed(), which builds the template, setup and document and returns the path of the PDF.
 * The selection must be complete before that call, because the document is laid out and saved
 * inside it.
 */
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKJourneyLogPrintSetup.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "PrintEngineFixture.h"
#include "QKCore/QKMonth.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class QKJourneyLogTemplateTest : public PrintEngineTest
{
protected:
    QKJourneyLogTemplateTest()
    {
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        car = new QKCar(account);
        car->setName(QStringLiteral("Škoda Octavia"));
        car->setLicenseNumber(QStringLiteral("1AB 2345"));
        car->setInitialMileage(10000);
        account->driveBook()->addCar(car);
    }

    // The distance is not given but follows from the two mileages: 10000 and 10120 make a journey
    // of 120.
    QKCarItem *journey(const QDate &date, int before, int after, const QString &from, const QString &to)
    {
        auto *item = new QKCarItem(account);
        item->setDate(date);
        item->setMileageBefore(before);
        item->setMileageAfter(after);
        item->setFrom(from);
        item->setTo(to);
        car->addJourney(item);
        return item;
    }

    // The paper has to be set before the template is requested, since the preferences choose the
    // layout by it. A failed save is reported as a test failure, but the path is returned all the
    // same. The file lies in the temporary directory and goes away with the fixture.
    QString printed(QKBuiltInTemplateStyle style, QKPaperSizeType paper, const QString &name, int *pages = nullptr)
    {
        account->printPreferences()->setPaperSizeType(paper);
        QKPrintTemplate *printTemplate
            = account->printPreferences()->builtInTemplateOfType(QKPrintTemplateType::JourneyLog, style);
        QKPrintSetup setup(car);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(QStringLiteral("cs"));
        setup.setRequiresLandscapePaperOrientation(true);
        // Handed over by address. As a member of the fixture, chosen outlives the local setup and
        // document that use it.
        setup.setAdditionalContext(&chosen);
        const QString path = directory.filePath(name + QStringLiteral(".pdf"));
        QKPrintDocument document(setup, printTemplate);
        if (pages)
            *pages = document.pageCount();
        const QKError error = document.saveAsPDF(path);
        EXPECT_TRUE(error.isNull()) << error.debugDescription().toStdString();
        return path;
    }

    QKCar *car = nullptr;
    QKJourneyLogPrintSetup chosen;
    QTemporaryDir directory;
};

TEST_F(QKJourneyLogTemplateTest, PrintsTheChosenMonthsWithTheRunningTotalInEveryStyleAndPaper)
{
    // Two journeys match the selection, entered in reverse order of date. The third has the right
    // year but the wrong month, the fourth the right month but the wrong year, so each filter has
    // a journey to keep out.
    journey(QDate(2025, 3, 4), 10000, 10120, QStringLiteral("Brno"), QStringLiteral("Olomouc"));
    journey(QDate(2025, 3, 2), 10120, 10250, QStringLiteral("Olomouc"), QStringLiteral("Přerov"));
    journey(QDate(2025, 4, 1), 10250, 10300, QStringLiteral("Přerov"), QStringLiteral("Zlín"));
    journey(QDate(2024, 3, 9), 9000, 9500, QStringLiteral("Loni"), QStringLiteral("Jinde"));
    chosen.setYear(2025);
    chosen.setMonths(QKMonth::fromMonths({3}));
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        for (QKPaperSizeType paper : QKPaperSizeTypeAllValues()) {
            const QString name
                = QStringLiteral("journey-log-%1-%2")
                      .arg(int(style))
                      .arg(paper == QKPaperSizeType::A4 ? QStringLiteral("a4") : QStringLiteral("letter"));
            SCOPED_TRACE(name.toStdString());
            const QString pdf = printed(style, paper, name);
            // Text taken from a PDF carries line breaks and runs of spaces from the layout;
            // simplified() reduces them to single spaces so that phrases can be found.
            const QString text = pdfText(pdf).simplified();
            EXPECT_TRUE(text.contains(QStringLiteral("Škoda Octavia – 1AB 2345"))) << text.toStdString();
            // March only, by date: 2 March first, though entered second; the running total
            // follows, and the total closes the table.
            const qsizetype second = text.indexOf(QStringLiteral("Olomouc – Přerov"));
            const qsizetype fourth = text.indexOf(QStringLiteral("Brno – Olomouc"));
            EXPECT_TRUE(second >= 0 && fourth > second) << text.toStdString();
            // 120 + 130 = 250. Letting in the April journey would give 300, the one from 2024
            // would give 750.
            EXPECT_TRUE(text.contains(QStringLiteral("Celkem 250"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Zlín")));
            EXPECT_FALSE(text.contains(QStringLiteral("Loni")));
            // One combination is also kept as a picture for viewing. With -singlefile, pdftoppm
            // writes only one page and adds no page number to the name.
            if (style == QKBuiltInTemplateStyle::Simple && paper == QKPaperSizeType::A4) {
                const QString folder = FimboTest::screenshotDirectory() + QStringLiteral("/printing-builtin");
                QDir().mkpath(folder);
                run(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                        pdf, folder + QStringLiteral("/journey-log")});
            }
        }
    }
}

// A year without months selects nothing rather than the whole year. The table still prints its
// closing line, with a total of 0.
TEST_F(QKJourneyLogTemplateTest, NoMonthChosenPrintsAnEmptyLog)
{
    journey(QDate(2025, 3, 4), 10000, 10120, QStringLiteral("Brno"), QStringLiteral("Olomouc"));
    chosen.setYear(2025);
    const QString text
        = pdfText(printed(QKBuiltInTemplateStyle::Simple, QKPaperSizeType::A4, QStringLiteral("none"))).simplified();
    EXPECT_FALSE(text.contains(QStringLiteral("Brno")));
    EXPECT_TRUE(text.contains(QStringLiteral("Celkem 0"))) << text.toStdString();
}

} // namespace
