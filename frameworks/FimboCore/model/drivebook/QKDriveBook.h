#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKAccount;
class QKCar;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/drivebook/QKCar.h")

// Posted by the drive book (the object) when a car is added or removed, and when a car of it
// is renamed or its mileage changes.
extern const QString QKDriveBookCarsDidChange;

// The account's vehicles, each with its journeys.
class QKDriveBook : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKCar *> cars READ cars NOTIFY carsChanged)

public:
    explicit QKDriveBook(QKManagedObjectContext *context);
    explicit QKDriveBook(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    const QList<QKCar *> &cars() const { return m_cars; }
    void addCar(QKCar *car);
    // Removes and deletes the car with its journeys.
    void removeCar(QKCar *car);

signals:
    void carsChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class QKCar;
    friend class QKCarItem;
    void postCarsDidChange();

    QList<QKCar *> m_cars;
};
