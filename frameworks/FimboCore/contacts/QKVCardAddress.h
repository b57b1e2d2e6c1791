#pragma once

#include <QString>

// One postal address of a vCard (ADR), by its components.
struct QKVCardAddress
{
    QString poBox;
    QString extended;
    QString street;
    QString locality;
    QString region;
    QString postalCode;
    QString country;
};
