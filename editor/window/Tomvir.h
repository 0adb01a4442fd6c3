// SPDX-License-Identifier: MIT
#pragma once

#include "EditorDialogs.h"
#include "EditorSession.h"

#include <QPersistentModelIndex>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class FindBar;
class NoticeLabel;
class QAction;
class QLabel;
class QPushButton;
class TipFinding;
class TipListView;

// The editor's window: the tip list with the selected tip's full text under it and
// five buttons down the right. It shows the session's list and what each of the
// session's steps tells, and asks the user what a step asks. However it is left, the
// list is saved first.
class Tomvir : public QWidget {
    Q_OBJECT

public:
    // The session must outlive the window.
    explicit Tomvir(EditorSession& session, std::unique_ptr<EditorDialogs> dialogs = nullptr);
    ~Tomvir() override;

    // Loads the tips; a file that exists but could not be read in full is reported,
    // and a list kept in the recovery folder is offered for import.
    // False when an error ended it; it has been reported.
    bool Form_Load();

protected:
    // Form_Unload: saves the list, unless the user chooses to stay.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void showSelectedTip();
    void addTip();
    // Double-click or Enter on a tip: correct it in the correction dialog.
    void editTip(const QModelIndex& index);
    void editSelectedTip();
    void moveTipUp();
    void moveTipDown();
    void moveTipToTop();
    void moveTipToBottom();
    // The step a notice offers: the tip just added to the top, selected.
    void moveAddedTipToTop();
    // Ctrl+R: the tips the viewer shows to the end of the list, so that it shows the
    // next ones.
    void moveViewersTipsToEnd();
    // Shift+F10: the list's context menu at the selected tip, as the Menu key opens it.
    void openContextMenu();
    void moveDroppedTip(int from, int to);
    void deleteTip();
    void clearTips();
    void showAbout();
    // Each selects the tip the change concerns, in view.
    void undo();
    void redo();
    // Ctrl+F: the find field, which shows only the tips that hold its text.
    void find();
    // Esc in the list, and before the whole list takes new tips: the whole list again.
    void endFinding();
    // Greys the actions that cannot act now.
    void updateActions();
    // Ctrl+I: tips from a text file the user picks, after the selected tip.
    void importTips();
    // The tips of that text file, after the selected tip, as one change.
    void importFile(const QString& path);
    // Ctrl+E: the tips to a text file the user picks.
    void exportTips();
    // Ctrl+S: writes the list now and stays.
    void saveNow();

private:
    void createControls();
    void createActions();
    QAction* makeAction(const QString& text, const QList<QKeySequence>& keys,
                        Qt::ShortcutContext context, void (Tomvir::*slot)());
    void addSeparator();
    // A tip's text from the dialog that ask opens, asked again while it holds
    // characters the file cannot hold and the user goes back to it; nothing on Cancel.
    std::optional<QString> askStorableText(const EditorSession::AskText& ask);
    // The tips read for an import, after the selected tip, as one change, once the user
    // has said yes where there is a question; what came of it is told.
    void bringIn(const EditorSession::Import& import);
    // A step a notice offers as a link: its caption, and what it does.
    struct Step {
        QString caption;
        std::function<void()> take;
    };
    // Says the sentences that are not empty over the text under the list, without a
    // box to answer, until another tip is selected or the list changes; offers the
    // steps, each as a link.
    void tell(const QStringList& sentences, std::vector<Step> steps = {});
    // Tells of a change to the list just made, with the link that undoes it, and, while
    // the list holds tips the viewer never shows, how many, with the link that brings
    // the next ones on.
    void tellChange(const QStringList& sentences);
    // The link that takes the viewer's tips to the end, where the list has more.
    std::vector<Step> viewerSteps();
    // The notice's link was followed, or its whole text read: the keys go to the list.
    void takeStep(int step);
    // Selects the tip in that row where the list box shows it, as the whole list where
    // finding hides it, and keeps it in view; nothing for -1.
    void showConcerned(int row);
    // Shows the problem of a step the session refused; false where it was made.
    bool refused(const EditorSession::Change& change);
    // Moves the selected tip to the row the function gives, and keeps it in view.
    void moveSelectedTip(const std::function<int()>& target);
    // The selected tip stays in the list's view, wherever it went.
    void keepSelectedInView();
    // True when the program may end: the list is saved, or the user gave it up.
    bool SaveAndQuit();

    std::unique_ptr<EditorDialogs> m_dialogs;
    EditorSession& m_session;
    // The session's parts, which the window's own names keep short.
    ShownTips& m_tips;
    TipEdits& m_edits;
    EditorEnd& m_end;
    // The tip the notice offers to move, for as long as it is in the list.
    QPersistentModelIndex m_addedTip;
    // The steps the notice offers, and the place of the undo stack it was told at: a
    // change after it, or an undo, makes it out of date.
    std::vector<Step> m_noticeSteps;
    int m_noticeIndex = 0;

    // The tips, one line each.
    TipListView* List1 = nullptr;
    // The selected tip's full text.
    QLabel* Label1 = nullptr;
    // "&Dodaj poradę": adds a tip.
    QPushButton* Command1 = nullptr;
    // "&Usuń poradę": deletes the selected tip.
    QPushButton* Command2 = nullptr;
    // "&Czyść": clears the list.
    QPushButton* Command3 = nullptr;
    // "&Autor": the author message.
    QPushButton* Command4 = nullptr;
    // "&Koniec": saves and ends.
    QPushButton* Command5 = nullptr;

    // Over the selected tip's text, for a word the user should not miss.
    NoticeLabel* m_notice = nullptr;
    // With its find field under the list; none until the user first finds.
    TipFinding* m_finding = nullptr;
    QAction* m_correctAction = nullptr;
    QAction* m_moveUpAction = nullptr;
    QAction* m_moveDownAction = nullptr;
    QAction* m_moveToTopAction = nullptr;
    QAction* m_moveToBottomAction = nullptr;
    QAction* m_viewersTipsAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
};
