// SPDX-License-Identifier: MIT
#pragma once

#include "TipText.h"

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a tip on its one line of the list, its line breaks as spaces. A line shows a
// few dozen characters, so only the start of a very long tip is handed to the text
// layout. A tip the viewer never shows is drawn muted. While tips are found, a row
// whose match lies past its end is drawn from a little before the match, and the
// match is in bold. A row is drawn once as the style draws it and kept: the list is
// drawn again whenever it or its window gains or loses the focus, and cutting each tip
// to its row again is most of the work of drawing it.
class TipDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // What a row shows: its line of text and, while tips are found, where the match is
    // in it.
    struct Line {
        QString text;
        TipText::Span match;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    Line shownLine(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A muted row's tool tip holds the tip, as plain text, and then why it is muted.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The row's options with the line it shows, and the match in it.
    QStyleOptionViewItem shownRow(const QStyleOptionViewItem& option, const QModelIndex& index,
                                  TipText::Span& match) const;

    // By what a row is drawn from, for a few screenfuls of rows, each as it looks with
    // the focus and without.
    mutable QCache<QByteArray, QPixmap> m_drawn{64};
};
