// SPDX-License-Identifier: MIT
#include "TipFinding.h"

#include "FindBar.h"
#include "RuntimeErrorReport.h"
#include "ShownTips.h"

#include <QAbstractItemView>

TipFinding::TipFinding(ShownTips& tips, QAbstractItemView& view, FindBar& bar, QObject* parent)
    : QObject(parent)
    , m_tips(tips)
    , m_filter(tips.shown())
    , m_view(view)
    , m_bar(bar)
{
    // The field's keys are event procedures of their own: nothing may leave them.
    connect(&m_bar, &FindBar::textChanged, this,
            [this](const QString& text) { RuntimeErrorReport::guard([&] { find(text); }); });
    connect(&m_bar, &FindBar::stepRequested, this,
            [this](int rows) { RuntimeErrorReport::guard([&] { step(rows); }); });
    connect(&m_bar, &FindBar::accepted, this, [this] { m_view.setFocus(); });
    connect(&m_bar, &FindBar::closeRequested, this,
            [this] { RuntimeErrorReport::guard([this] { close(); }); });
    // Both counts follow every change: tips found, and tips in the whole list.
    const QAbstractItemModel* const models[] = {&m_filter, m_filter.sourceModel()};
    for (const QAbstractItemModel* model : models) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &TipFinding::showCount);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TipFinding::showCount);
        connect(model, &QAbstractItemModel::modelReset, this, &TipFinding::showCount);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TipFinding::showCount);
    }
    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TipFinding::rememberSelected);
    rememberSelected();
}

void TipFinding::open()
{
    if (!m_open) {
        m_open = true;
        m_filter.prepare();
        find(m_bar.text());
        showCount();
    }
    m_bar.open();
    // The list the bar shortens keeps the tip found in view.
    m_view.scrollTo(m_tips.selectionModel().currentIndex());
}

void TipFinding::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_bar.hide();
    // The tip last selected, which a find of nothing left unselected, is selected in the
    // whole list; the selection in what was shown does not outlive it.
    const QPersistentModelIndex last = m_lastSelected;
    m_tips.selectionModel().clear();
    m_filter.showAll();
    if (last.isValid())
        m_tips.select(last.row());
    m_view.scrollTo(m_tips.selectionModel().currentIndex());
    m_view.setFocus(Qt::OtherFocusReason);
}

void TipFinding::find(const QString& text)
{
    if (!m_open)
        return;
    // What is shown is found anew, which the selection in it does not outlive (and the
    // window is not told of): the tip selected before stays the one to act on while it
    // is found, else the first tip found.
    const int selected = m_tips.selected();
    m_tips.selectionModel().clear();
    m_filter.setText(text);
    if (selected >= 0 && m_filter.mapFromSource(m_tips.model().index(selected)).isValid())
        m_tips.select(selected);
    else if (m_filter.rowCount() > 0)
        select(0);
    else
        m_tips.selectionModel().clear();
    m_view.scrollTo(m_tips.selectionModel().currentIndex());
}

void TipFinding::step(int step)
{
    const int row = m_tips.selectionModel().currentIndex().row() + step;
    if (row >= 0 && row < m_filter.rowCount())
        select(row);
}

void TipFinding::select(int shownRow)
{
    m_tips.select(m_tips.tipRow(m_filter.index(shownRow, 0)));
    m_view.scrollTo(m_tips.selectionModel().currentIndex());
}

void TipFinding::showCount()
{
    if (m_open)
        m_bar.showCount(m_filter.rowCount(), m_filter.total());
}

void TipFinding::rememberSelected()
{
    const int row = m_tips.selected();
    if (row >= 0)
        m_lastSelected = m_tips.model().index(row, 0);
}
