// SPDX-License-Identifier: MIT
#include "TipFilter.h"

#include "TipText.h"

#include <QStringListModel>
#include <algorithm>
#include <numeric>

namespace {

// Ends each tip in the folded text; a typed text never holds it.
constexpr QChar tipEnd = u'\0';

// Where the needle first stands in the text from that place on, or -1. The text is
// run through for the needle's first character, which the library does many at a
// time; only there is the rest compared.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0)
{
    const QChar first = needle.front();
    const QStringView rest = needle.mid(1);
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1)) {
        if (at + needle.size() > text.size())
            return -1;
        if (text.mid(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

} // namespace

TipFilter::TipFilter(QObject* parent)
    : QAbstractProxyModel(parent)
{}

void TipFilter::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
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
    }
    rowsChanged();
}

void TipFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    QString folded = TipText::folded(text);
    folded.remove(tipEnd);
    // A longer text finds only among what the shorter one found.
    const bool narrowing = !m_foldedText.isEmpty() && folded.contains(m_foldedText);
    m_text = text;
    m_foldedText = folded;
    reset(narrowing);
}

void TipFilter::reset(bool narrowing)
{
    beginResetModel();
    refilter(narrowing);
    endResetModel();
    emit refiltered();
}

int TipFilter::total() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

QString TipFilter::tipText(int row) const
{
    return sourceModel()->index(row, 0).data().toString();
}

void TipFilter::foldTips()
{
    m_folded.clear();
    m_starts.clear();
    if (!sourceModel())
        return;
    // The list's own texts where it has them: no copy of each through a variant.
    const auto* list = qobject_cast<const QStringListModel*>(sourceModel());
    const QStringList texts = list ? list->stringList() : QStringList();
    const int count = total();
    qsizetype length = 0;
    for (int row = 0; row < count; ++row)
        length += (list ? texts.at(row).size() : 0) + 1;
    m_folded.reserve(length);
    m_starts.reserve(count + 1);
    for (int row = 0; row < count; ++row) {
        m_starts.push_back(m_folded.size());
        if (list)
            TipText::appendFolded(m_folded, texts.at(row));
        else
            TipText::appendFolded(m_folded, tipText(row));
        m_folded += tipEnd;
    }
    m_starts.push_back(m_folded.size());
}

bool TipFilter::holdsText(int row) const
{
    const QStringView tip(m_folded.constData() + m_starts[row], m_starts[row + 1] - m_starts[row]);
    return find(tip, m_foldedText) >= 0;
}

void TipFilter::refilter(bool narrowing)
{
    if (!sourceModel()) {
        m_rows.clear();
        return;
    }
    if (m_foldedText.isEmpty()) {
        m_rows.resize(total());
        std::iota(m_rows.begin(), m_rows.end(), 0);
        return;
    }
    if (narrowing) {
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [this](int row) { return !holdsText(row); }),
                     m_rows.end());
        return;
    }
    // One pass over every tip's text: from each place found, on to the next tip.
    m_rows.clear();
    const QStringView folded(m_folded);
    int row = 0;
    for (qsizetype at = find(folded, m_foldedText); at >= 0;) {
        while (m_starts[row + 1] <= at)
            ++row;
        m_rows.push_back(row);
        at = find(folded, m_foldedText, m_starts[row + 1]);
    }
}

void TipFilter::tipsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const int first = topLeft.row();
    const int last = bottomRight.row();
    if (first < 0 || last + 1 >= int(m_starts.size()))
        return;
    QString changed;
    for (int row = first; row <= last; ++row) {
        TipText::appendFolded(changed, tipText(row));
        changed += tipEnd;
    }
    const qsizetype start = m_starts[first];
    const qsizetype growth = changed.size() - (m_starts[last + 1] - start);
    m_folded.replace(start, m_starts[last + 1] - start, changed);
    qsizetype at = start;
    for (int row = first; row <= last; ++row) {
        m_starts[row] = at;
        at = m_folded.indexOf(tipEnd, at) + 1;
    }
    for (auto place = m_starts.begin() + last + 1; place != m_starts.end(); ++place)
        *place += growth;
    // A corrected tip stays in view until the text changes, found or not; a tip that
    // now holds the text (a new one is added empty, then given its text) comes in.
    for (int row = first; row <= last; ++row) {
        const QModelIndex shown = mapFromSource(sourceModel()->index(row, 0));
        if (shown.isValid()) {
            emit dataChanged(shown, shown);
        } else if (!m_foldedText.isEmpty() && holdsText(row)) {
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
    beginResetModel();
}

void TipFilter::rowsChanged()
{
    foldTips();
    refilter(false);
    endResetModel();
    emit refiltered();
}

QModelIndex TipFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.row() >= int(m_rows.size()))
        return QModelIndex();
    return sourceModel()->index(m_rows[proxyIndex.row()], proxyIndex.column());
}

QModelIndex TipFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), sourceIndex.row());
    if (found == m_rows.end() || *found != sourceIndex.row())
        return QModelIndex();
    return createIndex(int(found - m_rows.begin()), sourceIndex.column());
}

QModelIndex TipFilter::index(int row, int column, const QModelIndex& parent) const
{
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
    return QAbstractProxyModel::flags(index) & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}
