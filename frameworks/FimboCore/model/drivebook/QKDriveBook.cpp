/*
 * Keeps the list of cars and posts one notification for changes to it. The post comes from
 * valueDidChange here, and from QKCar and QKCarItem when a name or mileage changes.
 */
#include "FimboCore/model/drivebook/QKDriveBook.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKSoftAssert.h"

// The extern declaration in the header gives this constant external linkage; without it a const at
// this scope would be private to this unit.
const QString QKDriveBookCarsDidChange = QStringLiteral("QKDriveBookCarsDidChange");

QKDriveBook::QKDriveBook(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKDriveBook::QKDriveBook(QKAccount *account)
    : QKDriveBook(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKDriveBook::describeEntity(QKEntityDescription &entity)
{
    entity.toMany("cars", &QKDriveBook::m_cars).setInverse("driveBook").setDeleteRule(QKDeleteRule::Cascade);
}

void QKDriveBook::addCar(QKCar *car)
{
    if (car && !m_cars.contains(car))
        insertIntoToMany("cars", car);
}

void QKDriveBook::removeCar(QKCar *car)
{
    // A car of another drive book is left untouched.
    if (!car || !m_cars.contains(car))
        return;
    removeFromToMany("cars", car);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(car));
}

void QKDriveBook::postCarsDidChange()
{
    // The drive book goes along as the object, so observers can tell which one changed.
    QKNotificationCenter::defaultCenter().post(QKDriveBookCarsDidChange, this);
}

void QKDriveBook::valueDidChange(const QByteArray &key)
{
    if (key == "cars")
        postCarsDidChange();
}
