// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "ShownText.h"

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(ShownText::of(value.toString()), locale);
}
