// SPDX-License-Identifier: MIT
#include "TipModel.h"

#include "ViewerLimit.h"

bool TipModel::beyondViewer(int row)
{
    return row >= ViewerLimit::tips;
}

Qt::ItemFlags TipModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QStringListModel::flags(index);
    if (index.isValid())
        flags &= ~Qt::ItemIsDropEnabled;
    return flags;
}

QVariant TipModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case BeyondViewerRole:
        return beyondViewer(index.row());
    case Qt::ToolTipRole:
        if (beyondViewer(index.row()))
            return QStringLiteral("Przeglądarka porad pokazuje tylko pierwsze %1 porad: tej "
                                  "nie zobaczy.")
                .arg(ViewerLimit::tips);
        return QVariant();
    default:
        return QStringListModel::data(index, role);
    }
}
