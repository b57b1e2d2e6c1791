/*
 * Maps action names such as "copy:" onto the editing calls of Qt's text widgets. handles() tells
 * whether a widget is of a kind that knows the action, canPerform() whether it would have an
 * effect now, and perform() runs it after asking canPerform() again. Combo boxes and spin boxes
 * are reduced to their inner line edit first, so the rest deals with line edits and the two
 * multi-line editors. No state is kept between calls; each answer comes from the widget and the
 * clipboard at that moment.
 */
#include "QKCoreUI/QKStandardEditCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

enum class Command { None, Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// The match is exact, colon included: "copy:" gives Copy, while "copy" gives None, which the
// callers treat as not theirs.
Command commandOf(const QByteArray &action)
{
    static const QList<std::pair<QByteArray, Command>> commands {{"undo:", Command::Undo}, {"redo:", Command::Redo},
        {"cut:", Command::Cut}, {"copy:", Command::Copy}, {"paste:", Command::Paste}, {"delete:", Command::Delete},
        {"selectAll:", Command::SelectAll}};
    for (const auto &[name, command] : commands) {
        if (name == action)
            return command;
    }
    return Command::None;
}

// The line edit that does a widget's editing: its own, a spin box's or an editable combo box's.
QLineEdit *lineEditOf(const QObject *responder)
{
    // The const_cast lets the const queries and perform() share this lookup. A null responder
    // fails every cast and gives null.
    if (auto *edit = qobject_cast<QLineEdit *>(const_cast<QObject *>(responder)))
        return edit;
    // A combo box that is not editable has no text to edit, so it counts as no editor at all.
    if (auto *combo = qobject_cast<const QComboBox *>(responder))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // The spin box's own lineEdit() accessor is protected, so the edit is found among its
    // children.
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(responder))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The clipboard may have no mime data, hence the null test.
    return data && data->hasText();
}

// QTextEdit and QPlainTextEdit share these calls but no base class that declares them, so a
// template serves both. Whether the widget is enabled is left to canPerform().
template <typename Edit> bool canPerformInTextView(const Edit *edit, Command command)
{
    const bool selection = edit->textCursor().hasSelection();
    switch (command) {
    case Command::Undo:
        return !edit->isReadOnly() && edit->document()->isUndoAvailable();
    case Command::Redo:
        return !edit->isReadOnly() && edit->document()->isRedoAvailable();
    case Command::Cut:
    case Command::Delete:
        return !edit->isReadOnly() && selection;
    case Command::Copy:
        return selection;
    case Command::Paste:
        return !edit->isReadOnly() && clipboardHasText();
    case Command::SelectAll:
        return !edit->document()->isEmpty();
    case Command::None:
        break;
    }
    return false;
}

void deleteSelection(QLineEdit *edit)
{
    // Without a selection, del() would remove the character after the cursor; canPerform() has
    // already made sure there is a selection. This overload wins over the template below for line
    // edits.
    edit->del();
}

template <typename Edit> void deleteSelection(Edit *edit)
{
    // textCursor() returns a copy, but the copy edits the same document, so the text does change.
    edit->textCursor().removeSelectedText();
}

// The line and the text views answer the same calls but for removing the selection.
template <typename Edit> void performIn(Edit *edit, Command command)
{
    switch (command) {
    case Command::Undo:
        edit->undo();
        break;
    case Command::Redo:
        edit->redo();
        break;
    case Command::Cut:
        edit->cut();
        break;
    case Command::Copy:
        edit->copy();
        break;
    case Command::Paste:
        edit->paste();
        break;
    case Command::Delete:
        deleteSelection(edit);
        break;
    case Command::SelectAll:
        edit->selectAll();
        break;
    case Command::None:
        break;
    }
}

} // namespace

// Looks at the kind of widget, not its state: a read-only line edit handles "paste:" although
// canPerform() refuses it.
bool QKStandardEditCommands::handles(const QObject *responder, const QByteArray &action)
{
    if (commandOf(action) == Command::None || !responder)
        return false;
    return lineEditOf(responder) || qobject_cast<const QTextEdit *>(responder)
        || qobject_cast<const QPlainTextEdit *>(responder);
}

bool QKStandardEditCommands::canPerform(const QObject *responder, const QByteArray &action)
{
    const Command command = commandOf(action);
    if (command == Command::None)
        return false;
    if (const QLineEdit *edit = lineEditOf(responder)) {
        // For a combo or spin box this tests the inner edit, which Qt disables along with its
        // parent.
        if (!edit->isEnabled())
            return false;
        switch (command) {
        case Command::Undo:
            return !edit->isReadOnly() && edit->isUndoAvailable();
        case Command::Redo:
            return !edit->isReadOnly() && edit->isRedoAvailable();
        case Command::Cut:
        case Command::Delete:
            // Outside the Normal echo mode, as in a password field, cut, copy and delete are all
            // refused, so hidden text does not reach the clipboard through them. Paste stays
            // possible.
            return !edit->isReadOnly() && edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
        case Command::Copy:
            return edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
        case Command::Paste:
            return !edit->isReadOnly() && clipboardHasText();
        case Command::SelectAll:
            return !edit->text().isEmpty();
        case Command::None:
            break;
        }
        return false;
    }
    if (auto *text = qobject_cast<const QTextEdit *>(responder))
        return text->isEnabled() && canPerformInTextView(text, command);
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(responder))
        return plain->isEnabled() && canPerformInTextView(plain, command);
    return false;
}

void QKStandardEditCommands::perform(QObject *responder, const QByteArray &action)
{
    // The state may have changed since the caller last asked, so it is checked again; a command
    // that no longer applies is dropped silently. deleteSelection() relies on this check.
    if (!canPerform(responder, action))
        return;
    const Command command = commandOf(action);
    if (QLineEdit *edit = lineEditOf(responder)) {
        performIn(edit, command);
        return;
    }
    if (auto *text = qobject_cast<QTextEdit *>(responder))
        performIn(text, command);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(responder))
        performIn(plain, command);
}
