// SPDX-License-Identifier: MIT
#include "TipFilter.h"

#include "TipText.h"

#include <algorithm>
#include <numeric>

TipFilter::TipFilter(QObject* parent)
    : QAbstractProxyModel(parent)
{}

void TipFilter::setSourceModel(QAbstractItemModel* model)
{
    // The reset is opened before the source is swapped and closed only after m_rows is rebuilt, so
    // attached views never pair the new model with the old rows.
    beginResetModel();
    // Only the old model's connections to this filter are dropped; its other connections stay.
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    // The folded texts belong to the old model's rows; foldedTips builds them again on first need.
    m_foldedKnown = false;
    m_folded.clear();
    m_rows.clear();
    if (!model) {
        endResetModel();
        emit refiltered();
        return;
    }
    // Each about-to signal below opens a reset in rowsToChange, and its matching done signal
    // closes it in rowsChanged. The two lists must stay paired, or a reset would be left open or
    // closed twice.
    connect(model, &QAbstractItemModel::dataChanged, this, &TipFilter::tipsChanged);
    // Tips added, removed or moved: found again, in their new places.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &TipFilter::rowsToChange);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TipFilter::rowsToChange);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &TipFilter::rowsToChange);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TipFilter::rowsToChange);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TipFilter::rowsToChange);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TipFilter::rowsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TipFilter::rowsChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &TipFilter::rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &TipFilter::rowsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TipFilter::rowsChanged);
    refilter(false);
    endResetModel();
    emit refiltered();
}

void TipFilter::setText(const QString& text)
{
    // An unchanged text resets nothing, so the view keeps its selection and scroll position.
    if (text == m_text)
        return;
    const QString folded = TipText::folded(text);
    // A longer text finds only among what the shorter one found.
    const bool narrowing = !m_foldedText.isEmpty() && folded.contains(m_foldedText);
    m_text = text;
    m_foldedText = folded;
    beginResetModel();
    refilter(narrowing);
    endResetModel();
    emit refiltered();
}

int TipFilter::total() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

const QStringList& TipFilter::foldedTips()
{
    // The list is indexed by source row and is as long as the source was when it was built;
    // rowsChanged drops it whenever rows shift.
    if (!m_foldedKnown) {
        const int count = total();
        m_folded.clear();
        m_folded.reserve(count);
        for (int row = 0; row < count; ++row)
            m_folded << TipText::folded(sourceModel()->index(row, 0).data().toString());
        m_foldedKnown = true;
    }
    return m_folded;
}

void TipFilter::refilter(bool narrowing)
{
    if (!sourceModel())
        return;
    // An empty text shows every row, 0 to n-1, without folding any tip.
    if (m_foldedText.isEmpty()) {
        m_rows.resize(total());
        std::iota(m_rows.begin(), m_rows.end(), 0);
        return;
    }
    const QStringList& tips = foldedTips();
    const auto lacksText = [&](int row) { return !tips.at(row).contains(m_foldedText); };
    if (narrowing) {
        // remove_if keeps the order, so m_rows stays ascending, as the binary searches in
        // mapFromSource and tipsChanged need.
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), lacksText), m_rows.end());
        return;
    }
    m_rows.clear();
    for (int row = 0; row < tips.size(); ++row) {
        if (tips.at(row).contains(m_foldedText))
            m_rows.push_back(row);
    }
}

void TipFilter::tipsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // A corrected tip stays in view until the text changes, found or not; a tip that
    // now holds the text (a new one is added empty, then given its text) comes in.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // A built cache is kept in step here; an unbuilt one is made later from the new data.
        if (m_foldedKnown)
            m_folded[row] = TipText::folded(sourceModel()->index(row, 0).data().toString());
        // A shown tip that no longer holds the text stays shown and is only redrawn.
        const QModelIndex shown = mapFromSource(sourceModel()->index(row, 0));
        if (shown.isValid()) {
            emit dataChanged(shown, shown);
        } else if (!m_foldedText.isEmpty() && foldedTips().at(row).contains(m_foldedText)) {
            // The row goes in at its sorted place: with source rows {1, 4, 7} shown, source row 5
            // is inserted as proxy row 2.
            const auto place = std::lower_bound(m_rows.begin(), m_rows.end(), row);
            const int shownRow = int(place - m_rows.begin());
            beginInsertRows(QModelIndex(), shownRow, shownRow);
            m_rows.insert(place, row);
            endInsertRows();
        }
    }
}

void TipFilter::rowsToChange()
{
    // Paired with the endResetModel in rowsChanged, which runs after the source has finished.
    beginResetModel();
}

void TipFilter::rowsChanged()
{
    // Source rows have shifted, so the cache and every shown row are found from scratch.
    m_foldedKnown = false;
    m_folded.clear();
    refilter(false);
    endResetModel();
    emit refiltered();
}

QModelIndex TipFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    // An index from before a reset can point past m_rows; it then maps to nothing.
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.row() >= int(m_rows.size()))
        return QModelIndex();
    return sourceModel()->index(m_rows[proxyIndex.row()], proxyIndex.column());
}

QModelIndex TipFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), sourceIndex.row());
    // A source row that is not shown has no proxy index.
    if (found == m_rows.end() || *found != sourceIndex.row())
        return QModelIndex();
    return createIndex(int(found - m_rows.begin()), sourceIndex.column());
}

QModelIndex TipFilter::index(int row, int column, const QModelIndex& parent) const
{
    // A flat list with one column: no children and nothing beside a row.
    if (parent.isValid() || row < 0 || row >= int(m_rows.size()) || column != 0)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TipFilter::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int TipFilter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TipFilter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

Qt::ItemFlags TipFilter::flags(const QModelIndex& index) const
{
    // Whatever the source allows, no row here can be dragged or take a drop.
    return QAbstractProxyModel::flags(index) & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}
