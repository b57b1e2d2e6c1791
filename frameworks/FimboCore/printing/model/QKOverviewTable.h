#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an overview prints in its table: the headers, the rows as texts (amounts already
// formatted) and which columns are amounts, set flush right.
struct QKOverviewTable
{
    QStringList headers;
    QList<QStringList> rows;
    QList<bool> numeric;

    bool isEmpty() const { return headers.isEmpty(); }
};
