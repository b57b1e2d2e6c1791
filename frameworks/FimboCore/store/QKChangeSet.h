#pragma once

#include <QList>
#include <QMetaType>
#include <QVariantMap>

class QKObject;

// What one turn of changes (or one save) did to a context's objects, each list ordered by
// object ID. The signals carry it typed; the named notification carries userInfo() for
// observers that only know the notification's keys.
struct QKChangeSet
{
    QList<QKObject *> inserted;
    QList<QKObject *> updated;
    QList<QKObject *> deleted;

    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
    QVariantMap userInfo() const;
};

Q_DECLARE_METATYPE(QKChangeSet)
