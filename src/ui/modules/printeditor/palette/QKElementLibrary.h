#pragma once

#include "FimboCore/printing/model/QKPrintElementClass.h"

#include <QList>

// The element kinds the palette offers: the eleven classes, sorted by display name (ordinal
// comparison of the NFC forms; equal names keep the registry's order).
class QKElementLibrary
{
public:
    QKElementLibrary();
    const QList<const QKPrintElementClass *> &availableElementClasses() const { return m_classes; }

private:
    QList<const QKPrintElementClass *> m_classes;
};
