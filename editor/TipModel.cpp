// SPDX-License-Identifier: MIT
#include "TipModel.h"

Qt::ItemFlags TipModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QStringListModel::flags(index);
    // Only real rows lose the drop flag. The invalid root keeps it, so drops between rows still
    // land.
    if (index.isValid())
        flags &= ~Qt::ItemIsDropEnabled;
    return flags;
}
