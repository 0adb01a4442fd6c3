// SPDX-License-Identifier: MIT
#pragma once

#include "TipFilter.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QPersistentModelIndex>

class FindBar;
class QAbstractItemView;
class TipList;

// Finding tips as the user types: while the find bar is open the list shows only the
// tips that hold its text, and the one selected there is the list's selected tip, so
// that every change acts on the right tip of the whole list. Closing shows the whole
// list again, with the tip last selected still selected.
class TipFinding : public QObject {
    Q_OBJECT

public:
    TipFinding(TipList& tips, QAbstractItemView& view, FindBar& bar, QObject* parent = nullptr);

    // The tip's row in the whole list, for a row of what the view shows.
    int tipRow(const QModelIndex& shown) const;

public slots:
    void open();
    void close();

private slots:
    void showFound();
    void showCount();
    void selectInView();

private:
    void find(const QString& text);
    void step(int step);
    void selectInList();
    void select(int shownRow);

    TipList& m_tips;
    QAbstractItemView& m_view;
    FindBar& m_bar;
    TipFilter m_filter;
    QItemSelectionModel m_shownSelection;
    QPersistentModelIndex m_lastSelected;
    bool m_open = false;
    bool m_syncing = false;
};
