// SPDX-License-Identifier: MIT
#pragma once

#include "RegularFile.h"

// The one answer to "may the editor's list replace the tip file now?". Where the file
// holds what the editor last read or wrote, or is not there at all, it may. Where it was
// not read in full at start, someone has written it since, the list would write "?" for
// characters read from it, the user write-protected it or another user's link stands in
// its place, the user is asked; when nobody can be asked, both are kept: the file as it
// is, and the list beside it.
class SavePolicy {
public:
    enum class Road {
        // Someone can answer: the window is closed or saved by the user.
        Attended,
        // Nobody can: the session ends, a signal, the display gone.
        Unattended,
    };
    enum class FileNow { AsKnown, Changed, Missing };
    enum class Answer { Replace, Ask, KeepBoth };
    // Why the list may not simply replace the file.
    enum class Reason {
        None,
        NotReadWhole,
        ChangedSince,
        // Characters read from the file, which the tip file's code page cannot hold, would
        // be written as "?".
        LosesCharacters,
        WriteProtected,
        ForeignLink,
    };
    using Guard = RegularFile::WriteGuard;

    struct Verdict {
        Answer answer;
        Reason reason;
        // The file changed since the list was read or written, whatever reason is named
        // first: replacing it loses that change too.
        bool changedSince = false;
    };

    // guard: what stands against writing the file, unless the user has already said
    // to replace it all the same. losesCharacters: the list holds characters read from
    // the file that it would write as "?".
    static Verdict decide(Road road, FileNow file, bool readWhole, Guard guard = Guard::None,
                          bool losesCharacters = false);
};
