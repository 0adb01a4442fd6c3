// SPDX-License-Identifier: MIT
#include "NoticeLabel.h"

#include "RuntimeErrorReport.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace {

// Followed by the step's place among the steps.
const QString stepLink = QStringLiteral("step");
const QString wholeLink = QStringLiteral("whole");

// Text that every reader can tell from its ground: the contrast of body text in the
// guidelines for accessible web content.
constexpr double readableContrast = 4.5;

double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& one, const QColor& other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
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
    chooseColours();
    connect(this, &QLabel::linkActivated, this, &NoticeLabel::follow);
}

void NoticeLabel::chooseColours()
{
    // The tool tips' colours set a notice apart from the tip's text; where a theme made
    // them hard to read, the list's own pair, which themes keep readable, takes over.
    const QPalette& colours = palette();
    const bool tipColoursRead = contrast(colours.color(QPalette::ToolTipBase),
                                         colours.color(QPalette::ToolTipText)) >= readableContrast;
    const QPalette::ColorRole ground = tipColoursRead ? QPalette::ToolTipBase : QPalette::Base;
    const QPalette::ColorRole text = tipColoursRead ? QPalette::ToolTipText : QPalette::Text;
    // Each new role tells the label of a change of palette, which brings it back here.
    if (backgroundRole() != ground)
        setBackgroundRole(ground);
    if (foregroundRole() != text)
        setForegroundRole(text);
}

QString NoticeLabel::link(const QString& target, const QString& caption) const
{
    // Rich text gives a link the application's link colour, whatever the label's
    // palette: a dark theme's light blue on the notice's light ground cannot be read.
    // Underlined in the text's own colour, a link stays readable and still a link.
    return QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: underline\">%3</a>")
        .arg(target, palette().color(foregroundRole()).name(), caption.toHtmlEscaped());
}

void NoticeLabel::tell(const QString& text, const QStringList& steps)
{
    m_text = text;
    m_steps = steps;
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
    if (event->type() == QEvent::PaletteChange)
        chooseColours();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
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
    // A cut after a whole sentence needs no "…" of its own: the link says there is more.
    if (cut)
        body += (shown.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral("… ")) +
                link(wholeLink, QStringLiteral("Więcej…"));
    for (qsizetype step = 0; step < m_steps.size(); ++step)
        body += u' ' + link(stepLink + QString::number(step), m_steps.at(step));
    return body;
}

void NoticeLabel::follow(const QString& target)
{
    if (target == wholeLink) {
        emit wholeTextWanted(m_text);
    } else if (target.startsWith(stepLink)) {
        bool number = false;
        const int step = target.mid(stepLink.size()).toInt(&number);
        if (number && step >= 0 && step < m_steps.size())
            emit stepTaken(step);
    }
}
