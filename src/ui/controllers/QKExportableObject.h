#pragma once

#include "FimboCore/store/QKObject.h"

#include <QObject>
#include <QPointer>

// One row of the export sheet: an account entity and whether it is ticked for export.
class QKExportableObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit QKExportableObject(QKObject *representedObject = nullptr, QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Gone when the entity is deleted while the sheet is up.
    QKObject *representedObject() const { return m_representedObject; }

signals:
    void enabledChanged();

private:
    bool m_enabled = false;
    QPointer<QKObject> m_representedObject;
};
