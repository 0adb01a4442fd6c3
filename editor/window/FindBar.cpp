// SPDX-License-Identifier: MIT
#include "FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The thousands apart by a space that does not break, as Polish text writes a number
// from 1 000 on (the locale's own rule groups only from 10 000).
QString grouped(int number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > (number < 0 ? 1 : 0); at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

} // namespace

FindBar::FindBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    // Laid over the text under the list, which must not show through.
    setAutoFillBackground(true);
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setAccessibleName(QStringLiteral("Znajdź poradę"));
    m_field->setPlaceholderText(QStringLiteral("Znajdź poradę"));
    m_field->setClearButtonEnabled(true);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_count->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_field, 1);
    row->addWidget(m_count);
    row->setAlignment(Qt::AlignTop);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::textChanged);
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
    m_field->selectAll();
}

void FindBar::showCount(int found, int total)
{
    // "14 z 3163" alone reads as the fourteenth of them: said as a count.
    m_count->setText(QStringLiteral("Znaleziono: %1 z %2").arg(grouped(found), grouped(total)));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            emit stepRequested(-1);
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
