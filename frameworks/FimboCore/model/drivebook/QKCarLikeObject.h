#pragma once

#include <QString>
#include <QtGlobal>

// What the car editor edits: a stored car or a scratch copy of one.
class QKCarLikeObject
{
public:
    virtual ~QKCarLikeObject() = default;

    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual QString licenseNumber() const = 0;
    virtual void setLicenseNumber(const QString &licenseNumber) = 0;
    virtual qint32 initialMileage() const = 0;
    virtual void setInitialMileage(qint32 initialMileage) = 0;
};
