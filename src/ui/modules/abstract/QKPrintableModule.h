#pragma once

class QObject;

// A module that can print its current object (the toolbar's Print item and the Print command).
class QKPrintableModule
{
public:
    virtual ~QKPrintableModule() = default;
    virtual void print(QObject *sender) = 0;
};
