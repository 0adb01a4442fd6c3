// SPDX-License-Identifier: MIT
#pragma once

#include "TextTips.h"

#include <QList>
#include <QString>

// What the editor tells the user of an import, an export and a tip the viewer never
// shows: each message is built here alone.
class SessionMessages {
public:
    // The import failed for that reason; the list is as it was.
    static QString failedImport(const QString& failure);
    static QString noTips(const QString& name);
    // The question before an import whose tips hold characters the file cannot hold:
    // which characters, which tips (holding: rows in the file) and what becomes of them.
    static QString unstorableQuestion(const QString& name, const QString& characters,
                                      const QList<qsizetype>& holding, qsizetype count);
    static QString declined(const QString& name);
    static QString imported(qsizetype count, const QString& name);
    // Which encoding an import was read in, where it was a guess or the older code page,
    // and lines in two encodings; otherwise nothing.
    static QString encoding(const TextTips::Read& read);

    // The export may not write there, for that reason (which ends with a full stop).
    static QString exportRefused(const QString& refusal);
    static QString failedExport(const QString& failure);
    static QString exported(const QString& name);

    // The tip in that row (from 0) is beyond what the viewer shows, and how to move it up.
    static QString beyondViewer(int row);
};
