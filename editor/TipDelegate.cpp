// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "ShownText.h"
#include "TipText.h"

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(TipText::onOneLine(ShownText::of(value.toString())),
                                            locale);
}
