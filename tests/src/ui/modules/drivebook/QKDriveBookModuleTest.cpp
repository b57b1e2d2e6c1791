/*
 * Runs the drive-book module in a real window and checks how it treats cars, journeys and
 * mileages. The fixture fills an account with cars and journeys, then show() builds the module
 * over that account and places its view in a window. From there the tests call module methods,
 * click sheet buttons or type into fields, and compare the account's objects with what the pop-up,
 * the list and the sheets show. Sheets are looked up through the window, so show() has to run
 * before any sheet helper. Where a sheet or a title may follow its cause with a delay, the check
 * polls up to a time limit.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKCarPrototype.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboTest.h"
#include "ModalDriver.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKCarEditorWindowController.h"
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"
#include "ui/modules/drivebook/QKDriveBookModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Stays an aggregate so that tests can write {100, 150}; the date left out then becomes today.
struct Journey
{
    int before;
    int after;
    QDate date = QKToday::date();
};

class DriveBookModule : public ::testing::Test
{
protected:
    // Journeys are added in the order of the list, which tests rely on when they take
    // journeys().first().
    QKCar *addCar(const QString &name, int initialMileage, const QList<Journey> &journeys = {})
    {
        auto *car = new QKCar(fixture.account());
        car->setName(name);
        car->setLicenseNumber(QStringLiteral("1AB 2345"));
        car->setInitialMileage(initialMileage);
        fixture.account()->driveBook()->addCar(car);
        for (const Journey &journey : journeys)
            addJourney(car, journey);
        return car;
    }

    // Also called after show(), to lengthen a car's log while the module is already displaying it.
    QKCarItem *addJourney(QKCar *car, const Journey &journey)
    {
        auto *item = new QKCarItem(fixture.account());
        item->setItemID(QStringLiteral("Untitled"));
        item->setDate(journey.date);
        item->setMileageBefore(journey.before);
        item->setMileageAfter(journey.after);
        car->addJourney(item);
        return item;
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here
    // ends show() but not the test that called it.
    void show()
    {
        module = std::make_unique<QKDriveBookModule>(fixture.account(), nullptr);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // The layout makes the view a child of the window, so a sheet the module opens over its
        // own window is the one sheet() finds.
        layout->addWidget(module->view());
        window->resize(1000, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A sheet that is attached but hidden counts as none, so a closed sheet need not be destroyed
    // before a test can go on.
    QWidget *sheet() const
    {
        QWidget *shown = QKWindowController::attachedSheet(window.get());
        return shown && shown->isVisible() ? shown : nullptr;
    }

    // The result of the wait is dropped because sheet() is read again: after a timeout it gives
    // null, and callers check for that.
    QWidget *waitForSheet() const
    {
        (void)QTest::qWaitFor([&] { return sheet() != nullptr; }, FimboTest::patience);
        return sheet();
    }

    // Clicks the button titled `title` of the sheet shown now; its message.
    QString answerSheet(const QString &title)
    {
        QWidget *shown = waitForSheet();
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return QString();
        // The text is read before the click, since the box may be gone afterwards. A sheet that is
        // no message box yields an empty message.
        auto *box = qobject_cast<QMessageBox *>(shown);
        const QString message = box ? box->text() : QString();
        for (QPushButton *button : shown->findChildren<QPushButton *>()) {
            if (button->text() == title) {
                button->click();
                break;
            }
        }
        // Waits until this sheet is no longer the shown one, not until there is none: "Add..." may
        // bring up the vehicle editor in its place. If no button had the title, nothing was
        // clicked and the wait fails here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet() != shown; }, FimboTest::patience));
        return message;
    }

    // Members are destroyed in reverse order: the window, then the module, then the account. Keep
    // this order, because the module works on the account it was given.
    ModuleTestAccount fixture;
    std::unique_ptr<QKDriveBookModule> module;
    std::unique_ptr<QWidget> window;
};

} // namespace

// Checks startMileage() on prepared cars first, then that creating and duplicating through the
// module start at the same reading.
TEST_F(DriveBookModule, ANewOrDuplicatedJourneyStartsWhereTheLogEnds)
{
    const QDate today = QKToday::date();
    const struct
    {
        const char *name;
        int initialMileage;
        QList<Journey> journeys;
        int start;
    } cases[] = {
        {"no journeys", 10000, {}, 10000},
        {"consecutive journeys", 0, {{100, 150}, {150, 230}}, 230},
        // Not the latest date: the largest mileage before decides.
        {"older journey further on", 0, {{500, 620, today.addYears(-1)}, {200, 300, today}}, 620},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        QKCar *car = addCar(QString::fromLatin1(example.name), example.initialMileage, example.journeys);
        EXPECT_EQ(QKDriveBookModule::startMileage(car), example.start);
    }

    show();
    // The second car added above, from the consecutive case: two journeys, the last one ending at
    // 230. Reordering the cases would change which car this is.
    QKCar *car = fixture.account()->driveBook()->cars().at(1);
    module->carsPopUpButton()->selectCar(car);
    ASSERT_EQ(module->allItems().size(), 2);
    module->createListItem();
    ASSERT_EQ(car->journeys().size(), 3);
    QKCarItem *created = module->selectedEntity();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->itemID(), QStringLiteral("Untitled"));
    // A new journey begins with length zero: both readings are 230 until the user enters the end.
    EXPECT_EQ(created->mileageBefore(), 230);
    EXPECT_EQ(created->mileageAfter(), 230);
    EXPECT_EQ(sheet(), nullptr) << "no item-ID sheet";

    // A copy of the journey 300–420 does not keep its mileages.
    QKCarItem *original = addJourney(car, {300, 420});
    // Now 420 is the largest mileage before, so the log ends at 500. The original does not end the
    // log, which lets the test tell a copied 420 from a computed 500.
    addJourney(car, {420, 500});
    ASSERT_TRUE(module->selectItem(original));
    module->duplicate();
    QKCarItem *copy = module->selectedEntity();
    ASSERT_NE(copy, original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->car(), car);
    EXPECT_EQ(copy->mileageBefore(), 500);
    EXPECT_EQ(copy->mileageAfter(), 500);
}

TEST_F(DriveBookModule, ThePopUpShowsEachCarWithItsCurrentMileage)
{
    // A gap (100 to 300) and an overlap (280–290 lies inside the journey before it): the
    // current mileage adds the distances, it is not the last reading.
    addCar(QStringLiteral("Octavia"), 1000, {{0, 100}, {300, 340}, {280, 290}});
    // The initial mileage is 2147483642; adding the 100 of the journey gives 2147483742, beyond
    // the largest 32-bit value 2147483647. A 32-bit sum would not show that number.
    QKCar *big = addCar(QStringLiteral("Transit"), std::numeric_limits<qint32>::max() - 5, {{0, 100}});
    show();
    const QList<QAction *> items = module->carsPopUpButton()->itemArray();
    ASSERT_EQ(items.size(), 2);
    // 1000 + 100 + 40 + 10, not the largest mileage after (340).
    EXPECT_EQ(QKCarsPopUpButton::titleOfItem(items[0]).name, QStringLiteral("Octavia - "));
    EXPECT_EQ(QKCarsPopUpButton::titleOfItem(items[0]).mileage, QStringLiteral("Current mileage: 1150"));
    // The action's own text is empty; the title is read through the pop-up's functions, as a name
    // and a mileage part or joined into one plain string.
    EXPECT_TRUE(items[0]->text().isEmpty());
    // Beyond the 32-bit range the sum is shown as it is.
    EXPECT_EQ(QKCarsPopUpButton::plainTitleOfItem(items[1]), QStringLiteral("Transit - Current mileage: 2147483742"));
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), fixture.account()->driveBook()->cars().first());

    // A journey's new reading shows in the pop-up; the chosen car and journey stay.
    module->carsPopUpButton()->selectCar(big);
    QKCarItem *journey = big->journeys().first();
    ASSERT_TRUE(module->selectItem(journey));
    // The journey grows from 100 to 200, so the expected sum rises by 100 to 2147483842.
    journey->setMileageAfter(200);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QKCarsPopUpButton::plainTitleOfItem(module->carsPopUpButton()->selectedItem())
                == QStringLiteral("Transit - Current mileage: 2147483842");
        },
        FimboTest::patience));
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), big);
    EXPECT_EQ(module->selectedEntity(), journey);
    FimboTest::saveScreenshot(window.get(), QStringLiteral("drive-book-module.png"));

    // The menu draws both parts of every title, widened to the longest.
    QMenu *menu = module->carsPopUpButton()->popUpMenu();
    // popup() returns at once, unlike exec(), so the test can measure the open menu and hide it
    // itself.
    menu->popup(module->carsPopUpButton()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Only a lower bound: the menu adds its own margins to the text, so its width is not compared
    // for equality.
    const int widest
        = QFontMetrics(menu->font()).horizontalAdvance(QStringLiteral("Transit - Current mileage: 2147483842"));
    EXPECT_GE(menu->width(), widest);
    FimboTest::saveScreenshot(menu, QStringLiteral("drive-book-cars-menu.png"));
    menu->hide();
}

TEST_F(DriveBookModule, WithoutACarEveryAppearanceAsksToSetOneUp)
{
    show();
    const QList<QAction *> items = module->carsPopUpButton()->itemArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("No Cars Set Up"));
    // The only entry is a disabled placeholder, which must not be taken for a car: selectedCar()
    // stays null.
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), nullptr);
    EXPECT_TRUE(module->allItems().isEmpty());
    EXPECT_EQ(module->printedObject(), nullptr);

    // Showing the module asked; a new journey asks instead of making one, never a second sheet
    // over the first. Edit and remove only beep.
    ASSERT_NE(waitForSheet(), nullptr);
    // Kept to compare identity later: the same pointer after all the calls below shows that no
    // second sheet replaced the first.
    QWidget *question = sheet();
    module->createListItem();
    module->editCar();
    module->removeCar();
    module->view()->hide();
    module->view()->show();
    // Work queued by showing the view again has to run before the comparison, or a second question
    // could still be on its way.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(sheet(), question);
    EXPECT_EQ(answerSheet(QStringLiteral("Cancel")),
        QStringLiteral("You don't have any vehicles set up. Would you like to set one up now?"));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(fixture.account()->driveBook()->cars().isEmpty());

    // Shown again, it asks again; "Add..." opens the vehicle editor.
    module->view()->hide();
    module->view()->show();
    answerSheet(QStringLiteral("Add..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->carEditorWindowController() != nullptr; }, FimboTest::patience));
    // The editor is open for a new car, so this is false; in the editCar() test below it is true.
    EXPECT_FALSE(module->isEditingCar());
    ASSERT_NE(waitForSheet(), nullptr);
    // Cancelled only once the sheet is visible. Both the controller and the unsaved car must then
    // be gone.
    module->carEditorWindowController()->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, FimboTest::patience));
    EXPECT_EQ(module->carEditorWindowController(), nullptr);
    EXPECT_TRUE(fixture.account()->driveBook()->cars().isEmpty());
}

TEST_F(DriveBookModule, TheEditorRefusesAMissingNameOrLicenceNumberAndABadMileage)
{
    QKCar *car = addCar(QStringLiteral("Octavia"), 500);
    show();
    module->editCar();
    QKCarEditorWindowController *editor = module->carEditorWindowController();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(module->isEditingCar());
    ASSERT_NE(waitForSheet(), nullptr);
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Octavia"));
    EXPECT_EQ(editor->initialMileageField()->text(), QStringLiteral("500"));

    // The alert column separates two kinds of refusal: a missing name or licence number raises a
    // message, a bad mileage keeps the sheet open without one.
    const struct
    {
        const char *name;
        const char *license;
        const char *mileage;
        bool alert;
    } refused[] = {
        {"", "1AB 2345", "500", true}, {"Octavia", "", "500", true}, {"Octavia", "1AB 2345", "abc", false},
        {"Octavia", "1AB 2345", "3000000000", false}, // beyond the 32-bit field
    };
    for (const auto &example : refused) {
        SCOPED_TRACE(example.mileage);
        // Typing replaces the selected text, but an empty string types nothing, so Backspace has
        // to delete the selection in that case.
        editor->nameField()->selectAll();
        QTest::keyClicks(editor->nameField(), QString::fromUtf8(example.name));
        if (!*example.name)
            QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
        editor->licenseNumberField()->selectAll();
        QTest::keyClicks(editor->licenseNumberField(), QString::fromUtf8(example.license));
        if (!*example.license)
            QTest::keyClick(editor->licenseNumberField(), Qt::Key_Backspace);
        editor->initialMileageField()->selectAll();
        QTest::keyClicks(editor->initialMileageField(), QString::fromUtf8(example.mileage));
        // Made before the click that may raise the alert, and anew for each case, so that its
        // messages belong to this case alone.
        ModalDriver responder;
        editor->doneButton()->click();
        EXPECT_EQ(responder.messages,
            example.alert ? QStringList {QStringLiteral("You need to enter both name and license number.")}
                          : QStringList());
        EXPECT_EQ(module->carEditorWindowController(), editor) << "the sheet stays";
        // A refused edit must not reach the car, not even the fields that were valid.
        EXPECT_EQ(car->name(), QStringLiteral("Octavia"));
        EXPECT_EQ(car->initialMileage(), 500);
    }
    EXPECT_TRUE(editor->initialMileageField()->property("qkInvalidValue").toBool());
    FimboTest::saveScreenshot(editor->window(), QStringLiteral("drive-book-vehicle-editor.png"));

    // Blanks count as a name; the chosen car takes the edit and stays chosen.
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), QStringLiteral(" "));
    editor->initialMileageField()->selectAll();
    QTest::keyClicks(editor->initialMileageField(), QStringLiteral("12000"));
    // The licence number still reads 1AB 2345 from the last refused case, so only the name and the
    // mileage were typed again.
    editor->doneButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, FimboTest::patience));
    EXPECT_EQ(module->carEditorWindowController(), nullptr);
    EXPECT_EQ(car->name(), QStringLiteral(" "));
    EXPECT_EQ(car->licenseNumber(), QStringLiteral("1AB 2345"));
    EXPECT_EQ(car->initialMileage(), 12000);
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), car);
}

TEST_F(DriveBookModule, RemovingACarAsksAndThenChoosesTheFirstRemaining)
{
    QKCar *first = addCar(QStringLiteral("Octavia"), 0, {{0, 10}});
    QKCar *second = addCar(QStringLiteral("Transit"), 0, {{0, 20}, {20, 30}});
    show();
    module->carsPopUpButton()->selectCar(second);
    // The list follows the chosen car: two journeys for Transit, and after its removal the single
    // one of Octavia.
    ASSERT_EQ(module->allItems().size(), 2);

    module->removeCar();
    EXPECT_EQ(answerSheet(QStringLiteral("Cancel")), QStringLiteral("Do you really want to remove 'Transit'?"));
    ASSERT_EQ(fixture.account()->driveBook()->cars().size(), 2);
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), second);

    module->removeCar();
    answerSheet(QStringLiteral("Remove"));
    ASSERT_EQ(fixture.account()->driveBook()->cars(), QList<QKCar *> {first});
    EXPECT_EQ(module->carsPopUpButton()->selectedCar(), first);
    EXPECT_EQ(module->allItems(), QList<QKObject *> {first->journeys().first()});
}

TEST_F(DriveBookModule, AJourneyEndingBelowItsStartIsRefused)
{
    QKCar *car = addCar(QStringLiteral("Octavia"), 0, {{1000, 1100}});
    show();
    QKCarItem *journey = car->journeys().first();
    // The first journey is selected from the start, so its fields can be edited without a call to
    // selectItem().
    ASSERT_EQ(module->selectedEntity(), journey);
    auto *after = module->view()->findChild<QLineEdit *>(QStringLiteral("mileageAfterField"));
    auto *before = module->view()->findChild<QLineEdit *>(QStringLiteral("mileageBeforeField"));
    ASSERT_TRUE(after && before);

    after->setFocus();
    after->selectAll();
    // 900 lies below the start of 1000, so commitEditing() returns false and the journey keeps
    // 1100.
    QTest::keyClicks(after, QStringLiteral("900"));
    EXPECT_FALSE(module->commitEditing());
    EXPECT_EQ(journey->mileageAfter(), 1100);
    EXPECT_TRUE(after->property("qkInvalidValue").toBool());
    EXPECT_EQ(
        after->toolTip(), QStringLiteral("The mileage after the journey cannot be lower than the mileage before it."));

    // Typed at once and committed without leaving the field, a valid reading is stored whole.
    after->selectAll();
    QTest::keyClicks(after, QStringLiteral("1234"));
    before->setFocus();
    EXPECT_TRUE(module->commitEditing());
    EXPECT_EQ(journey->mileageAfter(), 1234);
    // The distance follows the stored readings: 1234 - 1000 = 234.
    EXPECT_EQ(journey->miles(), 234);
    before->selectAll();
    QTest::keyClicks(before, QStringLiteral("x"));
    EXPECT_FALSE(module->commitEditing());
    EXPECT_EQ(journey->mileageBefore(), 1000);

    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    QStringList titles;
    // An item without a title becomes an empty string, so it keeps its place in the compared
    // order.
    for (const auto &item : items)
        titles << item->title().value_or(QString());
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Print..."), QString(), QStringLiteral("Add Vehicle..."),
            QStringLiteral("Edit Vehicle..."), QStringLiteral("Remove Vehicle...")}));
}
