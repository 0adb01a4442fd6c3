// SPDX-License-Identifier: MIT
#include "TipText.h"

#include "Cp1250.h"

#include <algorithm>

QString TipText::storedForm(const QString& typed)
{
    return Cp1250::storedForm(withTypographicQuotes(onOneLine(typed)));
}

QString TipText::corrected(const QString& old, const QString& typedAsIs)
{
    // A letter pasted as a base letter and a combining mark must meet its mark before
    // the unchanged start is found, or the mark alone would be stored, as "?".
    const QString typed = Cp1250::composed(typedAsIs);
    const qsizetype limit = std::min(old.size(), typed.size());
    qsizetype start = 0;
    while (start < limit && old.at(start) == typed.at(start))
        ++start;
    qsizetype end = 0;
    while (end < limit - start && old.at(old.size() - 1 - end) == typed.at(typed.size() - 1 - end))
        ++end;
    // Never split a character of two UTF-16 units between kept and stored parts.
    if (start > 0 && typed.at(start - 1).isHighSurrogate())
        --start;
    if (end > 0 && typed.at(typed.size() - end).isLowSurrogate())
        --end;
    const QString changed = typed.mid(start, typed.size() - start - end);
    return old.left(start) + storedForm(changed) + old.right(end);
}

QString TipText::unstorable(const QString& typed)
{
    return Cp1250::unencodable(typed);
}

QString TipText::onOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

QString TipText::withTypographicQuotes(const QString& text)
{
    if (!text.contains(u'"'))
        return text;
    QString result = text;
    bool opening = true;
    for (QChar& c : result) {
        if (c == u'"') {
            c = opening ? u'„' : u'”';
            opening = !opening;
        }
    }
    return result;
}
