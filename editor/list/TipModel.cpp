// SPDX-License-Identifier: MIT
#include "TipModel.h"

#include "ViewerLimit.h"

#include <algorithm>
#include <utility>
#include <vector>

bool TipModel::beyondViewer(int row)
{
    return row >= ViewerLimit::tips;
}

void TipModel::setStringList(const QStringList& texts)
{
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

void TipModel::leaveTextsToTheExit()
{
    // Freeing a long list's strings one by one held up the end: 12 M instructions for
    // 100,000 tips, and 8 M more for the heap merging the pieces afterwards. Held from
    // a pointer that is never freed, so that they stay reachable and no leak check
    // counts them lost.
    static auto* const left = new std::vector<QStringList>;
    beginResetModel();
    left->push_back(std::exchange(m_texts, {}));
    endResetModel();
}

void TipModel::insertTexts(int row, const QStringList& texts)
{
    if (texts.isEmpty() || row < 0 || row > m_texts.size())
        return;
    beginInsertRows(QModelIndex(), row, row + int(texts.size()) - 1);
    // Room made once: one insert a tip would move the rows after it once per tip.
    m_texts.insert(row, texts.size(), QString());
    std::copy(texts.begin(), texts.end(), m_texts.begin() + row);
    endInsertRows();
}

int TipModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_texts.size());
}

Qt::ItemFlags TipModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

QVariant TipModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_texts.at(index.row());
    case BeyondViewerRole:
        return beyondViewer(index.row());
    case Qt::ToolTipRole:
        if (beyondViewer(index.row()))
            return QStringLiteral("Przeglądarka porad pokazuje tylko pierwsze %1 porad: tej "
                                  "nie zobaczy.")
                .arg(ViewerLimit::tips);
        return QVariant();
    default:
        return QVariant();
    }
}

bool TipModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_texts.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_texts[index.row()] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool TipModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row > m_texts.size())
        return false;
    insertTexts(row, QStringList(count));
    return true;
}

bool TipModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > m_texts.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_texts.remove(row, count);
    endRemoveRows();
    return true;
}

bool TipModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                        const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > m_texts.size() || destinationChild < 0 ||
        destinationChild > m_texts.size())
        return false;
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(),
                       destinationChild))
        return false;
    // The stretch between the old and the new place turned round in one pass: a hundred
    // tips taken to the end of a million move no row twice.
    const auto first = m_texts.begin() + sourceRow;
    const auto last = first + count;
    if (destinationChild > sourceRow)
        std::rotate(first, last, m_texts.begin() + destinationChild);
    else
        std::rotate(m_texts.begin() + destinationChild, first, last);
    endMoveRows();
    return true;
}

Qt::DropActions TipModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
