/*
 * Adds, removes, counts and lists the months of a bit mask.
 */
#include "QKCore/QKMonth.h"

#include <bit>

QKMonth QKMonth::fromMonths(const QList<int> &months)
{
    QKMonth set;
    for (int month : months)
        set.insert(month);
    return set;
}

int QKMonth::count() const
{
    return std::popcount(m_raw);
}

void QKMonth::insert(int month)
{
    if (isMonth(month))
        m_raw |= bit(month);
}

void QKMonth::remove(int month)
{
    // The check also guards the shift in bit(), which month 0 would make negative. Removing 3
    // clears bit 2: 0x000F becomes 0x000B.
    if (isMonth(month))
        m_raw &= std::uint16_t(~bit(month));
}

QList<int> QKMonth::months() const
{
    QList<int> list;
    for (int month = 1; month <= 12; ++month)
        if (contains(month))
            list.append(month);
    return list;
}
