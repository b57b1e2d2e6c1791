/*
 * Keeps a list of editors it does not own and passes commits, discards and pending-edit queries on
 * to them in registration order.
 */
#include "QKCoreUI/bindings/QKController.h"

#include "QKCoreUI/bindings/QKEditor.h"

QKController::QKController(QObject *parent)
    : QObject(parent)
{ }

QKController::~QKController() = default;

void QKController::registerEditor(QKEditor *editor)
{
    // Null and repeated registrations are ignored, so a pass asks an editor once.
    if (editor && !m_editors.contains(editor))
        m_editors.append(editor);
}

void QKController::unregisterEditor(QKEditor *editor)
{
    m_editors.removeAll(editor);
}

bool QKController::commitEditing()
{
    bool allCommitted = true;
    // An editor may unregister while committing (its widget closing); walk a copy.
    const QList<QKEditor *> editors = m_editors;
    for (QKEditor *editor : editors) {
        // If A's commit unregisters B, B is skipped without being dereferenced and does not count
        // as a failure.
        if (m_editors.contains(editor) && !editor->commitEditing())
            allCommitted = false;
    }
    return allCommitted;
}

void QKController::discardEditing()
{
    const QList<QKEditor *> editors = m_editors;
    for (QKEditor *editor : editors) {
        if (m_editors.contains(editor))
            editor->discardEditing();
    }
}

bool QKController::isEditing() const
{
    for (const QKEditor *editor : m_editors) {
        if (editor->hasPendingEdit())
            return true;
    }
    return false;
}

void QKController::commitOrDiscardEditing()
{
    // One refusal sends the discard to every registered editor, including those that just
    // committed.
    if (!commitEditing())
        discardEditing();
}
