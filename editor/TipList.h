// SPDX-License-Identifier: MIT
#pragma once

#include "FileFingerprint.h"
#include "FolderPath.h"
#include "ProgramFolder.h"
#include "TipModel.h"

#include <QItemSelectionModel>
#include <QString>
#include <QStringList>
#include <optional>

class RecordReader;
class RecordWriter;

// The editor's tips, in the order they are shown and saved, with at most one selected.
// The model is the list box's own data: the window shows it, nothing keeps a copy.
class TipList {
public:
    static const QString defaultTip;

    TipList();
    TipList(const TipList&) = delete;
    TipList& operator=(const TipList&) = delete;

    QStringListModel& model() { return m_model; }
    const QStringListModel& model() const { return m_model; }
    QItemSelectionModel& selectionModel() { return m_selection; }

    // Switches to the program folder and loads "zevodu.dat"; an empty list gets the
    // default tip; the first tip is selected. Returns what went wrong when the file is
    // there but could not be read in full; a missing file is no problem.
    std::optional<QString> start(const FolderPath& programFolder);
    // Appends every field of the reader, with typographic quotes for straight ones.
    // Throws RuntimeError; what was read stays.
    void load(RecordReader& reader);

    int count() const { return m_model.rowCount(); }
    QString text(int row) const;
    QStringList texts() const { return m_model.stringList(); }
    // The selected row, or -1 when none is.
    int selected() const;
    void select(int row);

    // The row operations the user's changes (TipEdits) are made of, taking texts as
    // they are stored.
    void insert(int row, const QString& text);
    // Removes the tip in that row; when it was the selected one, none is selected.
    void remove(int row);
    void setText(int row, const QString& text);
    void setTexts(const QStringList& texts);
    // Moves the tip in row from so that it ends up in row to; a selected tip stays selected.
    void move(int from, int to);

    // What kept the start from reading "zevodu.dat" in full, until the list replaces it.
    const std::optional<QString>& loadProblem() const { return m_loadProblem; }
    // True when "zevodu.dat" in the program folder no longer holds what this list last
    // read from it or wrote to it (or a file appeared where there was none).
    // Throws RuntimeError when the program folder cannot be made current.
    bool fileChangedSinceKnown() const;
    // Replaces "zevodu.dat" in the program folder with the list. Throws RuntimeError,
    // and then the old file is left as it was; in particular it writes nowhere else
    // when the program folder cannot be made current. The selection is not touched.
    void save();
    void save(RecordWriter& writer);
    // The save for when nobody can be asked: a file not read in full at start, or
    // changed since by someone else, is left as it is, as it is when a save fails.
    // Returns why the list was not saved, or nothing when it was.
    std::optional<QString> saveWithoutAsking();

    // A typed tip as the file can hold it: straight double quotes become „ and ” in
    // turn, line breaks and tabs spaces, and characters outside Windows-1250 "?".
    static QString storedForm(const QString& typed);
    // The text on one line: each line break (CR LF, CR or LF) and tab a space.
    static QString onOneLine(QString text);
    // Straight double quotes as „ and ” in turn: a quoted record cannot hold them, and a
    // tip read from a bare field may have them.
    static QString withTypographicQuotes(const QString& text);

private:
    TipModel m_model;
    QItemSelectionModel m_selection;
    ProgramFolder m_programFolder;
    FileFingerprint m_knownFile;
    std::optional<QString> m_loadProblem;
};
