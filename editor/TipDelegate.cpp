// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "ShownText.h"

namespace {

// A row is one line: a line break inside a tip shows as a space there, and the label
// under the list shows the tip with its lines.
QString onOneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

} // namespace

QString TipDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(onOneLine(ShownText::of(value.toString())), locale);
}
