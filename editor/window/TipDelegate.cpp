// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "FoundMatch.h"
#include "RuntimeErrorReport.h"
#include "ShownText.h"
#include "TipFilter.h"
#include "TipModel.h"
#include "TipText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDataStream>
#include <QHelpEvent>
#include <QIODevice>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

// The state bits that change how a row looks: its colours and its focus frame.
constexpr QStyle::State drawnState = QStyle::State_Enabled | QStyle::State_Active |
                                     QStyle::State_Selected | QStyle::State_HasFocus |
                                     QStyle::State_MouseOver;

// What a kept row is drawn from: the line of text it shows, its size and font, the state
// and colours it is drawn in, the match marked on it, and what lies under it. Anything
// else a row could have (a picture, a check box, a background of its own) the style
// draws each time.
QByteArray drawnFrom(const QStyleOptionViewItem& option, const QPalette& colours, bool muted,
                     TipText::Span match, const QBrush& under, qreal ratio, const QStyle* style)
{
    // Whether the window is active only picks the colours: where the active ones are
    // the inactive ones, a row looks the same either way.
    QStyle::State state = option.state & drawnState;
    QPalette::ColorGroup group = option.palette.currentColorGroup();
    if (colours.isEqual(QPalette::Active, QPalette::Inactive)) {
        state &= ~QStyle::State_Active;
        if (group == QPalette::Inactive)
            group = QPalette::Active;
    }
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << option.text << option.rect.size() << option.font.key() << int(state) << int(group)
        << colours.cacheKey() << muted << bool(option.features & QStyleOptionViewItem::Alternate)
        << int(option.direction) << match.start << match.length << under.color() << ratio
        << quintptr(style);
    return key;
}

// Only rows of text alone are kept.
bool textAlone(const QStyleOptionViewItem& option)
{
    const auto plain = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::Alternate;
    return !(option.features & ~plain) && option.backgroundBrush.style() == Qt::NoBrush;
}

// Where the row's text is drawn, as the style lays it out inside its margins.
QRect textRect(const QStyleOptionViewItem& option, const QStyle* style, const QWidget* widget)
{
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget)
        .adjusted(margin, 0, -margin, 0);
}

// A line that shows the match: from a little before it, "…" where the start was cut,
// when the line would end before the match does. The match follows the cut.
void showMatch(QStyleOptionViewItem& option, TipText::Span& match, const QStyle* style,
               const QWidget* widget)
{
    const QString& text = option.text;
    const qsizetype end = match.start + match.length;
    const int width = textRect(option, style, widget).width();
    // No character is narrower than a pixel: a match that far in is past the end, and
    // only a short start is worth measuring.
    if (end <= width && QFontMetrics(option.font).horizontalAdvance(text.left(end)) <= width)
        return;
    option.text = FoundMatch::fromBefore(text, match);
}

// The row's text with its match in bold, where and in the colour the style draws the
// text; "…" at the end where the line is cut there.
void drawMarkedText(QPainter* painter, const QStyleOptionViewItem& option, TipText::Span match,
                    const QStyle* style, const QWidget* widget)
{
    const QRect rect = textRect(option, style, widget);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextOption layoutOption(QStyle::visualAlignment(option.direction, option.displayAlignment));
    layoutOption.setWrapMode(QTextOption::NoWrap);
    layoutOption.setTextDirection(option.direction);
    QTextLayout layout(option.text, option.font, painter->device());
    layout.setTextOption(layoutOption);
    const auto layOut = [&](const QString& text) {
        layout.setText(text);
        // Up to the cut, where the line is cut within the match.
        const qsizetype length = std::min(match.length, text.size() - match.start);
        layout.setFormats({{int(match.start), int(std::max<qsizetype>(0, length)), bold}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(rect.width());
        layout.endLayout();
        return line;
    };
    QTextLine line = layOut(option.text);
    if (line.naturalTextWidth() > rect.width()) {
        const QString ellipsis = QStringLiteral("…");
        const int room = rect.width() - QFontMetrics(option.font).horizontalAdvance(ellipsis);
        const int cut = line.xToCursor(std::max(0, room), QTextLine::CursorOnCharacter);
        line = layOut(option.text.left(cut) + ellipsis);
    }
    QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const qreal top = rect.top() + (rect.height() - line.height()) / 2;
    layout.draw(painter, QPointF(rect.left(), top));
}

// The row as the style draws it, its text marked where a match is.
void drawRow(QPainter* painter, const QStyleOptionViewItem& option, TipText::Span match,
             const QStyle* style, const QWidget* widget)
{
    if (match.start < 0) {
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
        return;
    }
    QStyleOptionViewItem withoutText = option;
    withoutText.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &withoutText, painter, widget);
    drawMarkedText(painter, option, match, style, widget);
}

} // namespace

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

QStyleOptionViewItem TipDelegate::shownRow(const QStyleOptionViewItem& option,
                                           const QModelIndex& index, TipText::Span& match) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    match = {};
    const QString found = index.data(TipFilter::FoundTextRole).toString();
    if (found.isEmpty())
        return row;
    row.text = FoundMatch::line(index.data(Qt::DisplayRole).toString(), found, match);
    if (match.start < 0)
        return row;
    // A row may be laid out wider than the list: the match is shown, and the line cut,
    // where the list ends.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(row.widget))
        row.rect.setRight(std::min(row.rect.right(), view->viewport()->rect().right()));
    showMatch(row, match, row.widget ? row.widget->style() : QApplication::style(), row.widget);
    return row;
}

TipDelegate::Line TipDelegate::shownLine(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    TipText::Span match;
    const QStyleOptionViewItem row = shownRow(option, index, match);
    return {row.text, match};
}

void TipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    TipText::Span match;
    const QStyleOptionViewItem row = shownRow(option, index, match);
    const auto* view = qobject_cast<const QAbstractItemView*>(row.widget);
    QStyle* style = view ? view->style() : QApplication::style();
    const QTransform& transform = painter->worldTransform();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A row is kept only where it is drawn straight onto the list, whole pixels onto
    // whole pixels, over a plain background: there a copy is the same, pixel for pixel.
    const QBrush under =
        view ? view->viewport()->palette().brush(view->viewport()->backgroundRole()) : QBrush();
    if (!view || transform.type() > QTransform::TxTranslate ||
        transform.dx() != int(transform.dx()) || transform.dy() != int(transform.dy()) ||
        ratio != std::floor(ratio) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || !textAlone(row) ||
        under.style() != Qt::SolidPattern || !under.isOpaque()) {
        drawRow(painter, row, match, style, row.widget);
        return;
    }
    // A muted row's palette is a new copy each time: the view's palette and the mark of
    // the muting stand for it.
    const bool muted = index.data(TipModel::BeyondViewerRole).toBool();
    const QByteArray key = drawnFrom(row, option.palette, muted, match, under, ratio, style);
    QPixmap pixmap;
    if (const QPixmap* drawn = m_drawn.object(key)) {
        pixmap = *drawn;
    } else {
        pixmap = QPixmap((QSizeF(row.rect.size()) * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(under.color());
        QPainter onPixmap(&pixmap);
        onPixmap.setRenderHints(painter->renderHints());
        onPixmap.setFont(painter->font());
        onPixmap.setPen(painter->pen());
        onPixmap.setLayoutDirection(painter->layoutDirection());
        onPixmap.translate(-row.rect.topLeft());
        drawRow(&onPixmap, row, match, style, view);
        onPixmap.end();
        m_drawn.insert(key, new QPixmap(pixmap));
    }
    painter->drawPixmap(row.rect.topLeft(), pixmap);
}

bool TipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString note = index.data(Qt::ToolTipRole).toString();
    if (!event || event->type() != QEvent::ToolTip || note.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    RuntimeErrorReport::guard([&] {
        const QString tip =
            TipText::forEditing(ShownText::of(index.data(Qt::DisplayRole).toString()));
        QToolTip::showText(event->globalPos(),
                           QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p><p>%2</p>")
                               .arg(tip.toHtmlEscaped(), note.toHtmlEscaped()),
                           view, view->visualRect(index));
    });
    return true;
}
