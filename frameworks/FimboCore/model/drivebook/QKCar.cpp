/*
 * Registers the vehicle with the store, adds and removes its journeys, works out the odometer
 * total and supplies its printed heading. The names given in describeEntity are the same strings
 * that valueDidChange compares with, where a change becomes signals for derived values and a
 * notice from the owning drive book.
 */
#include "FimboCore/model/drivebook/QKCar.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCarItem.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKSoftAssert.h"

QKCar::QKCar(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
    , m_licenseNumber(QStringLiteral(""))
{ }

QKCar::QKCar(QKAccount *account)
    : QKCar(account->managedObjectContext())
{
    // The context constructor leaves this step out, so only a car made from an account gets it.
    awakeFromInsert();
}

void QKCar::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKCar::m_name);
    entity.attribute("licenseNumber", &QKCar::m_licenseNumber).setDefaultValue(QString());
    entity.attribute("initialMileage", &QKCar::m_initialMileage).setDefaultValue(0);
    entity.toMany("journeys", &QKCar::m_journeys).setInverse("car").setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("driveBook", &QKCar::m_driveBook).setInverse("cars");
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("licenseNumber")});
}

void QKCar::addJourney(QKCarItem *journey)
{
    if (journey && !m_journeys.contains(journey))
        insertIntoToMany("journeys", journey);
}

void QKCar::removeJourney(QKCarItem *journey)
{
    // A journey of another car is neither detached nor deleted.
    if (!journey || !m_journeys.contains(journey))
        return;
    removeFromToMany("journeys", journey);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(journey));
}

qint64 QKCar::currentMileage() const
{
    // 64-bit: the sum of 32-bit readings and distances never wraps.
    qint64 mileage = m_initialMileage;
    // Private journeys count too, and gaps between journeys do not: an initial 1000 with journeys
    // 1000 to 1200 and 1300 to 1350 gives 1000 + 200 + 50 = 1250.
    for (const QKCarItem *journey : m_journeys)
        mileage += journey->distance();
    return mileage;
}

void QKCar::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        emit titleChanged();
    } else if (key == "licenseNumber") {
        emit subtitleChanged();
    } else if (key == "initialMileage" || key == "journeys") {
        emit currentMileageChanged();
    }
    // A car outside a drive book has nobody to tell. Edited readings leave the journey list
    // unchanged, so QKCarItem::valueDidChange posts for those itself.
    if (m_driveBook && (key == "name" || key == "initialMileage" || key == "journeys"))
        m_driveBook->postCarsDidChange();
}

QVariant QKCar::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // The heading names the vehicle by its name and its licence number.
    QString title = QKPrintLocalized("Journey Log of %@", QKPrintableFieldValues::language(context), m_name);
    // Without a licence number the dash is left off as well.
    if (!m_licenseNumber.isEmpty())
        title += QStringLiteral(" \u2013 ") + m_licenseNumber;
    return QKPrintableFieldValues::ofOverview(account(), title, field);
}
