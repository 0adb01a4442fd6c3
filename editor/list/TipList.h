// SPDX-License-Identifier: MIT
#pragma once

#include "TipFilter.h"
#include "TipModel.h"

#include <QItemSelectionModel>
#include <QString>
#include <QStringList>

// The editor's tips, in the order they are shown and saved, with at most one selected.
// The model is the list box's own data: the window shows it through the filter of
// finding, which shows every tip until a text is found, and nothing keeps a copy.
// Rows here are the whole list's, whatever the filter shows.
class TipList {
public:
    // The tip an empty list starts with.
    static const QString defaultTip;

    TipList();
    TipList(const TipList&) = delete;
    TipList& operator=(const TipList&) = delete;

    TipModel& model() { return m_model; }
    const TipModel& model() const { return m_model; }
    // What the list box shows, and the selection in it.
    TipFilter& shown() { return m_shown; }
    QItemSelectionModel& selectionModel() { return m_selection; }
    // The tip's row in the whole list, for a row of what is shown; -1 for none.
    int tipRow(const QModelIndex& shownIndex) const;

    // The list at start: these tips, or the default tip when there are none, with the
    // first one selected.
    void start(const QStringList& tips);

    int count() const { return m_model.rowCount(); }
    QString text(int row) const;
    QStringList texts() const { return m_model.stringList(); }
    // The selected row, or -1 when none is.
    int selected() const;
    // Where tips brought in go: after the selected tip, or at the end when none is.
    int rowAfterSelected() const;
    // Selects the tip where it is shown; a tip the filter hides leaves none selected.
    void select(int row);

    // The row operations the user's changes (TipEdits) are made of, taking texts as
    // they are stored.
    // Puts the tips before the tip in that row, the first of them in that row.
    void insert(int row, const QStringList& texts);
    // Removes count tips from that row on; when one of them was selected, none is.
    void remove(int row, int count = 1);
    void setText(int row, const QString& text);
    // Moves the tip in row from so that it ends up in row to; a selected tip stays selected.
    void move(int from, int to);

private:
    TipModel m_model;
    TipFilter m_shown;
    QItemSelectionModel m_selection;
};
