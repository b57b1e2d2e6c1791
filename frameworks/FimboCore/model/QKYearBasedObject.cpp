#include "FimboCore/model/QKYearBasedObject.h"

#include <QDate>

QKYearBasedObject::QKYearBasedObject(QKManagedObjectContext *context)
    : QKObject(context), m_year(QDate::currentDate().year())
{
}
