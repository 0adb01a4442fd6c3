// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "ShownText.h"
#include "TipModel.h"
#include "TipText.h"

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(TipText::onOneLine(ShownText::of(value.toString())),
                                            locale);
}

void TipDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The theme's colour for text that is there but in the background, readable on its
    // own base in a light theme and a dark one alike.
    if (index.data(TipModel::BeyondViewerRole).toBool())
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
}
