/*
 * Declares one logged journey with two stored odometer readings and the values derived from them.
 * The setters hand the new value and its registered name to setAttribute, and valueDidChange uses
 * that name to decide which derived signals follow. Two forms of the distance exist: miles() feeds
 * the property and the subtitle, distance() feeds the car's total.
 */
#pragma once

#include "FimboCore/model/QKYearBasedObject.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKCar;
class QKEntityDescription;

// Lets moc's generated code see the full QKCar for the car property, while this header keeps a
// forward declaration and avoids an include cycle.
Q_MOC_INCLUDE("FimboCore/model/drivebook/QKCar.h")

// One journey of a car. Its distance is the difference of the two odometer readings; setting
// the date sets the year.
class QKCarItem : public QKYearBasedObject
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(qint32 mileageBefore READ mileageBefore WRITE setMileageBefore NOTIFY mileageBeforeChanged)
    Q_PROPERTY(qint32 mileageAfter READ mileageAfter WRITE setMileageAfter NOTIFY mileageAfterChanged)
    Q_PROPERTY(qint32 miles READ miles NOTIFY milesChanged STORED false)
    Q_PROPERTY(QString from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY toChanged)
    Q_PROPERTY(QString purpose READ purpose WRITE setPurpose NOTIFY purposeChanged)
    Q_PROPERTY(QString driver READ driver WRITE setDriver NOTIFY driverChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate WRITE setIsPrivate NOTIFY isPrivateChanged)
    Q_PROPERTY(QKCar *car READ car NOTIFY carChanged)

public:
    explicit QKCarItem(QKManagedObjectContext *context);
    explicit QKCarItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    // The date of the journey; the route and distance below it.
    QString title() const override;
    // Uses miles(), so it changes with either reading as well as with either place.
    QString subtitle() const override;

    QDate date() const { return m_date; }
    // Use this rather than setAttribute on the date alone, or the year falls out of step with it.
    void setDate(const QDate &date);
    qint32 mileageBefore() const { return m_mileageBefore; }
    // Each reading is announced by itself. Going from 0 and 0 to 1000 and 1200, the distance is
    // -1000 after this call and 200 once the second reading is set.
    void setMileageBefore(qint32 v) { setAttribute(m_mileageBefore, v, "mileageBefore"); }
    qint32 mileageAfter() const { return m_mileageAfter; }
    void setMileageAfter(qint32 v) { setAttribute(m_mileageAfter, v, "mileageAfter"); }
    // The distance as the 32-bit field of the log; distance() is exact for any two readings.
    qint32 miles() const { return qint32(quint32(m_mileageAfter) - quint32(m_mileageBefore)); }
    // Both readings are widened before the subtraction. From -1 to 2147483647 this gives
    // 2147483648, while miles() wraps to -2147483648.
    qint64 distance() const { return qint64(m_mileageAfter) - qint64(m_mileageBefore); }
    QString from() const { return m_from; }
    void setFrom(const QString &v) { setAttribute(m_from, v, "from"); }
    QString to() const { return m_to; }
    void setTo(const QString &v) { setAttribute(m_to, v, "to"); }
    QString purpose() const { return m_purpose; }
    void setPurpose(const QString &v) { setAttribute(m_purpose, v, "purpose"); }
    QString driver() const { return m_driver; }
    void setDriver(const QString &v) { setAttribute(m_driver, v, "driver"); }
    // Only a mark on the journey; the car's total includes private distances.
    bool isPrivate() const { return m_isPrivate; }
    void setIsPrivate(bool v) { setAttribute(m_isPrivate, v, "isPrivate"); }

    QKCar *car() const { return m_car; }

signals:
    void dateChanged();
    void mileageBeforeChanged();
    void mileageAfterChanged();
    void milesChanged();
    void fromChanged();
    void toChanged();
    void purposeChanged();
    void driverChanged();
    void isPrivateChanged();
    void carChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_itemID;
    QDate m_date;
    qint32 m_mileageBefore = 0;
    qint32 m_mileageAfter = 0;
    QString m_from;
    QString m_to;
    QString m_purpose;
    QString m_driver;
    bool m_isPrivate = false;
    // Null until the journey is added to a car, so check it before use.
    QKCar *m_car = nullptr;
};
