// SPDX-License-Identifier: MIT
#pragma once

#include "TipFilter.h"
#include "TipModel.h"

#include <QItemSelectionModel>
#include <QString>

class TipList;

// The tip list as the window and its finding see it: the tips to read, what the list
// box shows of them through the finding's filter, and the selection there. Of the list
// it changes only the selection: the tips change through the user's steps alone. Rows
// here are the whole list's, whatever the filter shows.
class ShownTips {
public:
    explicit ShownTips(TipList& tips);
    ShownTips(const ShownTips&) = delete;
    ShownTips& operator=(const ShownTips&) = delete;

    // The whole list, to read and to watch.
    const TipModel& model() const;
    // What the list box shows, and the selection in it.
    TipFilter& shown();
    QItemSelectionModel& selectionModel();
    // The tip's row in the whole list, for a row of what is shown; -1 for none.
    int tipRow(const QModelIndex& shownIndex) const;

    int count() const;
    QString text(int row) const;
    // The selected row, or -1 when none is.
    int selected() const;
    // Selects the tip where it is shown; a tip the filter hides leaves none selected.
    void select(int row);

private:
    TipList& m_tips;
};
