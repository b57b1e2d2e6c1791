#pragma once

#include <QtGlobal>

// How a text element lays its lines out horizontally; stored in templates.
enum class QKPrintTextAlignment : qint16 {
    Left = 0,
    Center = 1,
    Right = 2,
    Justified = 3,
};
