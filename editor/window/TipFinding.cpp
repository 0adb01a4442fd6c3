// SPDX-License-Identifier: MIT
#include "TipFinding.h"

#include "FindBar.h"
#include "RuntimeErrorReport.h"
#include "TipList.h"

#include <QAbstractItemView>

TipFinding::TipFinding(TipList& tips, QAbstractItemView& view, FindBar& bar, QObject* parent)
    : QObject(parent)
    , m_tips(tips)
    , m_view(view)
    , m_bar(bar)
    , m_shownSelection(&m_filter)
{
    // The field's keys are event procedures of their own: nothing may leave them.
    connect(&m_bar, &FindBar::textChanged, this,
            [this](const QString& text) { RuntimeErrorReport::guard([&] { find(text); }); });
    connect(&m_bar, &FindBar::stepRequested, this,
            [this](int rows) { RuntimeErrorReport::guard([&] { step(rows); }); });
    connect(&m_bar, &FindBar::accepted, this, [this] { m_view.setFocus(); });
    connect(&m_bar, &FindBar::closeRequested, this,
            [this] { RuntimeErrorReport::guard([this] { close(); }); });
    connect(&m_filter, &TipFilter::refiltered, this, &TipFinding::showFound);
    connect(&m_filter, &QAbstractItemModel::rowsInserted, this, &TipFinding::showCount);
    // The user's click or key in the list.
    connect(&m_shownSelection, &QItemSelectionModel::currentChanged, this,
            [this] { RuntimeErrorReport::guard([this] { selectInList(); }); });
    connect(&m_tips.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TipFinding::selectInView);
}

int TipFinding::tipRow(const QModelIndex& shown) const
{
    return shown.model() == &m_filter ? m_filter.mapToSource(shown).row() : shown.row();
}

void TipFinding::open()
{
    if (!m_open) {
        m_open = true;
        m_lastSelected = m_tips.model().index(m_tips.selected(), 0);
        m_filter.setSourceModel(&m_tips.model());
        m_filter.setText(m_bar.text());
        // Setting a model makes the view a selection model of its own, unused here.
        m_view.setModel(&m_filter);
        QItemSelectionModel* made = m_view.selectionModel();
        m_view.setSelectionModel(&m_shownSelection);
        delete made;
        showFound();
    }
    m_bar.open();
}

void TipFinding::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_bar.hide();
    m_view.setModel(&m_tips.model());
    QItemSelectionModel* made = m_view.selectionModel();
    m_view.setSelectionModel(&m_tips.selectionModel());
    delete made;
    m_filter.setSourceModel(nullptr);
    if (m_tips.selected() < 0 && m_lastSelected.isValid())
        m_tips.select(m_lastSelected.row());
    m_view.scrollTo(m_tips.selectionModel().currentIndex());
    m_view.setFocus(Qt::OtherFocusReason);
}

void TipFinding::find(const QString& text)
{
    if (!m_open)
        return;
    m_filter.setText(text);
    // The first tip found is the one to act on, unless the one selected is found too.
    if (m_tips.selected() >= 0 &&
        m_filter.mapFromSource(m_tips.model().index(m_tips.selected(), 0)).isValid())
        return;
    if (m_filter.rowCount() > 0)
        select(0);
    else
        m_tips.selectionModel().clear();
}

void TipFinding::step(int step)
{
    const int row = m_shownSelection.currentIndex().row() + step;
    if (row >= 0 && row < m_filter.rowCount())
        select(row);
}

void TipFinding::select(int shownRow)
{
    m_tips.select(m_filter.mapToSource(m_filter.index(shownRow, 0)).row());
}

void TipFinding::showFound()
{
    showCount();
    selectInView();
}

void TipFinding::showCount()
{
    m_bar.showCount(m_filter.rowCount(), m_filter.total());
}

void TipFinding::selectInView()
{
    const int row = m_tips.selected();
    if (row >= 0)
        m_lastSelected = m_tips.model().index(row, 0);
    if (!m_open || m_syncing)
        return;
    m_syncing = true;
    const QModelIndex shown = m_filter.mapFromSource(m_tips.model().index(row, 0));
    if (shown.isValid()) {
        m_shownSelection.setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
        m_view.scrollTo(shown);
    } else {
        m_shownSelection.clear();
    }
    m_syncing = false;
}

void TipFinding::selectInList()
{
    if (!m_open || m_syncing)
        return;
    const QModelIndex current = m_shownSelection.currentIndex();
    if (!current.isValid())
        return;
    m_syncing = true;
    m_tips.select(m_filter.mapToSource(current).row());
    m_syncing = false;
}
