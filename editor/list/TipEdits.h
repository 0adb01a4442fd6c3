// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUndoStack>

class TipList;

// The user's changes to the tip list, each one undoable and redoable: add, delete,
// clear, edit in place and every reorder. Undo puts back the exact texts at their
// exact places; the selection changes only where the change itself changes it.
class TipEdits {
public:
    explicit TipEdits(TipList& tips);

    QUndoStack& stack() { return m_stack; }

    // Appends a typed tip, stored as the file will hold it.
    void add(const QString& typed);
    // Puts tips brought in from elsewhere before the tip in that row, in one change,
    // each stored as the file will hold it, its line breaks kept.
    void insert(int row, const QStringList& texts);
    // The same for tips already stored as the file will hold them, which are taken as
    // they are.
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

private:
    TipList& m_tips;
    QUndoStack m_stack;
};
