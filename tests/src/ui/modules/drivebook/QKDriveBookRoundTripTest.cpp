/*
 * Takes one vehicle through the whole program: it is set up in the editor, given three typed
 * journeys, printed to a PDF, saved, and read back from a reopened account. Input goes through
 * real widgets with clicks and typed text, so the test covers the way from field to model as well
 * as storage. The steps build on each other: the journeys need the car from the editor, the PDF
 * needs the journeys, and the reopened account shows only what was saved before the window closed.
 * The printed log is checked by turning the PDF into text with an external program.
 */
#include "ShellTestSupport.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "KeyTyping.h"
#include "QKCore/QKToday.h"
#include "ui/controllers/QKCarEditorWindowController.h"
#include "ui/controllers/QKJourneyLogPrintSetupWindowController.h"
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"
#include "ui/modules/drivebook/QKDriveBookModule.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Adds drive-book steps to the shell fixture. The helpers are static because they work only on the
// document, field or program passed in.
class DriveBookRoundTrip : public ShellTest
{
protected:
    // Finds the module list by its row count, which has to equal the number of available modules,
    // and clicks the drive book's row. Gives null when no list matches or when the drive book does
    // not become the current module in time.
    static QKDriveBookModule *showDriveBook(QKAccountDocument *document)
    {
        QListView *list = nullptr;
        for (QListView *candidate : document->window()->findChildren<QListView *>()) {
            if (candidate->model() && candidate->model()->rowCount() == QKModule::availableModules().size())
                list = candidate;
        }
        if (!list)
            return nullptr;
        // The module's position in availableModules() is used as the row, so the list must show
        // the modules in that same order.
        const int row
            = QKModule::availableModules().indexOf(QKModule::moduleClassNamed(QStringLiteral("QKDriveBookModule")));
        const QModelIndex index = list->model()->index(row, 0);
        // The row has to be scrolled into view first, because the click goes to a position in the
        // viewport.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        (void)QTest::qWaitFor(
            [&] { return qobject_cast<QKDriveBookModule *>(document->currentModule()); }, FimboTest::patience);
        return qobject_cast<QKDriveBookModule *>(document->currentModule());
    }

    // Replaces the content of a line edit, since the old text is selected first; in another kind
    // of widget the text is typed at the cursor.
    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        FimboTest::typeText(field, text);
    }

    // Returns the program's standard output, or an empty string if it cannot start or does not
    // finish in time. The text checks then fail instead of the test hanging.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(FimboTest::patience))
            return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(DriveBookRoundTrip, AVehicleWithThreeJourneysPrintsItsLogAndComesBack)
{
    // As the program's start does.
    QKBuiltInTemplates::registerAsDefaultTemplateProvider();
    createAccount(QStringLiteral("Kniha"));
    launch();
    QKAccountDocument *document = openAccount(QStringLiteral("Kniha"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    QKDriveBookModule *module = showDriveBook(document);
    ASSERT_NE(module, nullptr);

    // No vehicle yet: the module asks to set one up, and the editor comes.
    EXPECT_EQ(answerSheet(window, QStringLiteral("Add...")),
        QStringLiteral("You don't have any vehicles set up. Would you like to set one up now?"));
    // The question closes before the editor exists, so the controller is awaited first and its
    // sheet after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->carEditorWindowController() != nullptr; }, FimboTest::patience));
    QKCarEditorWindowController *editor = module->carEditorWindowController();
    ASSERT_NE(waitForSheet(window), nullptr);
    type(editor->nameField(), QStringLiteral("Škoda Octavia"));
    type(editor->licenseNumberField(), QStringLiteral("1AB 2345"));
    type(editor->initialMileageField(), QStringLiteral("10000"));
    editor->doneButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !module->carEditorWindowController(); }, FimboTest::patience));
    // The new car is expected to be chosen without any selection by the test.
    QKCar *car = module->carsPopUpButton()->selectedCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), QStringLiteral("Škoda Octavia"));

    // Three journeys, each starting where the one before ended; typed, then the next "+".
    auto *add = module->view()->findChild<QPushButton *>(QStringLiteral("addButton"));
    // Only the end readings are given. Each start comes from the module: 10000 from the car's
    // initial mileage, then 10120 and 10250 from the journeys before.
    const struct
    {
        const char *from;
        const char *to;
        const char *after;
    } journeys[] = {{"Brno", "Olomouc", "10120"}, {"Olomouc", "Ostrava", "10250"}, {"Ostrava", "Přerov", "10300"}};
    for (const auto &journey : journeys) {
        // The click must also take over the reading typed last, because the next journey starts
        // from it.
        add->click();
        ASSERT_NE(module->selectedEntity(), nullptr);
        type(module->view()->findChild<QLineEdit *>(QStringLiteral("fromField")), QString::fromUtf8(journey.from));
        type(module->view()->findChild<QLineEdit *>(QStringLiteral("toField")), QString::fromUtf8(journey.to));
        type(module->view()->findChild<QLineEdit *>(QStringLiteral("mileageAfterField")),
            QString::fromLatin1(journey.after));
    }
    // No further click follows the third journey, so its last field has to be committed
    // explicitly.
    ASSERT_TRUE(module->commitEditing());
    ASSERT_EQ(car->journeys().size(), 3);
    EXPECT_EQ(car->journeys()[1]->mileageBefore(), 10120);
    // 10000 + 120 + 130 + 50 = 10300. It equals the last reading here because the journeys leave
    // no gap.
    EXPECT_EQ(car->currentMileage(), 10300);
    EXPECT_EQ(QKCarsPopUpButton::plainTitleOfItem(module->carsPopUpButton()->selectedItem()),
        QStringLiteral("Škoda Octavia - Current mileage: 10300"));
    FimboTest::saveScreenshot(window, QStringLiteral("drive-book-window.png"));

    // The log of this month, saved as a PDF from the journey-log sheet.
    module->print(nullptr);
    QWidget *sheet = waitForSheet(window);
    ASSERT_NE(sheet, nullptr);
    auto *setup = qobject_cast<QKJourneyLogPrintSetupWindowController *>(module->printSetupWindowController());
    ASSERT_NE(setup, nullptr);
    // Segments count from 0 but QDate months from 1, so March, month 3, is segment 2.
    setup->monthSegment(QKToday::date().month() - 1)->click();
    const QString path = folder() + QStringLiteral("/kniha-jizd.pdf");
    // Scheduled before the click because a modal file panel can keep the click from returning; the
    // timer still fires in the panel's event loop. The path is captured by value as the lambda
    // runs later.
    QTimer::singleShot(0, [path] {
        QFileDialog *panel = nullptr;
        if (QTest::qWaitFor(
                [&] { return (panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr; },
                FimboTest::patience)) {
            panel->selectFile(path);
            // QFileDialog declares accept() protected. Called through QDialog, where it is public,
            // the virtual call still reaches the file dialog's version.
            static_cast<QDialog *>(panel)->accept();
        }
    });
    QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("saveAsPDFButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, FimboTest::patience));
    // The PDF is read only after the print setup has ended, as the file's existence alone does not
    // show that it is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !module->printSetupWindowController(); }, FimboTest::patience));
    // The final "-" sends the text to standard output, which run() returns; -layout keeps the
    // table's columns side by side.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("1AB 2345"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Octavia"))) << text.toStdString();
    // The distances 120, 130 and 50, and their total 300 closing the table.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total\\s+300\\b")))) << text.toStdString();
    // Only makes a picture for viewing: one page, with no page number added to the name. Its
    // result is not checked.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"), path,
            FimboTest::screenshotDirectory() + QStringLiteral("/journey-log-page")});

    document->saveDocument();
    // Becomes null when the document is destroyed, so the account is opened again only after the
    // first document is gone. The plain document pointer must not be used from here on.
    QPointer<QKAccountDocument> watched(document);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, FimboTest::patience));

    QKAccountDocument *reopened = openAccount(QStringLiteral("Kniha"));
    ASSERT_NE(reopened, nullptr);
    const QList<QKCar *> cars = reopened->account()->driveBook()->cars();
    ASSERT_EQ(cars.size(), 1);
    EXPECT_EQ(cars[0]->name(), QStringLiteral("Škoda Octavia"));
    EXPECT_EQ(cars[0]->licenseNumber(), QStringLiteral("1AB 2345"));
    EXPECT_EQ(cars[0]->initialMileage(), 10000);
    ASSERT_EQ(cars[0]->journeys().size(), 3);
    // One string per journey, so a single comparison covers the order, the places and both
    // readings.
    QStringList readings;
    for (const QKCarItem *journey : cars[0]->journeys())
        readings << QStringLiteral("%1 %2 %3–%4")
                        .arg(journey->from(), journey->to())
                        .arg(journey->mileageBefore())
                        .arg(journey->mileageAfter());
    EXPECT_EQ(readings,
        (QStringList {QStringLiteral("Brno Olomouc 10000–10120"), QStringLiteral("Olomouc Ostrava 10120–10250"),
            QStringLiteral("Ostrava Přerov 10250–10300")}));
}

} // namespace
