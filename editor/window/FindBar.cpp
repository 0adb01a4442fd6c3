// SPDX-License-Identifier: MIT
#include "FindBar.h"

#include "PolishCount.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

FindBar::FindBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setAccessibleName(QStringLiteral("Znajdź poradę"));
    m_field->setPlaceholderText(QStringLiteral("Znajdź poradę"));
    m_field->setClearButtonEnabled(true);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_count->setTextFormat(Qt::PlainText);
    // The count under the field: beside it, it would leave the field too narrow to
    // read what is typed.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_field);
    rows->addWidget(m_count);
    // Up, Down, Enter and Esc reach eventFilter() before the field sees them; every other key goes
    // on to the field.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::textChanged);
    // The bar starts hidden; open() shows it.
    hide();
}

QString FindBar::text() const
{
    return m_field->text();
}

void FindBar::open()
{
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets the next keystroke replace the previous search.
    m_field->selectAll();
}

void FindBar::showCount(int found, int total)
{
    // "14 z 3163" alone reads as the fourteenth of them: said as a count.
    m_count->setText(QStringLiteral("Znaleziono: %1 z %2")
                         .arg(PolishCount::written(found), PolishCount::written(total)));
}

void FindBar::shareFootOf(QWidget* widget, int bottom, int spacing)
{
    m_sharing = widget;
    // The place is taken once, here, so the widget must already be laid out; a later change to its
    // geometry is lost when the bar hides.
    m_sharedPlace = widget->geometry();
    m_bottom = bottom;
    m_spacing = spacing;
}

void FindBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_sharing)
        return;
    const int height = sizeHint().height();
    // For example, with m_bottom 400 and a bar 30 high, the bar covers 370 to 399.
    const int top = m_bottom - height;
    setGeometry(m_sharedPlace.left(), top, m_sharedPlace.width(), height);
    QRect shared = m_sharedPlace;
    // QRect's bottom is inclusive, hence the -1: with spacing 6 the widget ends at 363, leaving
    // exactly six free rows (364 to 369); std::min never makes it taller than its own place.
    shared.setBottom(std::min(m_sharedPlace.bottom(), top - m_spacing - 1));
    m_sharing->setGeometry(shared);
}

void FindBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_sharing)
        m_sharing->setGeometry(m_sharedPlace);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            emit stepRequested(-1);
            // Returning true eats the key, so the field never acts on it.
            return true;
        case Qt::Key_Down:
            emit stepRequested(+1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit accepted();
            return true;
        case Qt::Key_Escape:
            emit closeRequested();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
