// SPDX-License-Identifier: MIT
#include "ShownTips.h"

#include "TipList.h"

// Holds only a reference, so the TipList must outlive this object. Each member below forwards to
// that list, so rows, text and the selection are always the list's own.
ShownTips::ShownTips(TipList& tips)
    : m_tips(tips)
{}

const TipModel& ShownTips::model() const
{
    return m_tips.model();
}

TipFilter& ShownTips::shown()
{
    return m_tips.shown();
}

QItemSelectionModel& ShownTips::selectionModel()
{
    return m_tips.selectionModel();
}

int ShownTips::tipRow(const QModelIndex& shownIndex) const
{
    return m_tips.tipRow(shownIndex);
}

int ShownTips::count() const
{
    return m_tips.count();
}

QString ShownTips::text(int row) const
{
    return m_tips.text(row);
}

int ShownTips::selected() const
{
    return m_tips.selected();
}

void ShownTips::select(int row)
{
    m_tips.select(row);
}
