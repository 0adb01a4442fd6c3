// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The find field with the count of found tips under it, shown only while the user is
// finding. The keys that move in the list or end the finding are told to the
// window; every other key edits the text.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    // Shows the bar with its field focused and its text selected, to type over.
    void open();
    void showCount(int found, int total);
    // While the bar is shown it lies at the foot of the widget's place, ending at bottom
    // (in their parent), and the widget gives up the height it takes, spacing included,
    // until the bar is hidden.
    void shareFootOf(QWidget* widget, int bottom, int spacing);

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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* m_field = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_sharing = nullptr;
    // The shared widget's whole place, which it has again when the bar is hidden.
    QRect m_sharedPlace;
    int m_bottom = 0;
    int m_spacing = 0;
};
