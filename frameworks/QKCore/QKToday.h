#pragma once

#include <QDate>

// Today's local date, read from the clock at most once a second. Reading it through QDate
// consults the zone file each time; lists and stores ask for it once per object.
class QKToday
{
public:
    static QDate date();
};
