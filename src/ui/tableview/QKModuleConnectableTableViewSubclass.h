#pragma once

class QKModule;

// A table or outline of a module's view that knows its module, so that its columns reach the
// module's account.
class QKModuleConnectableTableViewSubclass
{
public:
    virtual ~QKModuleConnectableTableViewSubclass() = default;
    virtual QKModule *module() const = 0;
};
