#pragma once

#include <QString>

class QKAccount;

// What an element's settings panel needs of it. Every QKPrintElement adopts it.
class QKPrintableElement
{
public:
    virtual ~QKPrintableElement() = default;

    // The name of the panel's view description ("QKTextElementSettings").
    virtual QString settingsNibName() const = 0;
    virtual QKAccount *account() const = 0;
};
