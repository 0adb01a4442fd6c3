// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"
#include "TextTips.h"
#include "TipFile.h"
#include "TipList.h"

#include <QString>
#include <QStringList>
#include <optional>

// The editor's list and its file, and what it decides of them, apart from the window:
// each step gives an outcome that the window only shows, as a box or as a line over
// the selected tip's text. The user's undoable changes stay with the window.
class EditorSession {
public:
    explicit EditorSession(const FolderPath& programFolder);
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    TipList& tips() { return m_tips; }
    TipFile& file() { return m_file; }

    struct Start {
        // The start's one notice, for a box; nothing when there is nothing to tell.
        std::optional<QString> notice;
        // The list kept in the recovery folder that the notice ends by offering to
        // import (the newest of those told of); nothing when none was told of.
        std::optional<QString> keptList;
    };
    // Loads the tip file into the list. Throws what TipFile::load() throws.
    Start start();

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
    static Import readImport(const QString& path);
    // Reads the tips of a list kept in the recovery folder, as the start offers it.
    static Import readKeptList(const QString& path);
    // What the line says when the user brings nothing in after the question.
    static QString importDeclined(const Import& import);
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
    // What the line says once count of the import's tips are in the list from that row
    // on, skipped of them left out for being there already.
    QStringList imported(const Import& import, int row, qsizetype count, qsizetype skipped) const;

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

    struct Save {
        enum class Verdict {
            // The file holds the list; text is the notice.
            Saved,
            // The file may not simply be replaced; text is the question, and
            // replace() saves on a yes.
            Ask,
            // The save failed and the file is as it was; text is the problem.
            Failed,
        };
        Verdict verdict = Verdict::Failed;
        QString text;
    };
    // The save the user asked for, where the file may simply be replaced.
    Save save();
    // The save after the user said yes to the question.
    Save replace();
    // The save where nobody can be asked: the list kept in the recovery folder where
    // it could not replace the file. The line for standard error, naming where it was
    // kept, when the file was not replaced.
    std::optional<QString> saveUnattended();
    // The list kept in the recovery folder after an error, the file left as it is;
    // the line for standard error.
    QString keepAfterError();

    // What to say of the tips past those the viewer shows, while the list has any; else
    // nothing.
    QString viewerLimitNotice() const;

private:
    // The import's outcome, the tips read into it by reading(path, import), which
    // throws RuntimeError or std::bad_alloc where the file cannot be read.
    template <class Reading> static Import readWith(const QString& path, Reading reading);

    TipList m_tips;
    TipFile m_file;
};
