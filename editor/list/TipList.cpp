// SPDX-License-Identifier: MIT
#include "TipList.h"

const QString TipList::defaultTip = QStringLiteral("Oto pierwsza zevodu");

// The selection is over the filter's rows, not the list's; m_shown, declared before it, is built
// first.
TipList::TipList()
    : m_selection(&m_shown)
{
    m_shown.setSourceModel(&m_model);
}

void TipList::start(const QStringList& tips)
{
    m_model.setStringList(tips.isEmpty() ? QStringList{defaultTip} : tips);
    select(0);
}

QString TipList::text(int row) const
{
    return m_model.index(row).data().toString();
}

int TipList::tipRow(const QModelIndex& shownIndex) const
{
    // An index of the list's own model already gives the whole list's row.
    if (shownIndex.model() == &m_model)
        return shownIndex.row();
    const QModelIndex tip = m_shown.mapToSource(shownIndex);
    return tip.isValid() ? tip.row() : -1;
}

int TipList::selected() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    return rows.isEmpty() ? -1 : tipRow(rows.first());
}

int TipList::rowAfterSelected() const
{
    const int row = selected();
    return row >= 0 ? row + 1 : count();
}

void TipList::select(int row)
{
    // A tip the filter hides has no shown index.
    const QModelIndex shown = m_shown.mapFromSource(m_model.index(row));
    if (shown.isValid())
        m_selection.setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
    else
        m_selection.clear();
}

void TipList::insert(int row, const QStringList& texts)
{
    m_model.insertTexts(row, texts);
}

void TipList::remove(int row, int count)
{
    const int selectedRow = selected();
    // Taken before the removal, which shifts the rows after it.
    const bool wasSelected = selectedRow >= row && selectedRow < row + count;
    m_model.removeRows(row, count);
    // The model moves the current row to a neighbour; after a removal none is selected.
    if (wasSelected)
        m_selection.clear();
}

void TipList::setText(int row, const QString& text)
{
    m_model.setData(m_model.index(row), text);
}

// E.g. from 2 to 5: moveRows puts the tip before row 6, and it ends in row 5 once rows 3 to 5
// close up behind it.
void TipList::move(int from, int to)
{
    // moveRows takes the row to go before: one further when moving down.
    m_model.moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
}
