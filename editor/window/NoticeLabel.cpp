// SPDX-License-Identifier: MIT
#include "NoticeLabel.h"

#include "RuntimeErrorReport.h"

#include <QEvent>

namespace {

const QString stepLink = QStringLiteral("step");
const QString wholeLink = QStringLiteral("whole");

QString link(const QString& target, const QString& caption)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, caption.toHtmlEscaped());
}

} // namespace

NoticeLabel::NoticeLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    // A link in the theme's own link colour can be unreadable on the tool tip colours of
    // a dark theme; underlined in the text's colour it stays readable and still a link.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Link, colours.color(group, QPalette::ToolTipText));
        colours.setColor(group, QPalette::LinkVisited, colours.color(group, QPalette::ToolTipText));
    }
    setPalette(colours);
    connect(this, &QLabel::linkActivated, this, &NoticeLabel::follow);
}

void NoticeLabel::tell(const QString& text, const QString& step)
{
    m_text = text;
    m_step = step;
    fit();
}

void NoticeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    RuntimeErrorReport::guard([this] { fit(); });
}

void NoticeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        RuntimeErrorReport::guard([this] { fit(); });
}

void NoticeLabel::fit()
{
    m_whole = fits(html(m_text, false));
    if (m_whole)
        return;
    // The most words that fit with the link to the rest: whether a prefix fits only
    // grows less likely as it grows.
    const QStringList words = m_text.split(u' ');
    qsizetype low = 0;
    qsizetype high = words.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(html(words.mid(0, middle).join(u' '), true)))
            low = middle;
        else
            high = middle - 1;
    }
    setText(html(words.mid(0, low).join(u' '), true));
}

bool NoticeLabel::fits(const QString& html)
{
    setText(html);
    return heightForWidth(width()) <= height();
}

QString NoticeLabel::html(const QString& shown, bool cut) const
{
    QString body = shown.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    if (cut)
        body += QStringLiteral("… ") + link(wholeLink, QStringLiteral("Więcej…"));
    if (!m_step.isEmpty())
        body += u' ' + link(stepLink, m_step);
    return body;
}

void NoticeLabel::follow(const QString& target)
{
    if (target == stepLink)
        emit stepTaken();
    else if (target == wholeLink)
        emit wholeTextWanted(m_text);
}
