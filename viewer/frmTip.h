// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"
#include "ProgramFolder.h"
#include "RandomSource.h"
#include "TimeOfDay.h"
#include "TipDeck.h"
#include "ViewerWarnings.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QPushButton;

// The viewer's window: one tip of the deck under "Czy wiesz że ...", buttons to step
// through the tips, and the show-at-start box whose state lives in "zevodu.ini".
class frmTip : public QDialog {
    Q_OBJECT

public:
    // programFolder is where the data files are: the running program's folder. The
    // warnings show the failures the viewer survives (message boxes by default).
    explicit frmTip(const FolderPath& programFolder, std::unique_ptr<RandomSource> random = nullptr,
                    TimeOfDay timeOfDay = secondsSinceMidnight,
                    std::unique_ptr<ViewerWarnings> warnings = nullptr);
    ~frmTip() override;

    // The start-up sequence. False when an error ended it; it has been reported.
    bool Form_Load();

protected:
    // The tip field's tooltip: the whole tip where the field cuts it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void showNextTip();
    void showPreviousTip();
    void showRandomTip();
    void storeShowAtStart();
    // Ctrl+C: the tip on show, as much of it as the viewer keeps, to the clipboard.
    void copyTip();

private:
    void createControls();
    void restoreShowAtStart();
    // Sets the box to what "zevodu.ini" holds now, as restoring it at start reads it.
    void showStoredState();
    // Sets the box to a state, 0, 1 or 2, without storing it.
    void showState(int state);
    // Throws RuntimeError when "zevodu.ini" cannot be written.
    void storeState();
    // Shows the deck's tip on show, its number and the number of tips.
    void ShowTip();
    // Shows the tip on show in a tooltip at the asked place if the field cuts it, and
    // hides any tooltip if not.
    void showCutTipWhole(const QPoint& place);

    ProgramFolder m_programFolder;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<ViewerWarnings> m_warnings;
    TipDeck m_deck;
    // "OK": ends the viewer; Enter and Esc too.
    QPushButton* cmdOK = nullptr;
    // "&Następny": the next tip.
    QPushButton* cmdNextTip = nullptr;
    // "&Poprzedni": the previous tip.
    QPushButton* Command1 = nullptr;
    // "&Losowa": a tip drawn at random.
    QPushButton* Command2 = nullptr;
    // "Pokazuj Tomvir": the show-at-start box, kept in "zevodu.ini".
    QCheckBox* Check1 = nullptr;
    // The white panel with the picture, the heading and the tip.
    QFrame* Picture1 = nullptr;
    // The heading "Czy wiesz że ...".
    QLabel* Label1 = nullptr;
    // The tip on show.
    QLabel* Tipsy = nullptr;
    // The number of the tip on show.
    QLabel* Label3 = nullptr;
    // The word "z" between the number and the count.
    QLabel* Label4 = nullptr;
    // How many tips there are.
    QLabel* Label5 = nullptr;
};
