// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QPlainTextEdit;

// The dialog in which a tip is corrected: its whole text in a field of several lines,
// its line breaks shown as breaks, sized for reading at the current font and resizable.
// Ctrl+Enter or OK accepts, Esc cancels.
class TipEditDialog : public QDialog {
    Q_OBJECT

public:
    explicit TipEditDialog(QWidget* parent = nullptr);

    // The text as the field shows it: each line break a LF.
    void setText(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_field = nullptr;
};
