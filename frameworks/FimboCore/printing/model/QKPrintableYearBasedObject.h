#pragma once

#include "FimboCore/printing/model/QKPrintableObject.h"

// A printable document of a year-based list, as mass printing lists it (item ID / year, its
// title, field 0 as the row's title and field 7 in the PDF's file name).
class QKPrintableYearBasedObject : public QKPrintableObject
{
public:
    virtual int year() const = 0;
    virtual QString title() const = 0;
};
