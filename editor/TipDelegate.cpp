// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "ShownText.h"
#include "TipList.h"

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(TipList::onOneLine(ShownText::of(value.toString())),
                                            locale);
}
