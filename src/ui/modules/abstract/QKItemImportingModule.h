#pragma once

class QKObject;

// A list module that takes single-item files: its import command is offered, and what it reads
// joins the account here. Modules that cannot import items (investments, the journey log) do
// not adopt it, so their import command is never reachable.
class QKItemImportingModule
{
public:
    virtual ~QKItemImportingModule() = default;
    // Inserts an entity read from a file (already checked and made in the account's context).
    virtual void insertImportedEntity(QKObject *entity) = 0;
};
