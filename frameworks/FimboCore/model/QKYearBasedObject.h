#pragma once

#include "FimboCore/store/QKObject.h"

// An entity of a year-based module: its `year` is stored (it may differ from the year of its
// dates), starts as the current calendar year and is left unchanged by copying.
// Entity classes call QKYearBasedObject::describeYear(entity) from their describeEntity.
class QKYearBasedObject : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY yearChanged)

public:
    explicit QKYearBasedObject(QKManagedObjectContext *context);

    int year() const { return m_year; }
    void setYear(int year) { setAttribute(m_year, year, "year"); }

    template <typename Entity> static void describeYear(Entity &entity)
    {
        // The four-digit years the lists and documents show.
        entity.attribute("year", &QKYearBasedObject::m_year).setRange(1000, 9999);
    }

signals:
    void yearChanged();

private:
    qint32 m_year;
};
