#pragma once

#include "FimboCore/model/drivebook/QKCarLikeObject.h"

#include <QObject>
#include <QString>

class QKCar;

// A car's fields outside the account, edited in the car editor before they are copied into a
// new or an existing car.
class QKCarPrototype : public QObject, public QKCarLikeObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString licenseNumber READ licenseNumber WRITE setLicenseNumber NOTIFY licenseNumberChanged)
    Q_PROPERTY(qint32 initialMileage READ initialMileage WRITE setInitialMileage NOTIFY initialMileageChanged)

public:
    explicit QKCarPrototype(QObject *parent = nullptr);
    // Takes a snapshot: later changes to the car do not arrive here, nor do edits go back. A bare
    // nullptr as the sole argument fits both constructors and does not compile.
    explicit QKCarPrototype(const QKCar *car, QObject *parent = nullptr);

    QString name() const override { return m_name; }
    void setName(const QString &name) override;
    QString licenseNumber() const override { return m_licenseNumber; }
    void setLicenseNumber(const QString &licenseNumber) override;
    qint32 initialMileage() const override { return m_initialMileage; }
    void setInitialMileage(qint32 initialMileage) override;

signals:
    void nameChanged();
    void licenseNumberChanged();
    void initialMileageChanged();

private:
    QString m_name;
    QString m_licenseNumber;
    qint32 m_initialMileage = 0;
};
