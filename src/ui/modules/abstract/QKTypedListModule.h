#pragma once

#include "ui/modules/abstract/QKListBasedModule.h"

#include <QList>

#include <type_traits>

class QKObject;

// A list module over entities of the class `Entity`: it answers the list's entity hooks once,
// casting there, so a module works with its own entity type only. `Base` is QKListBasedModule
// or a shared base of several modules built on it.
template <typename Entity, typename Base = QKListBasedModule> class QKTypedListModule : public Base
{
    static_assert(std::is_base_of_v<QKListBasedModule, Base>, "a typed list module is a list module");

public:
    using Base::Base;

    const QMetaObject *entityClass() const final { return &Entity::staticMetaObject; }
    QList<QKObject *> allItems() const final
    {
        const QList<Entity *> entities = allEntities();
        QList<QKObject *> items;
        items.reserve(entities.size());
        for (Entity *entity : entities)
            items.append(entity);
        return items;
    }
    // An entity of another class changes nothing.
    void prepareAndInsertEntity(QKObject *entity) final
    {
        if (auto *typed = qobject_cast<Entity *>(entity))
            prepareAndInsert(typed);
    }
    void prepareAndInsertDuplicatedEntity(QKObject *entity) final
    {
        if (auto *typed = qobject_cast<Entity *>(entity))
            prepareAndInsertDuplicated(typed);
    }
    void removeEntity(QKObject *entity) final
    {
        if (auto *typed = qobject_cast<Entity *>(entity))
            remove(typed);
    }

    // The selected entity, or null.
    Entity *selectedEntity() const { return qobject_cast<Entity *>(this->selectedItem()); }

protected:
    // Every entity of the module in the account.
    virtual QList<Entity *> allEntities() const = 0;
    // Complete a new entity, or a copy (its itemID set), and insert it into the account.
    virtual void prepareAndInsert(Entity *entity) = 0;
    virtual void prepareAndInsertDuplicated(Entity *entity) = 0;
    virtual void remove(Entity *entity) = 0;
};
