// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUndoStack>

class TipList;

// The user's changes to the tip list, each one undoable and redoable: add, delete,
// clear, edit in place and every reorder. Undo puts back the exact texts at their
// exact places; the selection changes only where the change itself changes it, and
// where an undo or a redo selects the tip it concerns.
class TipEdits {
public:
    explicit TipEdits(TipList& tips);

    QUndoStack& stack() { return m_stack; }

    // Undoes the last change, or does again the last one undone, and selects the tip it
    // concerns: the last of tips put in, the first of tips put back, a tip moved or
    // corrected, the tip before tips taken out of where they were put in, the list's
    // first tip when the viewer's tips went round. Its row, or -1 where there was nothing
    // to do or nothing to select (tips removed again leave none selected).
    int undo();
    int redo();

    // Tips brought in from elsewhere as the file will hold them, their line breaks kept.
    static QStringList stored(const QStringList& texts);

    // Appends a typed tip, stored as the file will hold it.
    void add(const QString& typed);
    // Puts tips brought in from elsewhere, stored as the file will hold them (see
    // stored()), before the tip in that row, in one change.
    void insertStored(int row, const QStringList& stored);
    // Replaces a tip with the user's correction of it. Nothing happens when it is
    // unchanged; where it changed, only the changed part is stored anew, so line
    // breaks and long texts the user did not touch stay as they were.
    void correct(int row, const QString& corrected);
    // Removes the selected tip; afterwards none is selected. Without one, nothing.
    void removeSelected();
    void clear();
    // Moves the selected tip to that row, keeping it selected.
    void moveSelectedTo(int row);
    // Moves the tip in row from so that it ends up in row to.
    void move(int from, int to);
    // Takes the tips the viewer shows, the first of the list, to its end in one change,
    // the order otherwise kept, so that the viewer shows the next ones; taken now and
    // then, it shows every tip in turn. Selects the list's new first tip. Nothing where
    // the viewer shows every tip already.
    void moveViewersTipsToEnd();

private:
    // The row of the tip the change at that place of the stack concerns, done or undone.
    int selectConcerned(int index, bool done);

    TipList& m_tips;
    QUndoStack m_stack;
};
