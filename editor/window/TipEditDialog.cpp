// SPDX-License-Identifier: MIT
#include "TipEditDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Enough to read a long tip without scrolling much: lines, and characters a line.
constexpr int shownLines = 8;
constexpr int shownColumns = 60;

} // namespace

TipEditDialog::TipEditDialog(QWidget* parent)
    : QDialog(parent)
    , m_field(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Popraw Tomvir"));
    auto* prompt = new QLabel(QStringLiteral("Wpisz tutaj text Tomvir"), this);
    prompt->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("TipText"));
    m_field->setAccessibleName(prompt->text());
    m_field->setTabChangesFocus(true);
    m_field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Sized in lines and characters of the field's own font, so it grows with it.
    const QFontMetrics metrics = m_field->fontMetrics();
    const int frame = 2 * m_field->frameWidth() + 2 * int(m_field->document()->documentMargin());
    m_field->setMinimumSize(metrics.averageCharWidth() * shownColumns / 2 + frame,
                            metrics.lineSpacing() * shownLines + frame);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter makes a line break in the text; Ctrl with it accepts.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* accept = new QShortcut(keys, this);
        connect(accept, &QShortcut::activated, this, &QDialog::accept);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_field, 1);
    layout->addWidget(buttons);
    resize(std::max(sizeHint().width(), metrics.averageCharWidth() * shownColumns + frame),
           sizeHint().height());
}

void TipEditDialog::setText(const QString& text)
{
    m_field->setPlainText(text);
    m_field->moveCursor(QTextCursor::End);
}

QString TipEditDialog::text() const
{
    // The plain text would give a no-break space back as a space.
    QString text = m_field->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}
