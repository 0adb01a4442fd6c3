// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The rules a tip's text follows on its way from the user's typing into the file, and
// onto the list's one line a tip.
class TipText {
public:
    // A stretch of a text: its start and length; a start of -1 for none.
    struct Span {
        qsizetype start = -1;
        qsizetype length = 0;
    };

    // A typed tip as the file can hold it: straight double quotes become „ and ” in
    // turn, line breaks and tabs spaces, and characters outside Windows-1250 "?".
    static QString storedForm(const QString& typed);
    // The same for a text whose line breaks are meant as breaks: they stay.
    static QString storedKeepingLines(const QString& text);
    // The stored form of a correction: what the user typed between the unchanged start
    // and end of the old text, stored as a typed tip is but for its line breaks, which
    // stay; the rest stays as it was.
    static QString corrected(const QString& old, const QString& typed);
    // The characters of a typed text that the file cannot hold, each once, in the
    // order they first appear; empty when it can hold them all.
    static QString unstorable(const QString& typed);
    // The same for texts brought in together, as if they were one.
    static QString unstorable(const QStringList& texts);
    // True when every text is its own stored form, lines kept: the file holds each as it
    // stands, so that they need neither storing nor the question of unstorable ones.
    static bool storedAsTheyStand(const QStringList& texts);
    // The same for one text; true too for texts joined by line breaks when each is.
    static bool storedAsItStands(QStringView text);
    // The places (from 0) of the texts that hold a character the file cannot hold.
    static QList<qsizetype> holdingUnstorable(const QStringList& texts);
    // A tip as a field of several lines shows it: each line break (CR LF, CR or LF) one
    // LF.
    static QString forEditing(const QString& tip);
    // Such a field's text as the tip holds it: each LF the tip's own line break, or the
    // file's CR LF where the tip had none, so that the breaks the user did not touch
    // stay as they were.
    static QString fromEditing(const QString& edited, const QString& tip);
    // The text on one line: each line break (CR LF, CR or LF) and tab a space.
    static QString onOneLine(QString text);
    // Straight double quotes as „ and ” in turn: a quoted record cannot hold them, and a
    // tip read from a bare field may have them.
    static QString withTypographicQuotes(const QString& text);
    // The text as finding compares it: without case and without diacritics, so that
    // "zolw" and "ZÓŁW" are both found in "Żółw".
    static QString folded(QStringView text);
    // The same, appended to out without a string of its own.
    static void appendFolded(QString& out, QStringView text);
    // Where a folded text first stands in the text, as finding compares them; the marks
    // on its last letter belong to it. None for an empty folded text.
    static Span foundIn(QStringView text, QStringView folded);
};
