#pragma once

class QKModuleClass;
class QKObject;

// What a module may ask of the window that shows it (the account document).
class QKModuleDelegate
{
public:
    virtual ~QKModuleDelegate() = default;
    // Shows the list module of `moduleClass` and selects `item` there (none: its first item).
    virtual void moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &moduleClass, QKObject *item) = 0;
};
