// SPDX-License-Identifier: MIT
#pragma once

#include <QListView>
#include <array>

// The list box of tips: one line a tip, cut with "…", one tip always selected once
// one is (only a removal leaves none), and tips reordered by dragging them between
// rows. A long list loaded at start is laid out a part at a time until first used.
class TipListView : public QListView {
    Q_OBJECT

public:
    explicit TipListView(QWidget* parent = nullptr);

    // Lays out the loaded list in batches once the window is up; the first key,
    // click or turn of the wheel on the list, or any change to it, lays out the rest.
    void layOutInBatchesUntilUsed();
    // The row a tip dragged from row from ends up in when dropped at that point of the
    // viewport: before or after the row under it, by the half it falls in.
    int rowAfterDrop(int from, const QPoint& position) const;

signals:
    // A tip was dragged from one row and dropped so that it belongs in row to.
    void tipDropped(int from, int to);
    // A file was dropped onto the list from another program, to bring its tips in.
    void fileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutInOnePass();
    // The view and the parts of it that keys and clicks reach.
    std::array<QObject*, 3> parts();
    // The row the dropped tip was dragged from, or -1.
    int draggedRow(const QDropEvent* event) const;
};
