#pragma once

#include <QByteArray>

class QObject;

// The Edit menu's commands on the text widgets that have them (line edits, text views, spin
// boxes and editable combo boxes through their line edit): "undo:", "redo:", "cut:", "copy:",
// "paste:", "delete:" and "selectAll:". A widget takes a command only while it can carry it
// out (text to undo, a selection to copy, not read-only to paste); otherwise the command goes
// on along the responder chain, so Undo with nothing to undo in the field undoes the account's
// last change.
class QKStandardEditCommands
{
public:
    // Whether `responder` is a text widget and `action` one of the commands above.
    static bool handles(const QObject *responder, const QByteArray &action);
    static bool canPerform(const QObject *responder, const QByteArray &action);
    static void perform(QObject *responder, const QByteArray &action);
};
