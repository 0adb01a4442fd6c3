// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// Draws a tip on its one line of the list, its line breaks as spaces. A line shows a
// few dozen characters, so only the start of a very long tip is handed to the text
// layout. A tip the viewer never shows is drawn muted.
class TipDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
