/*
 * Collects change records into an open step, moves finished steps onto the undo stack, and replays
 * them backwards through the context. record() fills the open step and queues closeStep(), which
 * runs once control is back in the event loop and is held off by groups and change guards. During
 * a replay record() fills a separate list instead, which becomes the step for the opposite stack.
 * Each record counts as a reference to the objects it names, and the context is told when an
 * object's last one goes.
 */
#include "FimboCore/store/QKUndoManager.h"

#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKLog.h"

#include <algorithm>
#include <utility>

QKUndoManager::QKUndoManager(QKManagedObjectContext *context)
    : m_context(context)
{ }

QKUndoManager::~QKUndoManager()
{
    // Made and destroyed by its context, which has let go of everything it kept for it by now.
    m_context = nullptr;
    removeAllActions();
}

bool QKUndoManager::canUndo() const
{
    // The open step counts too, since undo() closes it first.
    return !m_undoStack.empty() || !m_open.empty();
}

bool QKUndoManager::canRedo() const
{
    // An open step rules redo out, since closing it empties the redo stack.
    return m_open.empty() && !m_redoStack.empty();
}

void QKUndoManager::record(Record &&record)
{
    retain(record);
    if (m_state != State::Recording) {
        m_collecting.push_back(std::move(record));
        return;
    }
    const bool first = m_open.empty();
    m_open.push_back(std::move(record));
    scheduleClose();
    if (first)
        emit stateChanged();
}

bool QKUndoManager::isRecordingFresh(const QKObject *object) const
{
    return m_state == State::Recording && m_fresh.contains(const_cast<QKObject *>(object));
}

void QKUndoManager::noteFresh(QKObject *object)
{
    if (m_state == State::Recording)
        m_fresh.insert(object, true);
}

void QKUndoManager::scheduleClose()
{
    if (m_closeScheduled)
        return;
    m_closeScheduled = true;
    // Queued, so that later changes of this turn still join the step; the flag keeps it to one
    // pending call however many records come.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_closeScheduled = false;
            closeStep();
        },
        Qt::QueuedConnection);
}

void QKUndoManager::closeStep()
{
    // The queued call does not repeat itself when it is held off here; for a group, the outermost
    // endUndoGrouping() tries again.
    if (m_groupingLevel > 0 || (m_context && m_context->hasOpenChangeGroups()))
        return;
    m_fresh.clear();
    if (m_open.empty())
        return;
    m_undoStack.push_back(std::move(m_open));
    m_open.clear();
    // A new change ends the way forward (a change a guard took back before this point does not).
    std::vector<Step> redo;
    redo.swap(m_redoStack);
    for (const Step &step : redo)
        release(step);
    trimLevels();
    emit stateChanged();
}

void QKUndoManager::truncateOpenStep(size_t mark)
{
    if (mark >= m_open.size())
        return;
    // With a mark of 3 and 5 open records, those at indexes 3 and 4 are dropped and the first
    // three stay.
    Step dropped(std::make_move_iterator(m_open.begin() + qsizetype(mark)), std::make_move_iterator(m_open.end()));
    m_open.erase(m_open.begin() + qsizetype(mark), m_open.end());
    release(dropped);
    emit stateChanged();
}

void QKUndoManager::retain(const Record &record)
{
    ++m_references[record.object];
    if (record.other)
        ++m_references[record.other];
}

void QKUndoManager::release(const Step &step)
{
    auto drop = [this](QKObject *object) {
        auto it = m_references.find(object);
        if (it == m_references.end())
            return;
        if (--it.value() > 0)
            return;
        // Erased before the context is told, so that references() already answers no for this
        // object.
        m_references.erase(it);
        if (m_context)
            m_context->undoReleased(object);
    };
    for (const Record &record : step) {
        drop(record.object);
        if (record.other)
            drop(record.other);
    }
}

void QKUndoManager::trimLevels()
{
    if (m_levels <= 0 || m_undoStack.size() <= size_t(m_levels))
        return;
    // With 5 steps and 3 levels the excess is 2, and the two steps at the front, the oldest, go.
    const size_t excess = m_undoStack.size() - size_t(m_levels);
    std::vector<Step> oldest(
        std::make_move_iterator(m_undoStack.begin()), std::make_move_iterator(m_undoStack.begin() + qsizetype(excess)));
    m_undoStack.erase(m_undoStack.begin(), m_undoStack.begin() + qsizetype(excess));
    for (const Step &step : oldest)
        release(step);
}

void QKUndoManager::setLevelsOfUndo(int levels)
{
    m_levels = std::max(0, levels);
    trimLevels();
}

void QKUndoManager::beginUndoGrouping()
{
    ++m_groupingLevel;
}

void QKUndoManager::endUndoGrouping()
{
    if (m_groupingLevel == 0) {
        QK_LOG(QStringLiteral("endUndoGrouping without beginUndoGrouping"));
        return;
    }
    if (--m_groupingLevel == 0)
        closeStep();
}

void QKUndoManager::replay(Step step, State state)
{
    m_state = state;
    m_collecting.clear();
    // Last change first: records A, B, C are undone as C, B, A. Their opposites are collected in
    // that order, so redo, which also runs backwards, makes A, B, C again.
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        m_context->applyInverse(*it);
    m_state = State::Recording;
    Step opposite = std::move(m_collecting);
    m_collecting.clear();
    if (!opposite.empty())
        (state == State::Undoing ? m_redoStack : m_undoStack).push_back(std::move(opposite));
    // Released after the opposite step took its own references, so nothing it names goes.
    release(step);
    emit stateChanged();
}

void QKUndoManager::undo()
{
    if (!m_context || m_state != State::Recording || m_groupingLevel > 0 || m_context->hasOpenChangeGroups())
        return;
    // A change still in the open step becomes the newest step, and so the one undone here.
    closeStep();
    if (m_undoStack.empty())
        return;
    Step step = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    replay(std::move(step), State::Undoing);
}

void QKUndoManager::redo()
{
    if (!m_context || m_state != State::Recording || m_groupingLevel > 0 || m_context->hasOpenChangeGroups())
        return;
    // Closing a step that holds changes empties the redo stack, so a change made since the last
    // undo leaves nothing to redo.
    closeStep();
    if (!m_open.empty() || m_redoStack.empty())
        return;
    Step step = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    replay(std::move(step), State::Redoing);
    // A limit lowered after an undo trims the undo stack alone, so the step put back by the replay
    // can exceed it.
    trimLevels();
}

void QKUndoManager::removeAllActions()
{
    // Everything is moved into a local first, so the stacks are already empty when release() calls
    // into the context.
    std::vector<Step> steps;
    steps.swap(m_undoStack);
    for (Step &step : m_redoStack)
        steps.push_back(std::move(step));
    m_redoStack.clear();
    steps.push_back(std::move(m_open));
    m_open.clear();
    steps.push_back(std::move(m_collecting));
    m_collecting.clear();
    m_fresh.clear();
    for (const Step &step : steps)
        release(step);
    m_references.clear();
    emit stateChanged();
}
