// SPDX-License-Identifier: MIT
#include "TipDelegate.h"

#include "RuntimeErrorReport.h"
#include "ShownText.h"
#include "TipModel.h"
#include "TipText.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QHelpEvent>
#include <QIODevice>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace {

// Everything the style draws a row from, and what lies under it.
QByteArray drawnFrom(const QStyleOptionViewItem& option, const QBrush& under, qreal ratio,
                     const QStyle* style)
{
    // Whether the window is active only picks the colours: where the active ones are
    // the inactive ones, a row looks the same either way.
    QStyle::State state = option.state;
    QPalette::ColorGroup group = option.palette.currentColorGroup();
    if (option.palette.isEqual(QPalette::Active, QPalette::Inactive)) {
        state &= ~QStyle::State_Active;
        if (group == QPalette::Inactive)
            group = QPalette::Active;
    }
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << option.text << option.rect.size() << int(state) << int(option.features)
        << option.palette.cacheKey() << int(group) << option.font.key() << int(option.direction)
        << int(option.textElideMode) << int(option.displayAlignment) << int(option.viewItemPosition)
        << option.backgroundBrush.color() << int(option.backgroundBrush.style())
        << int(option.checkState) << option.icon.cacheKey() << option.decorationSize
        << int(option.decorationPosition) << int(option.decorationAlignment)
        << option.showDecorationSelected << under.color() << ratio << quintptr(style);
    return key;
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

void TipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(row.widget);
    const QTransform& transform = painter->worldTransform();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A row is kept only where it is drawn straight onto the list, whole pixels onto
    // whole pixels, over a plain background: there a copy is the same, pixel for pixel.
    if (!view || transform.type() > QTransform::TxTranslate ||
        transform.dx() != int(transform.dx()) || transform.dy() != int(transform.dy()) ||
        ratio != std::floor(ratio) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        row.backgroundBrush.style() != Qt::NoBrush) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* viewport = view->viewport();
    const QBrush under = viewport->palette().brush(viewport->backgroundRole());
    if (under.style() != Qt::SolidPattern || !under.isOpaque()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyle* style = view->style();
    // By row as well: each row is drawn for itself, tips that read the same included. A
    // muted row's palette is a new copy each time: the view's palette and the mark of
    // the muting stand for it.
    QStyleOptionViewItem keyed = row;
    keyed.palette = option.palette;
    const bool muted = index.data(TipModel::BeyondViewerRole).toBool();
    const QByteArray key = QByteArray::number(index.row()) + (muted ? " muted " : " ") +
                           drawnFrom(keyed, under, ratio, style);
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
        style->drawControl(QStyle::CE_ItemViewItem, &row, &onPixmap, view);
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
