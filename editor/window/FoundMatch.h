// SPDX-License-Identifier: MIT
#pragma once

#include "TipText.h"

#include <QString>

class QLabel;

// A found tip shown with its match in sight, wherever the match stands in it: a row of
// the list and the text under it show only the start of a tip, so a match past that
// start is shown from a little before it, "…" where the start was cut.
class FoundMatch {
public:
    // Where a text shown from a little before the match begins: at a word's start among
    // the dozen characters before it, else a dozen before it; never between a letter and
    // its marks, nor between the halves of a character.
    static qsizetype shownFrom(const QString& text, qsizetype matchStart);
    // The text from there, "…" in front, as much of it as views lay out; the text's start
    // where that is its very start. match moves with the text.
    static QString fromBefore(const QString& text, TipText::Span& match);
    // A tip's line as a row of the list lays it out, with the match in it: the start of
    // the tip on one line, or, where the match lies past that start, the tip from a little
    // before the match, "…" in front. match is where the folded text stands in the line;
    // none when the tip does not hold it.
    static QString line(const QString& tip, QStringView folded, TipText::Span& match);
    // The tip as the label under the list shows it: its start, or, where the match would
    // stand below what the label shows, the tip from a little before the match, "…" in
    // front.
    static QString underList(const QString& tip, QStringView folded, const QLabel& label);
};
