/*
 * Starts each year-based object in the current calendar year, through QKToday.
 */
#include "FimboCore/model/QKYearBasedObject.h"

#include "QKCore/QKToday.h"

QKYearBasedObject::QKYearBasedObject(QKManagedObjectContext *context)
    : QKObject(context)
    , m_year(QKToday::date().year())
{ }
