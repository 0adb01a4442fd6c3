// SPDX-License-Identifier: MIT
#include "TipList.h"

const QString TipList::defaultTip = QStringLiteral("Oto pierwsza zevodu");

TipList::TipList()
    : m_selection(&m_model)
{}

void TipList::start(const QStringList& tips)
{
    m_model.setStringList(tips.isEmpty() ? QStringList{defaultTip} : tips);
    select(0);
}

QString TipList::text(int row) const
{
    return m_model.index(row).data().toString();
}

int TipList::selected() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TipList::rowAfterSelected() const
{
    const int row = selected();
    return row >= 0 ? row + 1 : count();
}

void TipList::select(int row)
{
    m_selection.setCurrentIndex(m_model.index(row), QItemSelectionModel::ClearAndSelect);
}

void TipList::insert(int row, const QStringList& texts)
{
    m_model.insertRows(row, int(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        m_model.setData(m_model.index(row + i), texts.at(i));
}

void TipList::remove(int row, int count)
{
    const int selectedRow = selected();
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

void TipList::setTexts(const QStringList& texts)
{
    m_model.setStringList(texts);
}

void TipList::move(int from, int to)
{
    // moveRows takes the row to go before: one further when moving down.
    m_model.moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
}
