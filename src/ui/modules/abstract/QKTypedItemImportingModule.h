#pragma once

#include "ui/modules/abstract/QKItemImportingModule.h"

class QKObject;

// An item-importing module over entities of the class `Entity`: a read entity of another class
// changes nothing.
template <typename Entity> class QKTypedItemImportingModule : public QKItemImportingModule
{
public:
    void insertImportedEntity(QKObject *entity) final
    {
        if (auto *typed = qobject_cast<Entity *>(entity))
            insertImported(typed);
    }

protected:
    virtual void insertImported(Entity *entity) = 0;
};
