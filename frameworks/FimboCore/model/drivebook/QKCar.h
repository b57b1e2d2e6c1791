/*
 * Declares the stored vehicle, which can stand in for the car editor's object and for a printable
 * one at the same time. Setters pass the field, the new value and its registered name to
 * setAttribute, while title, subtitle and currentMileage are derived from the stored members on
 * each call. Journeys are changed through addJourney and removeJourney.
 */
#pragma once

#include "FimboCore/model/drivebook/QKCarLikeObject.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKAccount;
class QKCarItem;
class QKDriveBook;
class QKEntityDescription;

// The property types are only forward-declared here, and moc's generated code needs the full
// classes; this includes them there without making the headers include each other.
Q_MOC_INCLUDE("FimboCore/model/drivebook/QKCarItem.h")
Q_MOC_INCLUDE("FimboCore/model/drivebook/QKDriveBook.h")

// A vehicle of the drive book with its journey log.
class QKCar : public QKObject, public QKCarLikeObject, public QKPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString licenseNumber READ licenseNumber WRITE setLicenseNumber NOTIFY licenseNumberChanged)
    Q_PROPERTY(qint32 initialMileage READ initialMileage WRITE setInitialMileage NOTIFY initialMileageChanged)
    Q_PROPERTY(QList<QKCarItem *> journeys READ journeys NOTIFY journeysChanged)
    Q_PROPERTY(qint64 currentMileage READ currentMileage NOTIFY currentMileageChanged STORED false)
    Q_PROPERTY(QKDriveBook *driveBook READ driveBook NOTIFY driveBookChanged)

public:
    explicit QKCar(QKManagedObjectContext *context);
    // The account must not be null, since its context is read at once.
    explicit QKCar(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }
    QString subtitle() const override { return m_licenseNumber; }

    QString name() const override { return m_name; }
    // The key must stay equal to the name in describeEntity and to the one tested in
    // valueDidChange, or the title signal is lost.
    void setName(const QString &v) override { setAttribute(m_name, v, "name"); }
    QString licenseNumber() const override { return m_licenseNumber; }
    void setLicenseNumber(const QString &v) override { setAttribute(m_licenseNumber, v, "licenseNumber"); }
    // The odometer reading when the log starts.
    qint32 initialMileage() const override { return m_initialMileage; }
    void setInitialMileage(qint32 v) override { setAttribute(m_initialMileage, v, "initialMileage"); }

    // A reference to the live list: copy it before calling removeJourney in a loop, because
    // removal changes the list being walked.
    const QList<QKCarItem *> &journeys() const { return m_journeys; }
    void addJourney(QKCarItem *journey);
    // Removes and deletes the journey.
    void removeJourney(QKCarItem *journey);
    // The initial mileage plus every journey's distance.
    qint64 currentMileage() const;

    // There is no setter; the link is the inverse of the drive book's cars and follows addCar and
    // removeCar there.
    QKDriveBook *driveBook() const { return m_driveBook; }

    // Printed as its journey log (type 102), which lists the journeys itself.
    QString itemID() const override { return QKObject::itemID(); }
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override { return {}; }
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override { return {QKPrintTemplateType::JourneyLog}; }

signals:
    void nameChanged();
    void licenseNumberChanged();
    void initialMileageChanged();
    void journeysChanged();
    // Also emitted from QKCarItem when one of its odometer readings changes.
    void currentMileageChanged();
    void driveBookChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class QKCarItem;

    QString m_name;
    QString m_licenseNumber;
    qint32 m_initialMileage = 0;
    QList<QKCarItem *> m_journeys;
    // Null while the car belongs to no drive book.
    QKDriveBook *m_driveBook = nullptr;
};
