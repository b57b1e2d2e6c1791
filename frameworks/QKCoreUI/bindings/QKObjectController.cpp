/*
 * Keeps one object for bound fields and announces each change of it, whether a caller sets it or
 * the object is destroyed; in both cases pending edits are dealt with before m_content changes.
 */
#include "QKCoreUI/bindings/QKObjectController.h"

QKObjectController::QKObjectController(QObject *parent)
    : QKController(parent)
{ }

QKObjectController::~QKObjectController() = default;

void QKObjectController::setContent(QObject *content)
{
    if (content == m_content)
        return;
    commitOrDiscardEditing();
    // Otherwise the old content's later destruction would clear the new one.
    disconnect(m_destroyedConnection);
    m_content = content;
    if (content)
        m_destroyedConnection = connect(content, &QObject::destroyed, this, &QKObjectController::contentDestroyed);
    emit contentChanged();
}

QList<QObject *> QKObjectController::selectedObjects() const
{
    if (!m_content)
        return {};
    return {m_content.data()};
}

void QKObjectController::contentDestroyed()
{
    // The edit belonged to the object that is going; it has nowhere to go.
    discardEditing();
    m_content = nullptr;
    emit contentChanged();
}
