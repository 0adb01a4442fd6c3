// SPDX-License-Identifier: MIT
#include "SavePolicy.h"

SavePolicy::Verdict SavePolicy::decide(Road road, FileNow file, bool readWhole, Guard guard,
                                       bool losesCharacters)
{
    // Another user's link is asked about even where it leads nowhere: the list would make
    // the file there, wherever that user chose.
    Reason reason = guard == Guard::ForeignLink ? Reason::ForeignLink : Reason::None;
    // A file that is gone has nothing left to lose: the list is all there is.
    if (reason == Reason::None && file == FileNow::Missing)
        return {Answer::Replace, Reason::None};
    if (reason == Reason::None)
        reason = guard == Guard::Protected  ? Reason::WriteProtected
                 : !readWhole               ? Reason::NotReadWhole
                 : file == FileNow::Changed ? Reason::ChangedSince
                 : losesCharacters          ? Reason::LosesCharacters
                                            : Reason::None;
    if (reason == Reason::None)
        return {Answer::Replace, reason};
    return {road == Road::Attended ? Answer::Ask : Answer::KeepBoth, reason,
            file == FileNow::Changed};
}
