// SPDX-License-Identifier: MIT
#include "TipEdits.h"

#include "TipList.h"
#include "TipText.h"
#include "ViewerLimit.h"

#include <QUndoCommand>
#include <utility>

namespace {

// A change that knows which tip it concerns, to select it after an undo or a redo.
class TipChange : public QUndoCommand {
public:
    // The row of that tip once the change is done, or undone; -1 for none.
    virtual int rowDone() const = 0;
    virtual int rowUndone() const = 0;
};

// Each command holds a reference to the list. Undo and redo rely on the stack's order, which puts
// the list back in the state the command was made for.
class InsertTips : public TipChange {
public:
    InsertTips(TipList& tips, int row, QStringList texts)
        : m_tips(tips)
        , m_row(row)
        , m_texts(std::move(texts))
    {}
    void redo() override { m_tips.insert(m_row, m_texts); }
    // Removes as many rows from the same row as redo inserted.
    void undo() override { m_tips.remove(m_row, int(m_texts.size())); }
    // The last one: where a text editor's cursor stands after a paste.
    int rowDone() const override { return m_row + int(m_texts.size()) - 1; }
    // After an undo, the tip before the insertion point is selected. Inserting at row 3 gives row
    // 2. Inserting at row 0 gives row 0 when tips remain, and -1 for an empty list.
    int rowUndone() const override { return m_row > 0 ? m_row - 1 : (m_tips.count() > 0 ? 0 : -1); }

private:
    TipList& m_tips;
    int m_row;
    QStringList m_texts;
};

// Removes tips in one step, and puts them back in one.
class RemoveTips : public TipChange {
public:
    // The texts are copied here, before the push runs redo and removes them, so undo can put them
    // back. A count past the end is cut short by mid().
    RemoveTips(TipList& tips, int row, int count)
        : m_tips(tips)
        , m_row(row)
        , m_texts(tips.texts().mid(row, count))
    {}
    void redo() override { m_tips.remove(m_row, int(m_texts.size())); }
    void undo() override { m_tips.insert(m_row, m_texts); }
    // After a removal nothing is selected. An undo selects the first tip put back.
    int rowDone() const override { return -1; }
    int rowUndone() const override { return m_row; }

private:
    TipList& m_tips;
    int m_row;
    QStringList m_texts;
};

class SetText : public TipChange {
public:
    // The old text is read here, before the push sets the new one.
    SetText(TipList& tips, int row, QString text)
        : m_tips(tips)
        , m_row(row)
        , m_old(tips.text(row))
        , m_new(std::move(text))
    {}
    void redo() override { m_tips.setText(m_row, m_new); }
    void undo() override { m_tips.setText(m_row, m_old); }
    int rowDone() const override { return m_row; }
    int rowUndone() const override { return m_row; }

private:
    TipList& m_tips;
    int m_row;
    QString m_old;
    QString m_new;
};

class MoveTip : public TipChange {
public:
    MoveTip(TipList& tips, int from, int to)
        : m_tips(tips)
        , m_from(from)
        , m_to(to)
    {}
    void redo() override { m_tips.move(m_from, m_to); }
    // The undo moves the tip from m_to back to m_from.
    void undo() override { m_tips.move(m_to, m_from); }
    int rowDone() const override { return m_to; }
    int rowUndone() const override { return m_from; }

private:
    TipList& m_tips;
    int m_from;
    int m_to;
};

// The first tips to the end, and back: the list's first tip is what the change is
// about either way, the one the viewer now shows first.
class MoveFirstTipsToEnd : public TipChange {
public:
    MoveFirstTipsToEnd(TipList& tips, int count)
        : m_tips(tips)
        , m_count(count)
    {}
    // One step of the model, however long the list: the rows between are turned round.
    void redo() override
    {
        // With a count of 5 in a list of 8, rows 0 to 4 go after row 7 and become rows 3 to 7. The
        // undo moves rows 3 to 7 back to row 0.
        m_tips.model().moveRows(QModelIndex(), 0, m_count, QModelIndex(), m_tips.count());
    }
    void undo() override
    {
        m_tips.model().moveRows(QModelIndex(), m_tips.count() - m_count, m_count, QModelIndex(), 0);
    }
    int rowDone() const override { return 0; }
    int rowUndone() const override { return 0; }

private:
    TipList& m_tips;
    int m_count;
};

} // namespace

TipEdits::TipEdits(TipList& tips)
    : m_tips(tips)
{}

int TipEdits::undo()
{
    if (!m_stack.canUndo())
        return -1;
    m_stack.undo();
    // After the undo, index() is the place of the command just undone.
    return selectConcerned(m_stack.index(), false);
}

int TipEdits::redo()
{
    if (!m_stack.canRedo())
        return -1;
    // Read before redo, because redo moves the index past the command.
    const int index = m_stack.index();
    m_stack.redo();
    return selectConcerned(index, true);
}

int TipEdits::selectConcerned(int index, bool done)
{
    // Every command pushed in this file is a TipChange, which this cast relies on.
    const auto* change = static_cast<const TipChange*>(m_stack.command(index));
    const int row = done ? change->rowDone() : change->rowUndone();
    // Out-of-range rows select nothing. Examples are an undone insert into a list now empty, or an
    // insert of no texts, whose rowDone is m_row - 1.
    if (row < 0 || row >= m_tips.count())
        return -1;
    m_tips.select(row);
    return row;
}

QStringList TipEdits::stored(const QStringList& texts)
{
    QStringList stored;
    stored.reserve(texts.size());
    for (const QString& text : texts)
        stored << TipText::storedKeepingLines(text);
    return stored;
}

void TipEdits::add(const QString& typed)
{
    // push() runs redo at once, so the typed tip goes to the end of the list.
    m_stack.push(new InsertTips(m_tips, m_tips.count(), {TipText::storedForm(typed)}));
}

void TipEdits::insertStored(int row, const QStringList& stored)
{
    m_stack.push(new InsertTips(m_tips, row, stored));
}

void TipEdits::correct(int row, const QString& corrected)
{
    const QString old = m_tips.text(row);
    // An unchanged text leaves no step on the stack.
    if (corrected == old)
        return;
    m_stack.push(new SetText(m_tips, row, TipText::corrected(old, corrected)));
}

void TipEdits::removeSelected()
{
    const int row = m_tips.selected();
    if (row < 0)
        return;
    m_stack.push(new RemoveTips(m_tips, row, 1));
}

void TipEdits::clear()
{
    // An empty list pushes no step, so there is nothing empty to undo.
    if (m_tips.count() > 0)
        m_stack.push(new RemoveTips(m_tips, 0, m_tips.count()));
}

void TipEdits::moveSelectedTo(int target)
{
    const int row = m_tips.selected();
    // Nothing happens when no tip is selected, when the target is outside the list, or when the
    // target is the same row.
    if (row < 0 || target < 0 || target >= m_tips.count() || target == row)
        return;
    move(row, target);
    // The selection follows the moved tip.
    m_tips.select(target);
}

void TipEdits::move(int from, int to)
{
    if (from != to && from >= 0 && to >= 0 && from < m_tips.count() && to < m_tips.count())
        m_stack.push(new MoveTip(m_tips, from, to));
}

void TipEdits::moveViewersTipsToEnd()
{
    // A list no longer than ViewerLimit::tips has nothing to move.
    if (m_tips.count() <= ViewerLimit::tips)
        return;
    m_stack.push(new MoveFirstTipsToEnd(m_tips, ViewerLimit::tips));
    m_tips.select(0);
}
