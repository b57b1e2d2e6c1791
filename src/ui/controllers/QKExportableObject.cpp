/*
 * Holds one row's tick and a guarded pointer to its entity, and signals only real changes of the
 * tick.
 */
#include "ui/controllers/QKExportableObject.h"

QKExportableObject::QKExportableObject(QKObject *representedObject, QObject *parent)
    : QObject(parent)
    , m_representedObject(representedObject)
{ }

void QKExportableObject::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}
