// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The find field with its count of found tips ("12 z 3000"), shown only while the
// user is finding. The keys that move in the list or end the finding are told to the
// window; every other key edits the text.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    // Shows the bar with its field focused and its text selected, to type over.
    void open();
    void showCount(int found, int total);

signals:
    void textChanged(const QString& text);
    // Up (-1) or Down (+1) in the field: the next found tip.
    void stepRequested(int step);
    // Enter: on to the found tips in the list.
    void accepted();
    // Esc: the finding ends.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field = nullptr;
    QLabel* m_count = nullptr;
};
