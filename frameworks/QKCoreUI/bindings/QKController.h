#pragma once

#include <QList>
#include <QObject>

class QKEditor;

// The base of object and array controllers: it knows the editors bound through it, so that
// pending edits can be committed (or dropped) before the content or selection changes.
class QKController : public QObject
{
    Q_OBJECT

public:
    explicit QKController(QObject *parent = nullptr);
    ~QKController() override;

    // An editor stays registered until it unregisters (a binding does when it goes).
    void registerEditor(QKEditor *editor);
    void unregisterEditor(QKEditor *editor);
    QList<QKEditor *> editors() const { return m_editors; }

    // Asks every editor to commit; true when all succeeded. Every editor is asked even after
    // one fails, so that each invalid field says so.
    bool commitEditing();
    void discardEditing();
    // Whether an editor holds an edit the model has not seen.
    bool isEditing() const;

protected:
    // Commits before a change the program makes; an edit that cannot be committed is dropped
    // so that it never lands on the object that comes next.
    void commitOrDiscardEditing();

private:
    QList<QKEditor *> m_editors;
};
