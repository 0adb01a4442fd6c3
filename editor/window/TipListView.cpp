// SPDX-License-Identifier: MIT
#include "TipListView.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

TipListView::TipListView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // Rows are cut to the list's width: a scroll bar for the longest tip would only
    // hide the last row.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void TipListView::layOutInBatchesUntilUsed()
{
    // A long list shows only a handful of its rows at first: laying out every row before
    // the window shows would hold it back. Keys, clicks and changes need every row placed
    // (End, or scrolling to a new tip, would go astray otherwise), so the first of them
    // lays out the rest.
    setLayoutMode(QListView::Batched);
    setBatchSize(5000);
    for (QObject* part : parts())
        part->installEventFilter(this);
    const QAbstractItemModel* tips = model();
    connect(tips, &QAbstractItemModel::rowsInserted, this, &TipListView::layOutInOnePass);
    connect(tips, &QAbstractItemModel::rowsRemoved, this, &TipListView::layOutInOnePass);
    connect(tips, &QAbstractItemModel::rowsMoved, this, &TipListView::layOutInOnePass);
    connect(tips, &QAbstractItemModel::modelReset, this, &TipListView::layOutInOnePass);
    connect(tips, &QAbstractItemModel::layoutChanged, this, &TipListView::layOutInOnePass);
}

std::array<QObject*, 3> TipListView::parts()
{
    return {this, viewport(), verticalScrollBar()};
}

void TipListView::layOutInOnePass()
{
    if (layoutMode() == QListView::SinglePass)
        return;
    setLayoutMode(QListView::SinglePass);
    doItemsLayout();
    for (QObject* part : parts())
        part->removeEventFilter(this);
}

bool TipListView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Access keys and shortcuts change the list through the model, whose signals lay
    // it out; Alt+K should not lay out a long list only to leave it.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        layOutInOnePass();
        break;
    default:
        break;
    }
    return QListView::eventFilter(watched, event);
}

QItemSelectionModel::SelectionFlags TipListView::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    // A click beside the tips, or Ctrl with a click or Space on the selected one,
    // would leave none selected, and Delete with nothing to delete.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

int TipListView::rowAfterDrop(int from, const QPoint& position) const
{
    // Onto a row counts as before or after it, by the half it falls in, as the drop
    // indicator shows it.
    const QModelIndex target = indexAt(position);
    int before = model()->rowCount();
    if (target.isValid())
        before = position.y() >= visualRect(target).center().y() ? target.row() + 1 : target.row();
    return before > from ? before - 1 : before;
}

int TipListView::draggedRow(const QDropEvent* event) const
{
    // The view accepts drags from itself alone, in the model's own format: the row,
    // the column and the item's data for each dragged item.
    const QString format = model()->mimeTypes().value(0);
    QByteArray encoded = event->mimeData()->data(format);
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    int row = -1;
    int column = -1;
    stream >> row >> column;
    return stream.status() == QDataStream::Ok ? row : -1;
}

namespace {

// The local file a drag from a file manager carries, or nothing. Only tips move within
// the list; a file from elsewhere comes in as a copy, and the drag is taken as such.
QString takeDroppedFile(QDropEvent* event, const QWidget* list)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (event->source() == list || urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return urls.first().toLocalFile();
}

} // namespace

void TipListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (takeDroppedFile(event, this).isEmpty())
        QListView::dragEnterEvent(event);
}

void TipListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (takeDroppedFile(event, this).isEmpty())
        QListView::dragMoveEvent(event);
}

void TipListView::dropEvent(QDropEvent* event)
{
    if (const QString file = takeDroppedFile(event, this); !file.isEmpty()) {
        emit fileDropped(file);
        return;
    }
    // The move is the list's to make, so that it can be undone; the view's own drop
    // handling would write the tip over a row, or remove the dragged row afterwards.
    const int from = draggedRow(event);
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (from < 0 || from >= model()->rowCount())
        return;
    const int to = rowAfterDrop(from, event->position().toPoint());
    if (to != from)
        emit tipDropped(from, to);
}
