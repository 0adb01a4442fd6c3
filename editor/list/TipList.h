// SPDX-License-Identifier: MIT
#pragma once

#include "TipModel.h"

#include <QItemSelectionModel>
#include <QString>
#include <QStringList>

// The editor's tips, in the order they are shown and saved, with at most one selected.
// The model is the list box's own data: the window shows it, nothing keeps a copy.
class TipList {
public:
    // The tip an empty list starts with.
    static const QString defaultTip;

    TipList();
    TipList(const TipList&) = delete;
    TipList& operator=(const TipList&) = delete;

    QStringListModel& model() { return m_model; }
    const QStringListModel& model() const { return m_model; }
    QItemSelectionModel& selectionModel() { return m_selection; }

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
    void select(int row);

    // The row operations the user's changes (TipEdits) are made of, taking texts as
    // they are stored.
    // Puts the tips before the tip in that row, the first of them in that row.
    void insert(int row, const QStringList& texts);
    // Removes count tips from that row on; when one of them was selected, none is.
    void remove(int row, int count = 1);
    void setText(int row, const QString& text);
    void setTexts(const QStringList& texts);
    // Moves the tip in row from so that it ends up in row to; a selected tip stays selected.
    void move(int from, int to);

private:
    TipModel m_model;
    QItemSelectionModel m_selection;
};
