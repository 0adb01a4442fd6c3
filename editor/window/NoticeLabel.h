// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A word for the user where the selected tip's text is, with no box to answer. A text
// longer than that place is cut at a word and ends with a link that opens it whole, so
// that every notice can be read at any font size; a notice may offer steps to take at
// once, as links after it. The text is shown as written, never as markup, and it and
// its links in the colour of the text, which the theme keeps readable on the notice's
// ground.
class NoticeLabel : public QLabel {
    Q_OBJECT

public:
    explicit NoticeLabel(QWidget* parent);

    // Shows the text, with each step's caption as a link.
    void tell(const QString& text, const QStringList& steps = {});
    // The whole text of the notice told last.
    const QString& wholeText() const { return m_text; }
    // True when the text shown is the whole text.
    bool showsWholeText() const { return m_whole; }

signals:
    // The link of that step, counted from 0 among those told, was followed.
    void stepTaken(int step);
    // The link to the whole text was followed.
    void wholeTextWanted(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void chooseColours();
    QString link(const QString& target, const QString& caption) const;
    // Shows as many of the words as fit, all where they do.
    void fit();
    bool fits(const QString& html);
    QString html(const QString& shown, bool cut) const;
    void follow(const QString& link);

    QString m_text;
    QStringList m_steps;
    bool m_whole = true;
};
