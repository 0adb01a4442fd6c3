// SPDX-License-Identifier: MIT
#pragma once

#include "SavePolicy.h"

#include <QString>
#include <optional>

// What the editor tells the user when its list may not, or could not, replace the tip
// file: each message is built here alone.
class SaveMessages {
public:
    // Why the list was not saved, as the clause after "Nie zapisano porad: ".
    static QString cause(SavePolicy::Reason reason);
    // A failure's own message as such a clause.
    static QString cause(const QString& failure);
    static QString outOfMemory();
    // "Brak pamięci." as a sentence of its own.
    static QString noMemory();
    // The line of the tip file after whose closing quote there is text.
    static QString textAfterClosingQuote(qint64 line);
    // The start's one notice: what kept it from reading the file in full, its
    // encoding, what the recovery folder tells and the offer to import a kept list
    // (importKeptList()), each in a paragraph; nothing where all are nothing.
    static std::optional<QString> atStart(const std::optional<QString>& loadProblem,
                                          const std::optional<QString>& encoding,
                                          const std::optional<QString>& recovered,
                                          const QString& offer = QString());

    // The question before replacing a file that should not simply be replaced.
    // loadProblem: what kept the start from reading it in full, if anything; a guard
    // against writing is named before it, and so are a change since the file was read
    // or written (changedSince) and the characters read from it that would be written
    // as "?" (lostCharacters) where another reason comes first.
    static QString replaceQuestion(SavePolicy::Reason reason,
                                   const std::optional<QString>& loadProblem,
                                   bool changedSince = false,
                                   const QString& lostCharacters = QString());
    // After the list replaced the file.
    static QString saved();
    // Why the list met at an error is not saved in the file, as a clause.
    static QString endedOnError();
    // Why the list is not saved when the program ends from another thread than the
    // window's, as a clause.
    static QString endedOffTheWindowThread();
    // The start offers to import the newest of the lists kept in the recovery folder
    // (count of them), named.
    static QString importKeptList(const QString& name, qsizetype count);
    // After a failed save that the user is told of in a window.
    static QString failedSave(const QString& failure);
    // A tip file read as UTF-8 is saved in Windows-1250 all the same: which of its
    // characters become "?" then (none when empty).
    static QString storedInWindows1250(const QString& unstorable);
    // A tip file that began as UTF-8 and turned out not to be.
    static QString partlyUtf8();
    // The line on standard error when the list did not replace the file where nobody
    // could be asked: why, that the file is as it was, and where the list was kept
    // instead, or why it could not be.
    static QString leftUnsaved(const QString& cause, const std::optional<QString>& keptIn,
                               const QString& keepFailure = QString());
};
