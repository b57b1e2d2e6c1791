#pragma once

#include <cstddef>

class QKManagedObjectContext;

// Makes a multi-step edit all or nothing: unless commit() is called, leaving the scope puts
// back every change made in the context since the guard was created (values, relationships,
// inserted and deleted objects). Changes made before it stay. Guards nest.
//
//     QKChangeGuard guard(context);
//     if (QKError error = importEverything())
//         return error;            // the partial import is undone here
//     guard.commit();
class QKChangeGuard
{
public:
    explicit QKChangeGuard(QKManagedObjectContext *context);
    ~QKChangeGuard();
    QKChangeGuard(const QKChangeGuard &) = delete;
    QKChangeGuard &operator=(const QKChangeGuard &) = delete;

    // Keeps the changes (they stay unsaved until the context saves).
    void commit();
    // Undoes the changes now.
    void rollback();

private:
    QKManagedObjectContext *m_context;
    std::size_t m_mark;
    bool m_open = true;
};
