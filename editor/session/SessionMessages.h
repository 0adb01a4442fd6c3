// SPDX-License-Identifier: MIT
#pragma once

#include "TextTips.h"

#include <QList>
#include <QString>

// What the editor tells the user of its changes to the list, an import, an export and
// the tips the viewer never shows: each message is built here alone. Rows are counted
// from 0, and told as the tips' numbers, from 1.
class SessionMessages {
public:
    // The import failed for that reason; the list is as it was.
    static QString failedImport(const QString& failure);
    static QString noTips(const QString& name);
    // The question before an import whose tips hold characters the file cannot hold:
    // which characters, which tips (holding: rows in the file) and what becomes of them.
    static QString unstorableQuestion(const QString& name, const QString& characters,
                                      const QList<qsizetype>& holding, qsizetype count);
    // The question before an import of which that many tips, of count, are in the list
    // already: whether to leave them out.
    static QString repeatedQuestion(const QString& name, qsizetype repeated, qsizetype count);
    static QString declined(const QString& name);
    // Nothing came in: every tip of the file was in the list already.
    static QString allRepeated(const QString& name);
    // That many tips came in from the file, from that row on.
    static QString imported(qsizetype count, const QString& name, int row);
    // That many tips of the file were left out, being in the list already.
    static QString skippedRepeated(qsizetype count);
    // Which encoding an import was read in, where it was a guess or the older code page,
    // and lines in two encodings; otherwise nothing.
    static QString encoding(const TextTips::Read& read);

    // The export may not write there, for that reason (which ends with a full stop).
    static QString exportRefused(const QString& refusal);
    static QString failedExport(const QString& failure);
    static QString exported(const QString& name);

    // The changes the line under the list tells of, offering to undo them.
    static QString deleted(int row);
    static QString cleared(qsizetype count);
    static QString moved(int from, int to);
    static QString viewersTipsMovedToEnd();
    // A tip was added in that row, past the tips the viewer shows.
    static QString addedBeyondViewer(int row);
    // How many tips of a list of count the viewer never shows; nothing where it shows
    // them all.
    static QString beyondViewer(qsizetype count);
};
