/*
 * Implements a journey: its registration with the store, its display texts and the spread of its
 * changes. Setting the date also carries the year over to the base class. A changed odometer
 * reading goes further than the journey itself, because the car's total is summed from the
 * distances: the signal is raised on the car, and its drive book, if there is one, posts its
 * notification.
 */
#include "FimboCore/model/drivebook/QKCarItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKToday.h"

#include <QLocale>

QKCarItem::QKCarItem(QKManagedObjectContext *context)
    : QKYearBasedObject(context)
    , m_itemID(QStringLiteral(""))
    , m_date(QKToday::date())
{ }

QKCarItem::QKCarItem(QKAccount *account)
    : QKCarItem(account->managedObjectContext())
{
    // Needs the context set up by the delegated constructor, so it comes last.
    awakeFromInsert();
}

void QKCarItem::describeEntity(QKEntityDescription &entity)
{
    // The year belongs to the base class, which registers it for this entity.
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &QKCarItem::m_itemID).setDefaultValue(QString());
    entity.attribute("date", &QKCarItem::m_date);
    entity.attribute("mileageBefore", &QKCarItem::m_mileageBefore).setDefaultValue(0);
    entity.attribute("mileageAfter", &QKCarItem::m_mileageAfter).setDefaultValue(0);
    entity.attribute("from", &QKCarItem::m_from).setOptional();
    entity.attribute("to", &QKCarItem::m_to).setOptional();
    entity.attribute("purpose", &QKCarItem::m_purpose).setOptional();
    entity.attribute("driver", &QKCarItem::m_driver).setOptional();
    entity.attribute("isPrivate", &QKCarItem::m_isPrivate).setDefaultValue(false);
    // Pairs with the car's "journeys", which names "car" as its inverse; rename both sides
    // together.
    entity.toOne("car", &QKCarItem::m_car).setInverse("journeys");
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("from"), QStringLiteral("to"),
        QStringLiteral("purpose"), QStringLiteral("driver")});
}

QString QKCarItem::title() const
{
    return QKDateFormat::shortText(m_date);
}

QString QKCarItem::subtitle() const
{
    // From Brno to Praha over 205 gives "Brno – Praha, 205 km"; with only the destination it is
    // "Praha, 205 km", and with neither place just "205 km".
    QString route = m_from;
    if (!m_to.isEmpty())
        route += (route.isEmpty() ? QString() : QStringLiteral(" – ")) + m_to;
    const QString distance = QLocale().toString(miles()) + QStringLiteral(" km");
    return route.isEmpty() ? distance : route + QStringLiteral(", ") + distance;
}

void QKCarItem::setDate(const QDate &date)
{
    setAttribute(m_date, date, "date");
    // An invalid date is still stored, but the journey keeps its former year.
    if (date.isValid())
        setYear(date.year());
}

void QKCarItem::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit itemIDChanged();
    } else if (key == "date") {
        emit titleChanged();
    } else if (key == "mileageBefore" || key == "mileageAfter") {
        emit milesChanged();
        emit subtitleChanged();
        // A journey not attached to a car updates only its own texts.
        if (m_car) {
            emit m_car->currentMileageChanged();
            if (m_car->driveBook())
                m_car->driveBook()->postCarsDidChange();
        }
    } else if (key == "from" || key == "to") {
        emit subtitleChanged();
    }
}
