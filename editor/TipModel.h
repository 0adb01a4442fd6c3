// SPDX-License-Identifier: MIT
#pragma once

#include <QStringListModel>

// The tips as the list box holds them. A dragged tip lands between rows, never onto
// one: a row that took a drop would have its text replaced by the dragged tip's.
class TipModel : public QStringListModel {
    Q_OBJECT

public:
    using QStringListModel::QStringListModel;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
};
