#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

#include <vector>

class QKManagedObjectContext;
class QKObject;

// The undo history of one context: every change made in it is recorded, and what one user
// action changed is one step that undo puts back and redo makes again. A save does not end the
// history: a step undone after a save is saved as a change of its own.
//
// A step is what changed in one turn of the event loop (an edit, a removal with everything it
// cascades to). Work that spans turns (a drag in the template editor, a font chosen in a
// panel) brackets its changes with beginUndoGrouping() and endUndoGrouping() to make them one
// step; groups nest, and the step ends with the outermost. A change guard that rolls back takes
// its changes out of the history as well.
//
// Made by QKManagedObjectContext::undoManager(); a context nobody asked for one records nothing.
class QKUndoManager : public QObject
{
    Q_OBJECT

public:
    ~QKUndoManager() override;

    QKManagedObjectContext *context() const { return m_context; }

    bool canUndo() const;
    bool canRedo() const;
    // Puts back the last step (ending the one being recorded first). Refused while a group or a
    // change guard is open.
    void undo();
    void redo();
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }

    // Forgets every step.
    void removeAllActions();
    // How many steps are kept (the oldest go first); 0 keeps all.
    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

signals:
    // canUndo or canRedo may have changed.
    void stateChanged();

private:
    friend class QKManagedObjectContext;

    // One primitive change, enough to put it back (and, replayed, to record its opposite).
    struct Record
    {
        enum Kind : quint8 { Attribute, ToOne, ToManyInsert, ToManyRemove, Enter, Leave };
        Record(Kind kind, QKObject *object)
            : kind(kind)
            , object(object)
        { }
        Kind kind;
        QKObject *object = nullptr;
        int slot = -1;
        int index = -1;
        QKObject *other = nullptr;
        QVariant oldValue;
    };
    using Step = std::vector<Record>;
    enum class State : quint8 { Recording, Undoing, Redoing };

    explicit QKUndoManager(QKManagedObjectContext *context);

    // Called by the context for every change while it records.
    void record(Record &&record);
    bool isRecordingFresh(const QKObject *object) const;
    void noteFresh(QKObject *object);
    // Ends the step being recorded, unless a group or a change guard keeps it open.
    void closeStep();
    void scheduleClose();
    // Drops the records of the open step from `mark` on (a change guard rolled back).
    size_t openStepSize() const { return m_open.size(); }
    void truncateOpenStep(size_t mark);
    bool references(const QKObject *object) const { return m_references.contains(const_cast<QKObject *>(object)); }
    void retain(const Record &record);
    void release(const Step &step);
    void trimLevels();
    void replay(Step step, State state);

    QKManagedObjectContext *m_context;
    std::vector<Step> m_undoStack;
    std::vector<Step> m_redoStack;
    Step m_open;
    Step m_collecting;
    // Objects made in the open step: their own values need no records, since undoing the step
    // takes them out whole and redoing it brings them back as they were.
    QHash<QKObject *, bool> m_fresh;
    // How many records name each object: the context keeps an object that left it alive while
    // the history can bring it back.
    QHash<QKObject *, int> m_references;
    State m_state = State::Recording;
    int m_groupingLevel = 0;
    int m_levels = 0;
    bool m_closeScheduled = false;
};
