#pragma once

#include <QStyledItemDelegate>

// Draws a tip on its one line of the list. A line shows a few dozen characters, so
// only the start of a very long tip is handed to the text layout.
class TipDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Characters of a tip that any view of it lays out; the rest is cut off unseen.
    static constexpr qsizetype shownLength = 2000;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
