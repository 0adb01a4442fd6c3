// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class FindBar;
class QAbstractItemView;
class TipFilter;
class ShownTips;

// Finding tips as the user types: while the find bar is open the list shows only the
// tips that hold its text, through the filter it always shows, and the one selected
// there is the list's selected tip. Closing shows the whole list again, with the tip
// last selected still selected.
class TipFinding : public QObject {
    Q_OBJECT

public:
    TipFinding(ShownTips& tips, QAbstractItemView& view, FindBar& bar, QObject* parent = nullptr);

public slots:
    void open();
    void close();

private slots:
    void showCount();
    void rememberSelected();

private:
    void find(const QString& text);
    void step(int step);
    void select(int shownRow);

    ShownTips& m_tips;
    TipFilter& m_filter;
    QAbstractItemView& m_view;
    FindBar& m_bar;
    // The tip of the whole list selected last, to select again when the finding ends.
    QPersistentModelIndex m_lastSelected;
    bool m_open = false;
};
