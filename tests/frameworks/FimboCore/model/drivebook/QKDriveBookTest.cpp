/*
 * Covers the drive book: cars, their journeys, the mileage worked out from them and the
 * notification sent when something changes. The fixture opens a store in a temporary folder, and
 * newCar and addJourney build the log that the tests edit, remove, export and load again. Journeys
 * belong to their car and cars to the drive book, so removals and change notices pass along that
 * chain.
 */
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKCarPrototype.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The temporary folder outlives the context, as members are destroyed in reverse order of
// declaration. The pointers to the account and the drive book belong to the context.
class QKDriveBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
        account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
        ASSERT_TRUE(account && account->driveBook());
        driveBook = account->driveBook();
        // Filtered by name and by sender, so posted counts only this drive book's own changes.
        QKNotificationCenter::defaultCenter().addObserver(
            &observer, QKDriveBookCarsDidChange, [this](const QKNotification &) { ++posted; }, driveBook);
    }

    // The fields are filled in before the car joins the drive book, so these setters run while it
    // is still outside.
    QKCar *newCar(qint32 initialMileage)
    {
        auto *car = new QKCar(account);
        car->setName(QStringLiteral("Škoda Octavia"));
        car->setLicenseNumber(QStringLiteral("1AB 2345"));
        car->setInitialMileage(initialMileage);
        driveBook->addCar(car);
        return car;
    }

    // The two mileages are odometer readings, and the distance is their difference. Nothing here
    // ties them to the car's initial mileage or to other journeys, so a test can leave gaps on
    // purpose.
    QKCarItem *addJourney(QKCar *car, qint32 before, qint32 after, const QDate &date)
    {
        auto *journey = new QKCarItem(account);
        journey->setItemID(QStringLiteral("Untitled"));
        journey->setDate(date);
        journey->setMileageBefore(before);
        journey->setMileageAfter(after);
        car->addJourney(journey);
        return journey;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account = nullptr;
    QKDriveBook *driveBook = nullptr;
    QObject observer;
    int posted = 0;
};

} // namespace

TEST_F(QKDriveBookTest, CarsAndTheirEditsAreAnnounced)
{
    QKCar *car = newCar(10000);
    // Adding a car or journey may post several times, so only a minimum is asked for. Renaming a
    // car in the book must post exactly once.
    EXPECT_GE(posted, 1);
    EXPECT_EQ(driveBook->cars(), QList<QKCar *>({car}));
    posted = 0;
    car->setName(QStringLiteral("Škoda Superb"));
    EXPECT_EQ(posted, 1);
    posted = 0;
    addJourney(car, 10000, 10150, QDate(2024, 4, 2));
    EXPECT_GE(posted, 1);

    // A car outside the drive book says nothing.
    auto *loose = new QKCar(account);
    posted = 0;
    loose->setName(QStringLiteral("Loose"));
    EXPECT_EQ(posted, 0);

    // Copied before the removal, because the journeys are checked after their car has been
    // deleted.
    const QList<QKCarItem *> journeys = car->journeys();
    driveBook->removeCar(car);
    EXPECT_GE(posted, 1);
    EXPECT_TRUE(car->isDeleted());
    for (QKCarItem *journey : journeys)
        EXPECT_TRUE(journey->isDeleted());
}

TEST_F(QKDriveBookTest, MileagesOfTheLog)
{
    QKCar *car = newCar(10000);
    // Without journeys the current mileage is the initial one.
    EXPECT_EQ(car->currentMileage(), 10000);

    // The current mileage adds distances, so gaps in the log do not count.
    addJourney(car, 10100, 10150, QDate(2023, 1, 5));
    addJourney(car, 10150, 10230, QDate(2022, 6, 1));
    QKCarItem *latest = addJourney(car, 10000, 10040, QDate(2024, 3, 1));
    EXPECT_EQ(latest->miles(), 40);
    EXPECT_EQ(latest->year(), 2024);
    // 10000 + 50 + 80 + 40 = 10170, although the highest reading in the log is 10230. The journeys
    // are also added out of date order, which must not affect the sum.
    EXPECT_EQ(car->currentMileage(), 10000 + 50 + 80 + 40);

    car->removeJourney(latest);
    // Without the 40 of the removed journey, 10000 + 50 + 80 remain. Removing it from the car
    // deletes it as well.
    EXPECT_EQ(car->currentMileage(), 10130);
    EXPECT_TRUE(latest->isDeleted());
}

TEST_F(QKDriveBookTest, PrototypeCopiesACar)
{
    QKCar *car = newCar(52000);
    QKCarPrototype prototype(car);
    EXPECT_EQ(prototype.name(), car->name());
    EXPECT_EQ(prototype.licenseNumber(), QStringLiteral("1AB 2345"));
    EXPECT_EQ(prototype.initialMileage(), 52000);
    // The prototype holds its own values, so editing it leaves the car alone until something
    // copies them back.
    prototype.setName(QStringLiteral("Changed"));
    EXPECT_EQ(car->name(), QStringLiteral("Škoda Octavia"));
    QKCarPrototype empty;
    EXPECT_TRUE(empty.name().isEmpty());
    EXPECT_EQ(empty.initialMileage(), 0);
}

TEST_F(QKDriveBookTest, DictionaryRoundTripAndTheStore)
{
    QKCar *car = newCar(10000);
    QKCarItem *journey = addJourney(car, 10000, 10150, QDate(2024, 4, 2));
    journey->setFrom(QStringLiteral("Brno"));
    journey->setTo(QStringLiteral("Praha"));
    journey->setPurpose(QStringLiteral("Jednání"));
    // The route takes the first 12 characters, 4 + 3 + 5. Whatever follows it in the subtitle is
    // not fixed here.
    EXPECT_EQ(journey->subtitle().left(12), QStringLiteral("Brno – Praha"));
    const QVariantMap dictionary = car->dictionaryRepresentation();

    QKResult<QKCar *> copy = QKObject::objectWithDictionary<QKCar>(context.get(), dictionary);
    ASSERT_TRUE(copy.ok()) << copy.error().debugDescription().toStdString();
    ASSERT_EQ(copy.value()->journeys().size(), 1);
    EXPECT_EQ(copy.value()->journeys().first()->to(), QStringLiteral("Praha"));
    EXPECT_EQ(copy.value()->currentMileage(), 10150);
    // Comparing whole dictionaries also covers the exported fields that are not checked one by
    // one.
    EXPECT_EQ(copy.value()->dictionaryRepresentation(), dictionary);

    // The nested list and map are copies, so the changed journey is written back level by level
    // before the dictionary is used.
    QVariantMap badJourney = dictionary;
    QVariantList journeys = badJourney.value(QStringLiteral("journeys")).toList();
    QVariantMap first = journeys.first().toMap();
    first.insert(QStringLiteral("mileageAfter"), QStringLiteral("far"));
    journeys[0] = first;
    badJourney.insert(QStringLiteral("journeys"), journeys);
    QVariantMap missingName = dictionary;
    missingName.remove(QStringLiteral("name"));
    // Taken after the good import, so it includes the copied journey. A failed import must not add
    // to it, whether the fault lies in a journey or in the car itself.
    const int journeysBefore = context->countObjects(context->entityForClass(&QKCarItem::staticMetaObject));
    for (const QVariantMap &bad : {badJourney, missingName})
        EXPECT_FALSE(QKObject::objectWithDictionary<QKCar>(context.get(), bad).ok());
    EXPECT_EQ(context->countObjects(context->entityForClass(&QKCarItem::staticMetaObject)), journeysBefore);

    ASSERT_FALSE(context->save());
    QKResult<std::unique_ptr<QKManagedObjectContext>> other = QKAccountStore::openStore(context->storePath());
    ASSERT_TRUE(other.ok());
    QKDriveBook *loaded = QKAccount::accountInManagedObjectContext(other.value().get())->driveBook();
    // The copied car was saved in the same store but never added to the book, so only the original
    // is listed.
    ASSERT_EQ(loaded->cars().size(), 1);
    EXPECT_EQ(loaded->cars().first()->currentMileage(), 10150);
    EXPECT_EQ(loaded->cars().first()->journeys().first()->from(), QStringLiteral("Brno"));
}
