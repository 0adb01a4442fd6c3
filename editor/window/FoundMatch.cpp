// SPDX-License-Identifier: MIT
#include "FoundMatch.h"

#include "ShownText.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <climits>

qsizetype FoundMatch::shownFrom(const QString& text, qsizetype matchStart)
{
    constexpr qsizetype before = 12;
    qsizetype from = std::max<qsizetype>(0, matchStart - before);
    for (qsizetype at = from; at < matchStart; ++at) {
        if (at > 0 && text.at(at - 1).isSpace()) {
            from = at;
            break;
        }
    }
    while (from > 0 &&
           (text.at(from).isLowSurrogate() || text.at(from).category() == QChar::Mark_NonSpacing))
        --from;
    return from;
}

QString FoundMatch::fromBefore(const QString& text, TipText::Span& match)
{
    const qsizetype from = shownFrom(text, match.start);
    if (from == 0)
        return ShownText::of(text);
    const QString cut = QStringLiteral("…");
    match.start += cut.size() - from;
    return cut + text.mid(from, ShownText::limit);
}

QString FoundMatch::line(const QString& tip, QStringView folded, TipText::Span& match)
{
    const QString start = TipText::onOneLine(ShownText::of(tip));
    match = TipText::foundIn(start, folded);
    if (match.start >= 0 || tip.size() <= ShownText::limit)
        return start;
    // Only here is the whole tip searched: a tip of megabytes is rare, a match past its
    // laid out start rarer still.
    TipText::Span far = TipText::foundIn(tip, folded);
    if (far.start < 0)
        return start;
    // Found again in the line, whose line breaks are spaces: the first match in it is
    // this one, as none stands before it.
    const QString shown = TipText::onOneLine(fromBefore(tip, far));
    match = TipText::foundIn(shown, folded);
    return shown;
}

QString FoundMatch::underList(const QString& tip, QStringView folded, const QLabel& label)
{
    const QString start = ShownText::of(tip);
    TipText::Span match = TipText::foundIn(start, folded);
    if (match.start < 0 && tip.size() > ShownText::limit)
        match = TipText::foundIn(tip, folded);
    if (match.start < 0)
        return start;
    const QRect room = label.contentsRect();
    const QRect needed = QFontMetrics(label.font())
                             .boundingRect(QRect(0, 0, room.width(), INT_MAX / 2),
                                           int(label.alignment()) | Qt::TextWordWrap,
                                           tip.left(match.start + match.length));
    if (match.start + match.length <= start.size() && needed.height() <= room.height())
        return start;
    return fromBefore(tip, match);
}
