// SPDX-License-Identifier: MIT
#pragma once

#include "EditorEnd.h"
#include "FolderPath.h"
#include "QuitChoice.h"
#include "ShownTips.h"
#include "TextTips.h"
#include "TipEdits.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TipFile;
class TipList;

// The editor's list and its file, and all it decides of them, apart from the window:
// every change of the list, every save and every way out goes through here. Each step
// gives an outcome that the window only shows, as a box or as a line over the selected
// tip's text; where a step has a question for the user, the window answers it through
// the function it passes.
class EditorSession {
public:
    explicit EditorSession(const FolderPath& programFolder);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // The list as the window shows it, to read and to select in.
    ShownTips& tips() { return m_shown; }
    // The user's changes to the list, each undoable. Those that add tips are made
    // through add(), bringIn(), undo() and redo(), which weigh the room for them first.
    TipEdits& edits() { return m_edits; }
    // Where the editor stands on its way out, which every way out goes through.
    EditorEnd& end() { return m_end; }

    struct Start {
        // The start's one notice, for a box; nothing when there is nothing to tell.
        std::optional<QString> notice;
        // The list kept in the recovery folder that the notice ends by offering to
        // import (the newest of those told of); nothing when none was told of.
        std::optional<QString> keptList;
    };
    // Loads the tip file into the list. Throws what TipFile::load() throws.
    Start start();

    // The questions a step asks the user in its middle.
    // The text typed, starting from the given one (null at first); nothing on Cancel.
    using AskText = std::function<std::optional<QString>(const QString& typed)>;
    // True for yes.
    using Confirm = std::function<bool(const QString& question)>;
    using Choose = std::function<QuitChoice(const QString& question)>;

    // A tip's text as the user types it: asked again, from what was typed, while it
    // holds characters the tip file cannot hold and the user says no to keeping them as
    // "?" (accept gets those characters). Nothing when the user cancels.
    std::optional<QString> storableText(const AskText& ask, const Confirm& accept) const;

    // What came of a step that may add tips. Each is weighed first: where the list box
    // has no room for the tips it would add (TipListRoom), it is refused.
    struct Change {
        // The sentences for the line over the tip's text; none is empty.
        QStringList notices;
        // Where the step was refused, the problem, for a box: the list is as it was.
        std::optional<QString> problem;
        // The row of the tip the step concerns; -1 for none.
        int row = -1;
    };
    // Appends the typed tip as one change; the row is its own.
    Change add(const QString& typed);
    // Undoes the user's last change, or does again the last one undone, and selects the
    // tip it concerns (TipEdits::undo()), whose row it gives; nothing where there is none.
    Change undo();
    Change redo();

    struct Import {
        enum class Kind {
            // The file could not be read; message is the problem, for a box.
            Failed,
            // It holds no tips; message is the notice.
            Empty,
            // Some tips hold characters the tip file cannot hold; message is the
            // question, and the tips come in only on a yes.
            Ask,
            // The tips may come in as they are.
            Ready,
        };
        Kind kind = Kind::Failed;
        QString message;
        QStringList tips;
        // True when the tips are stored as the file will hold them already.
        bool stored = false;
        // The file's name, and what to tell of the encoding it was read in.
        QString name;
        QString encodingNotice;
    };
    // Reads the text file's tips; the list is not touched.
    Import readImport(const QString& path) const;
    // Reads the tips of a list kept in the recovery folder, as the start offers it.
    Import readKeptList(const QString& path) const;
    // What the line says when the user brings nothing in after the question.
    QString importDeclined(const Import& import) const;
    struct Repeated {
        // How many of the tips the list holds already, and the question that offers to
        // leave them out; none where there are none.
        qsizetype count = 0;
        QString question;
        // The tips without those; what the line says when none are left.
        QStringList others;
        QString noneLeft;
    };
    // Those of the import's tips, as the file will hold them, that the list holds already.
    Repeated repeated(const Import& import, const QStringList& stored) const;
    // Brings tips of an import that may come in (Ready, or Ask after a yes) into the list
    // as one change, after the selected tip, and selects the last of them: stored, as the
    // file will hold them, skipped of them left out for being there already. The row is
    // the first of them.
    Change bringIn(const Import& import, const QStringList& stored, qsizetype skipped);

    // Why the tips may not be exported to that file (a data file of the program, the
    // program's own files), as the box says it; nothing when they may.
    std::optional<QString> exportRefusal(const QString& path) const;
    // True when writing in that form turns the list's line breaks into spaces.
    bool exportLosesLineBreaks(TextTips::Form form) const;
    struct Done {
        // True when done: text is the notice; otherwise the problem, for a box.
        bool done = false;
        QString text;
    };
    // Writes the list to the file in that form and encoding.
    Done exportTo(const QString& path, TextTips::Form form,
                  TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8) const;

    struct Saved {
        // Save when the file now holds the list; otherwise the user's answer.
        QuitChoice choice = QuitChoice::Stay;
        // What to tell of the save, once saved.
        QString notice;
    };
    // The save the user asked for. Where the file may not simply be replaced,
    // beforeReplacing is asked (Save replaces it); where the save fails, the file is as
    // it was and afterFailure is told the problem.
    Saved save(const Choose& beforeReplacing, const Choose& afterFailure);

    struct Unattended {
        // True when this call saved the list in the file.
        bool saved = false;
        // Where the file was not replaced: the line for standard error, which names
        // where the list was kept instead.
        std::optional<QString> notSaved;
    };
    // The save where nobody can be asked, the one road of every way out that has
    // nobody to ask (a signal, the desktop session's end, the window gone, exit()). It
    // saves as closing the window does, but where closing would ask first, or the save
    // fails, the file is left as it is and the list kept in the recovery folder. At most
    // once, however often it is called, and the user's close saves no more afterwards;
    // nothing when the list was saved, kept or given up before. Throws what a failure
    // nobody foresaw throws; the end then says the list is not saved.
    Unattended saveUnattended();
    // A run-time error ends the editor: the list, where it was still to be saved, is
    // kept in the recovery folder and the file left as it is. The line for standard
    // error; empty when the list was saved or given up before.
    QString keepAfterError();

    // The program ends now: a list that was saved, kept or given up is left to the end
    // of the process instead of being freed tip by tip; one still to be saved stays.
    void leaveListToTheExit();

    // What to say of the tips past those the viewer shows, while the list has any; else
    // nothing.
    QString viewerLimitNotice() const;

private:
    // The import's outcome, the tips read into it by reading(path, import), which
    // throws RuntimeError or std::bad_alloc where the file cannot be read.
    template <class Reading> static Import readWith(const QString& path, Reading reading);
    // What the line says once count of the import's tips are in the list from that row
    // on, skipped of them left out for being there already.
    QStringList imported(const Import& import, int row, qsizetype count, qsizetype skipped) const;
    // Undoes (step -1) or redoes (+1) one change, where its tips fit.
    Change stepThroughChanges(int step);
    // Whether the list box has room for that many tips more (none where it is not more).
    bool hasRoomFor(qsizetype more) const;
    // Notes the list's length at that index of the undo stack.
    void noteLength(int index);

    std::unique_ptr<TipList> m_tips;
    std::unique_ptr<TipFile> m_file;
    ShownTips m_shown;
    // The list's length at each index of the undo stack it has stood at, so that an
    // undo or a redo is weighed before it is made: each puts back the exact tips.
    std::vector<qsizetype> m_lengthAt;
    TipEdits m_edits;
    QMetaObject::Connection m_noteLengths;
    EditorEnd m_end;
};
