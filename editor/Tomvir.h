#pragma once

#include "EditorDialogs.h"
#include "FolderPath.h"
#include "TipList.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QListView;
class QPushButton;

// The editor's window: the tip list with the selected tip's full text under it and
// five buttons down the right. However it is left, the list is saved first.
class Tomvir : public QWidget {
    Q_OBJECT

public:
    // programFolder is where "zevodu.dat" is: the running program's folder.
    explicit Tomvir(const FolderPath& programFolder,
                    std::unique_ptr<EditorDialogs> dialogs = nullptr);
    ~Tomvir() override;

    // Loads the tips; a file that exists but could not be read in full is reported.
    void Form_Load();

    TipList& tips() { return m_tips; }

    // Leaving with nobody to ask (the session ends, a signal, the display is gone):
    // saves as closing the window does, but where closing would ask first, or the
    // save fails, the file is left as it is and the reason goes to standard error.
    // Saves at most once, however often it is called. True when the list is saved.
    bool saveUnattended();

protected:
    // Form_Unload: saves the list, unless the user chooses to stay after a failure.
    void closeEvent(QCloseEvent* event) override;
    // The first key, click or turn of the wheel on the list lays all of it out.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void showSelectedTip();
    void addTip();
    // Double-click or Enter on a tip: correct it in the input dialog.
    void editTip(const QModelIndex& index);
    void editSelectedTip();
    void moveTipUp();
    void moveTipDown();
    void deleteTip();
    void clearTips();
    void showAbout();

private:
    void createControls();
    void centreOnScreen();
    void layOutInBatchesUntilUsed();
    void layOutInOnePass();
    // The list view and the parts of it that take the user's keys, clicks and wheel.
    std::array<QObject*, 3> listParts() const;
    // True when the program may end: the list is saved, or the user gave it up.
    bool SaveAndQuit();

    FolderPath m_programFolder;
    std::unique_ptr<EditorDialogs> m_dialogs;
    TipList m_tips;
    std::optional<QString> m_loadProblem;
    bool m_ended = false;
    bool m_savedUnattended = false;

    QListView* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
};
