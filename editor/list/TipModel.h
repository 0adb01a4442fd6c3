// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The tips as the list box holds them. A dragged tip lands between rows, never onto
// one: a row that took a drop would have its text replaced by the dragged tip's.
// The tips past those the viewer keeps say so. Any number of tips comes in or goes
// in one step, so that the views and the finding take them in one pass too.
class TipModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // True for a tip the viewer never shows: it lies past the tips it keeps.
        BeyondViewerRole = Qt::UserRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // True for a row the viewer never shows.
    static bool beyondViewer(int row);

    const QStringList& stringList() const { return m_texts; }
    // Every tip anew: the views start over.
    void setStringList(const QStringList& texts);
    // Puts the tips before the tip in that row, the first of them in that row.
    void insertTexts(int row, const QStringList& texts);
    // The program ends with these tips: they stay in memory until the process ends,
    // which takes its memory back at once, and the model holds none from then on.
    void leaveTextsToTheExit();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    Qt::DropActions supportedDropActions() const override;

private:
    QStringList m_texts;
};
