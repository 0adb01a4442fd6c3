// SPDX-License-Identifier: MIT
#include "TipFilter.h"

#include "TipModel.h"
#include "TipText.h"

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
    // front() reads the needle's first character, so the needle must not be empty; this is only
    // reached with a found text that is set and so not empty.
    const QChar first = needle.front();
    const QStringView rest = needle.mid(1);
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1)) {
        // Where the needle would run past the text's end, every later first character lies further
        // on still, so nothing after can match: text of 10, needle of 3, first character at 8
        // gives 11 > 10 and -1.
        if (at + needle.size() > text.size())
            return -1;
        // The bound above keeps the rest inside the text, so mid yields all of it here.
        if (text.mid(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

} // namespace

TipFilter::TipFilter(QObject* parent)
    : QAbstractProxyModel(parent)
{}

// The whole swap sits in one reset, so views let go of every row before rows are mapped to the new
// model.
void TipFilter::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    // Signals of the old model must no longer reach the slots, which would index folded text built
    // for the new one.
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, &TipFilter::tipsChanged);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &TipFilter::tipsToBeInserted);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TipFilter::tipsInserted);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &TipFilter::tipsToBeRemoved);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TipFilter::tipsRemoved);
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &TipFilter::tipsToBeMoved);
        connect(model, &QAbstractItemModel::rowsMoved, this, &TipFilter::tipsMoved);
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TipFilter::tipsToBeReset);
        connect(model, &QAbstractItemModel::modelReset, this, &TipFilter::tipsReset);
        // A new order of the same tips is not worth rows of its own: found again.
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &TipFilter::tipsToBeReset);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TipFilter::tipsReset);
    }
    // Taken before folding and finding: foldTips runs over m_count tips.
    m_count = model ? model->rowCount() : 0;
    foldTips();
    refilter(false);
    endResetModel();
}

void TipFilter::prepare()
{
    // Folding once per finding: the keys typed later reuse the folded text that the slots keep up
    // to date.
    if (m_finding)
        return;
    m_finding = true;
    foldTips();
}

void TipFilter::showAll()
{
    // The rows go back to every tip first, while the folded text is still there; after this,
    // changes to the list are no longer refolded.
    setText(QString());
    m_finding = false;
    // A million tips fold to a hundred megabytes: kept only while finding.
    m_folded = QString();
    m_starts = std::vector<qsizetype>();
}

void TipFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    QString folded = TipText::folded(text);
    // Taking the ending character out keeps a found text within one tip.
    folded.remove(tipEnd);
    // An empty text folds nothing, so clearing the text does not start finding.
    if (!folded.isEmpty())
        prepare();
    // Texts that fold alike, such as ones differing only in case, find the same tips: nothing to
    // tell the views.
    if (folded == m_foldedText) {
        m_text = text;
        return;
    }
    // A longer text finds only among what the shorter one found.
    const bool narrowing = !m_foldedText.isEmpty() && folded.contains(m_foldedText);
    m_text = text;
    // Found anew as a change of the rows' layout, not a new model: what a view holds on
    // to (its current row, what is selected) stays with its tip while that is found.
    emit layoutAboutToBeChanged();
    // Held rows are mapped to their tips before the text changes, while m_rows still matches them.
    const QModelIndexList held = persistentIndexList();
    std::vector<int> heldTips;
    heldTips.reserve(held.size());
    for (const QModelIndex& shown : held)
        heldTips.push_back(mapToSource(shown).row());
    m_foldedText = folded;
    refilter(narrowing);
    QModelIndexList moved;
    moved.reserve(held.size());
    for (const int tip : heldTips)
        moved << (tip < 0 ? QModelIndex() : mapFromSource(sourceModel()->index(tip, 0)));
    changePersistentIndexList(held, moved);
    emit layoutChanged();
}

int TipFilter::total() const
{
    return m_count;
}

QString TipFilter::tipText(int row) const
{
    return sourceModel()->index(row, 0).data().toString();
}

void TipFilter::foldTips()
{
    m_folded.clear();
    m_starts.clear();
    // Outside finding m_starts stays empty, so holdsText and the offsets in the slots are used
    // only while finding.
    if (!sourceModel() || !m_finding)
        return;
    // The list's own texts where it has them: no copy of each through a variant.
    const auto* list = qobject_cast<const TipModel*>(sourceModel());
    const QStringList texts = list ? list->stringList() : QStringList();
    qsizetype length = 0;
    // Only a size to reserve, counted on the unfolded texts plus one end each, or on the ends
    // alone without the list's own texts.
    for (int row = 0; row < m_count; ++row)
        length += (list ? texts.at(row).size() : 0) + 1;
    m_folded.reserve(length);
    m_starts.reserve(m_count + 1);
    for (int row = 0; row < m_count; ++row) {
        m_starts.push_back(m_folded.size());
        if (list)
            TipText::appendFolded(m_folded, texts.at(row));
        else
            TipText::appendFolded(m_folded, tipText(row));
        m_folded += tipEnd;
    }
    // The extra start closes the last tip, so m_starts[row + 1] is every row's end, the last one
    // included.
    m_starts.push_back(m_folded.size());
}

QString TipFilter::foldedTips(int first, int last) const
{
    QString folded;
    for (int row = first; row <= last; ++row) {
        TipText::appendFolded(folded, tipText(row));
        folded += tipEnd;
    }
    return folded;
}

bool TipFilter::holdsText(int row) const
{
    // The view takes in the tip's ending character, which the found text never holds, so it adds
    // no match.
    const QStringView tip(m_folded.constData() + m_starts[row], m_starts[row + 1] - m_starts[row]);
    return find(tip, m_foldedText) >= 0;
}

int TipFilter::shownAtOrAfter(int row) const
{
    // m_rows is kept ascending. E.g. m_rows {2, 5, 9}: row 5 gives 1, row 6 gives 2, row 10 gives
    // 3, one past the found rows.
    return int(std::lower_bound(m_rows.begin(), m_rows.end(), row) - m_rows.begin());
}

void TipFilter::refilter(bool narrowing)
{
    // With every tip shown, m_rows stays empty and rows map one to one.
    if (showsAll() || !sourceModel()) {
        m_rows = std::vector<int>();
        return;
    }
    if (narrowing) {
        // Only removes, so the found rows keep their order.
        m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                    [this](int row) { return !holdsText(row); }),
                     m_rows.end());
        return;
    }
    // One pass over every tip's text: from each place found, on to the next tip.
    m_rows.clear();
    const QStringView folded(m_folded);
    int row = 0;
    // E.g. starts {0, 4, 9, 15} and the text found at 6: row moves on to 1, since m_starts[2] is
    // 9, and the search goes on from 9, so a tip is pushed once however often it holds the text.
    for (qsizetype at = find(folded, m_foldedText); at >= 0;) {
        while (m_starts[row + 1] <= at)
            ++row;
        m_rows.push_back(row);
        at = find(folded, m_foldedText, m_starts[row + 1]);
    }
}

void TipFilter::tipsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles)
{
    const int first = topLeft.row();
    const int last = bottomRight.row();
    // Rows the filter has not counted are left alone.
    if (first < 0 || last >= m_count)
        return;
    if (m_finding) {
        const QString changed = foldedTips(first, last);
        const qsizetype start = m_starts[first];
        // E.g. a changed row took 5 characters with its end and now takes 8: growth 3, and every
        // later start moves on by 3.
        const qsizetype growth = changed.size() - (m_starts[last + 1] - start);
        m_folded.replace(start, m_starts[last + 1] - start, changed);
        qsizetype at = start;
        for (int row = first; row <= last; ++row) {
            m_starts[row] = at;
            // The next start is just past this tip's ending character; the starts after last are
            // shifted below.
            at = m_folded.indexOf(tipEnd, at) + 1;
        }
        for (auto place = m_starts.begin() + last + 1; place != m_starts.end(); ++place)
            *place += growth;
    }
    if (showsAll()) {
        emit dataChanged(index(first, 0), index(last, 0), roles);
        return;
    }
    // A corrected tip stays in view until the text changes, found or not; a tip that
    // now holds the text comes in.
    for (int row = first; row <= last; ++row) {
        // A shown row keeps its place even where it no longer holds the text.
        const QModelIndex shown = mapFromSource(sourceModel()->index(row, 0));
        if (shown.isValid()) {
            emit dataChanged(shown, shown, roles);
        } else if (holdsText(row)) {
            // The tip comes in among the found rows at its order in the list.
            const int shownRow = shownAtOrAfter(row);
            beginInsertRows(QModelIndex(), shownRow, shownRow);
            m_rows.insert(m_rows.begin() + shownRow, row);
            endInsertRows();
        }
    }
}

void TipFilter::tipsToBeInserted(const QModelIndex& parent, int first, int last)
{
    // Every tip shown: the rows come as they come in the list. Else which of them are
    // found is known only once they are there.
    m_toldInsertion = !parent.isValid() && showsAll();
    if (m_toldInsertion)
        beginInsertRows(QModelIndex(), first, last);
}

void TipFilter::tipsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    if (m_finding) {
        const QString added = foldedTips(first, last);
        // The new tips' text goes where the first of them now stands. E.g. starts {0, 4, 9} and
        // one tip of 3 with its end put in at row 1: text in at 4, new start 4, old {4, 9} become
        // {7, 12}, giving {0, 4, 7, 12}.
        const qsizetype start = m_starts[first];
        m_folded.insert(start, added);
        std::vector<qsizetype> starts(count);
        qsizetype at = start;
        for (qsizetype& place : starts) {
            place = at;
            at = m_folded.indexOf(tipEnd, at) + 1;
        }
        for (auto place = m_starts.begin() + first; place != m_starts.end(); ++place)
            *place += added.size();
        m_starts.insert(m_starts.begin() + first, starts.begin(), starts.end());
    }
    if (m_toldInsertion) {
        m_toldInsertion = false;
        // Counted before endInsertRows, since views read rowCount as it ends.
        m_count += count;
        endInsertRows();
        return;
    }
    m_count += count;
    // Found rows from first on now stand count rows further on; shownRow is where the new found
    // ones go, before them.
    const int shownRow = shownAtOrAfter(first);
    for (auto place = m_rows.begin() + shownRow; place != m_rows.end(); ++place)
        *place += count;
    std::vector<int> found;
    for (int row = first; row <= last; ++row) {
        // Reads the folded text just put in, at the new starts.
        if (holdsText(row))
            found.push_back(row);
    }
    if (found.empty())
        return;
    beginInsertRows(QModelIndex(), shownRow, shownRow + int(found.size()) - 1);
    m_rows.insert(m_rows.begin() + shownRow, found.begin(), found.end());
    endInsertRows();
}

void TipFilter::tipsToBeRemoved(const QModelIndex& parent, int first, int last)
{
    m_toldRemoval = false;
    if (parent.isValid())
        return;
    // Taken before the removal, while m_rows still holds the rows. E.g. m_rows {2, 5, 9} and rows
    // 4 to 6 removed: places 1 to 2, so shown row 1 goes.
    m_removedFrom = showsAll() ? first : shownAtOrAfter(first);
    m_removedTo = showsAll() ? last + 1 : shownAtOrAfter(last + 1);
    // No found tip among them: views are told nothing, yet tipsRemoved still shifts m_rows.
    if (m_removedFrom < m_removedTo) {
        beginRemoveRows(QModelIndex(), m_removedFrom, m_removedTo - 1);
        m_toldRemoval = true;
    }
}

void TipFilter::tipsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    if (m_finding) {
        // E.g. starts {0, 4, 9, 15} with row 1 removed: 5 characters go, start 4 is erased, and
        // {9, 15} become {4, 10}.
        const qsizetype start = m_starts[first];
        const qsizetype length = m_starts[last + 1] - start;
        m_folded.remove(start, length);
        m_starts.erase(m_starts.begin() + first, m_starts.begin() + last + 1);
        for (auto place = m_starts.begin() + first; place != m_starts.end(); ++place)
            *place -= length;
    }
    m_count -= count;
    if (!showsAll()) {
        // E.g. m_rows {2, 5, 9} with rows 4 to 6 removed: {2, 9}, then 9 less 3 gives {2, 6}.
        m_rows.erase(m_rows.begin() + m_removedFrom, m_rows.begin() + m_removedTo);
        for (auto place = m_rows.begin() + m_removedFrom; place != m_rows.end(); ++place)
            *place -= count;
    }
    if (m_toldRemoval)
        endRemoveRows();
    m_toldRemoval = false;
}

void TipFilter::tipsToBeMoved(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                              int before)
{
    m_toldMove = false;
    if (parent.isValid() || to.isValid())
        return;
    if (showsAll()) {
        // beginMoveRows refuses a move that changes nothing; endMoveRows is called only after one
        // it took.
        m_toldMove = beginMoveRows(QModelIndex(), first, last, QModelIndex(), before);
        return;
    }
    // The found tips among those moved move among the found ones only when they pass one.
    const int from = shownAtOrAfter(first);
    const int end = shownAtOrAfter(last + 1);
    const int shownBefore = shownAtOrAfter(before);
    // With shownBefore from to end, the found rows keep their order: e.g. m_rows {2, 5, 9} and row
    // 5 moved before 8 give from 1, end 2, shownBefore 2, and nothing is told.
    if (from < end && (shownBefore < from || shownBefore > end))
        m_toldMove = beginMoveRows(QModelIndex(), from, end - 1, QModelIndex(), shownBefore);
}

void TipFilter::tipsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                          int before)
{
    if (parent.isValid() || to.isValid())
        return;
    // Moving rows is turning the stretch between their old and new places: the moved
    // rows and the ones they pass change sides.
    const bool up = before < first;
    const int low = up ? before : first;
    const int middle = up ? first : last + 1;
    const int high = up ? last + 1 : before;
    // E.g. rows 2 to 3 moved before 7: low 2, middle 4, high 7; rows 4 to 6 end in 2 to 4 and the
    // moved ones in 5 to 6. An empty side means nothing moved.
    if (low >= middle || middle >= high)
        return;
    if (m_finding) {
        std::vector<qsizetype> lengths(high - low);
        for (int row = low; row < high; ++row)
            lengths[row - low] = m_starts[row + 1] - m_starts[row];
        QChar* text = m_folded.data();
        // Characters and lengths are turned alike and the starts from low summed anew;
        // m_starts[high] stays, the stretch being as long as before.
        std::rotate(text + m_starts[low], text + m_starts[middle], text + m_starts[high]);
        std::rotate(lengths.begin(), lengths.begin() + (middle - low), lengths.end());
        qsizetype at = m_starts[low];
        for (int row = low; row < high; ++row) {
            m_starts[row] = at;
            at += lengths[row - low];
        }
    }
    if (!showsAll()) {
        // Places are found on the old values, which are still sorted. E.g. m_rows {2, 5} with low
        // 2, middle 4, high 7: 2 becomes 5, 5 becomes 3, and the turn gives {3, 5}.
        const auto lowPlace = m_rows.begin() + shownAtOrAfter(low);
        const auto middlePlace = m_rows.begin() + shownAtOrAfter(middle);
        const auto highPlace = m_rows.begin() + shownAtOrAfter(high);
        for (auto place = lowPlace; place != middlePlace; ++place)
            *place += high - middle;
        for (auto place = middlePlace; place != highPlace; ++place)
            *place -= middle - low;
        std::rotate(lowPlace, middlePlace, highPlace);
    }
    if (m_toldMove)
        endMoveRows();
    m_toldMove = false;
}

void TipFilter::tipsToBeReset()
{
    beginResetModel();
}

void TipFilter::tipsReset()
{
    // A reset or a new order refolds and finds every tip anew.
    m_count = sourceModel()->rowCount();
    foldTips();
    refilter(false);
    endResetModel();
}

QVariant TipFilter::data(const QModelIndex& index, int role) const
{
    // Answered here, not by the list: every valid row gets the same found text.
    if (role == FoundTextRole)
        return index.isValid() ? QVariant(m_foldedText) : QVariant();
    return QAbstractProxyModel::data(index, role);
}

QModelIndex TipFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    if (showsAll())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    // A row past the found ones maps to nothing.
    if (proxyIndex.row() >= int(m_rows.size()))
        return QModelIndex();
    return sourceModel()->index(m_rows[proxyIndex.row()], proxyIndex.column());
}

QModelIndex TipFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    // A row past m_count is one the filter has not counted yet, and maps to nothing.
    if (!sourceIndex.isValid() || sourceIndex.row() >= m_count)
        return QModelIndex();
    if (showsAll())
        return createIndex(sourceIndex.row(), sourceIndex.column());
    const int shown = shownAtOrAfter(sourceIndex.row());
    // lower_bound lands on the row itself only when that row is found.
    if (shown == int(m_rows.size()) || m_rows[shown] != sourceIndex.row())
        return QModelIndex();
    return createIndex(shown, sourceIndex.column());
}

QModelIndex TipFilter::index(int row, int column, const QModelIndex& parent) const
{
    // A view laying out the list asks for every row, twice: kept to a few comparisons.
    if (row < 0 || row >= shownCount() || column != 0 || parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TipFilter::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int TipFilter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCount();
}

int TipFilter::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool TipFilter::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

Qt::ItemFlags TipFilter::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractProxyModel::flags(index);
    // Off for the whole of finding, even after the text is cleared by typing, since m_finding
    // lasts until showAll.
    return m_finding ? flags & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled) : flags;
}
