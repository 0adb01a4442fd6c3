// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A word for the user where the selected tip's text is, with no box to answer. A text
// longer than that place is cut at a word and ends with a link that opens it whole, so
// that every notice can be read at any font size; a notice may offer one step to take
// at once, as a link. The text is shown as written, never as markup.
class NoticeLabel : public QLabel {
    Q_OBJECT

public:
    explicit NoticeLabel(QWidget* parent);

    // Shows the text, with the step's caption as a link where one is given.
    void tell(const QString& text, const QString& step = QString());
    // The whole text of the notice told last.
    const QString& wholeText() const { return m_text; }
    // True when the text shown is the whole text.
    bool showsWholeText() const { return m_whole; }

signals:
    // The link of the step was followed.
    void stepTaken();
    // The link to the whole text was followed.
    void wholeTextWanted(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows as many of the words as fit, all where they do.
    void fit();
    bool fits(const QString& html);
    QString html(const QString& shown, bool cut) const;
    void follow(const QString& link);

    QString m_text;
    QString m_step;
    bool m_whole = true;
};
