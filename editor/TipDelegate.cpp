#include "TipDelegate.h"

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(value.toString().left(shownLength), locale);
}
