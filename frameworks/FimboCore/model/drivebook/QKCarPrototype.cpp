/*
 * Holds a scratch copy of a car's three editable fields and signals real changes to them.
 */
#include "FimboCore/model/drivebook/QKCarPrototype.h"

#include "FimboCore/model/drivebook/QKCar.h"

QKCarPrototype::QKCarPrototype(QObject *parent)
    : QObject(parent)
{ }

QKCarPrototype::QKCarPrototype(const QKCar *car, QObject *parent)
    : QObject(parent)
{
    // Without a car the fields keep their defaults: empty texts and a mileage of 0.
    if (car) {
        m_name = car->name();
        m_licenseNumber = car->licenseNumber();
        m_initialMileage = car->initialMileage();
    }
}

void QKCarPrototype::setName(const QString &name)
{
    // Qt compares null and empty strings as equal, so setting "" on a fresh prototype emits
    // nothing.
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void QKCarPrototype::setLicenseNumber(const QString &licenseNumber)
{
    if (m_licenseNumber == licenseNumber)
        return;
    m_licenseNumber = licenseNumber;
    emit licenseNumberChanged();
}

void QKCarPrototype::setInitialMileage(qint32 initialMileage)
{
    if (m_initialMileage == initialMileage)
        return;
    m_initialMileage = initialMileage;
    emit initialMileageChanged();
}
