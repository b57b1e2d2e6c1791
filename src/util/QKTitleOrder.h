#pragma once

#include <QString>

// The default order of list items: titles compared ignoring case, digit runs by their value,
// so "9" goes before "10" and "a2" before "A10".
class QKTitleOrder
{
public:
    static int compare(const QString &a, const QString &b);
    // A text whose plain order is that of compare. A long list is sorted on keys made once per
    // item rather than walking both titles digit run by digit run in every step of the sort.
    static QString sortKey(const QString &title);
};
