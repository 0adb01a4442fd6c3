// SPDX-License-Identifier: MIT
#include "TipEdits.h"

#include "TipList.h"
#include "TipText.h"

#include <QUndoCommand>
#include <utility>

namespace {

class InsertTips : public QUndoCommand {
public:
    InsertTips(TipList& tips, int row, QStringList texts)
        : m_tips(tips)
        , m_row(row)
        , m_texts(std::move(texts))
    {}
    void redo() override { m_tips.insert(m_row, m_texts); }
    void undo() override { m_tips.remove(m_row, int(m_texts.size())); }

private:
    TipList& m_tips;
    int m_row;
    QStringList m_texts;
};

// Removes tips in one step, and puts them back in one.
class RemoveTips : public QUndoCommand {
public:
    RemoveTips(TipList& tips, int row, int count)
        : m_tips(tips)
        , m_row(row)
        , m_texts(tips.texts().mid(row, count))
    {}
    void redo() override { m_tips.remove(m_row, int(m_texts.size())); }
    void undo() override { m_tips.insert(m_row, m_texts); }

private:
    TipList& m_tips;
    int m_row;
    QStringList m_texts;
};

class SetText : public QUndoCommand {
public:
    SetText(TipList& tips, int row, QString text)
        : m_tips(tips)
        , m_row(row)
        , m_old(tips.text(row))
        , m_new(std::move(text))
    {}
    void redo() override { m_tips.setText(m_row, m_new); }
    void undo() override { m_tips.setText(m_row, m_old); }

private:
    TipList& m_tips;
    int m_row;
    QString m_old;
    QString m_new;
};

class MoveTip : public QUndoCommand {
public:
    MoveTip(TipList& tips, int from, int to)
        : m_tips(tips)
        , m_from(from)
        , m_to(to)
    {}
    void redo() override { m_tips.move(m_from, m_to); }
    void undo() override { m_tips.move(m_to, m_from); }

private:
    TipList& m_tips;
    int m_from;
    int m_to;
};

} // namespace

TipEdits::TipEdits(TipList& tips)
    : m_tips(tips)
{}

void TipEdits::add(const QString& typed)
{
    m_stack.push(new InsertTips(m_tips, m_tips.count(), {TipText::storedForm(typed)}));
}

void TipEdits::insert(int row, const QStringList& texts)
{
    QStringList stored;
    stored.reserve(texts.size());
    for (const QString& text : texts)
        stored << TipText::storedKeepingLines(text);
    m_stack.push(new InsertTips(m_tips, row, std::move(stored)));
}

void TipEdits::insertStored(int row, const QStringList& stored)
{
    m_stack.push(new InsertTips(m_tips, row, stored));
}

void TipEdits::correct(int row, const QString& corrected)
{
    const QString old = m_tips.text(row);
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
    if (m_tips.count() > 0)
        m_stack.push(new RemoveTips(m_tips, 0, m_tips.count()));
}

void TipEdits::moveSelectedTo(int target)
{
    const int row = m_tips.selected();
    if (row < 0 || target < 0 || target >= m_tips.count() || target == row)
        return;
    move(row, target);
    m_tips.select(target);
}

void TipEdits::move(int from, int to)
{
    if (from != to && from >= 0 && to >= 0 && from < m_tips.count() && to < m_tips.count())
        m_stack.push(new MoveTip(m_tips, from, to));
}
