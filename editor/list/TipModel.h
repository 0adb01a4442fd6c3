// SPDX-License-Identifier: MIT
#pragma once

#include <QStringListModel>

// The tips as the list box holds them. A dragged tip lands between rows, never onto
// one: a row that took a drop would have its text replaced by the dragged tip's.
// The tips past those the viewer keeps say so.
class TipModel : public QStringListModel {
    Q_OBJECT

public:
    enum Role {
        // True for a tip the viewer never shows: it lies past the tips it keeps.
        BeyondViewerRole = Qt::UserRole,
    };

    using QStringListModel::QStringListModel;

    // True for a row the viewer never shows.
    static bool beyondViewer(int row);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
