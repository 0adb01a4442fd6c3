// SPDX-License-Identifier: MIT
#include "SavePolicy.h"

SavePolicy::Verdict SavePolicy::decide(Road road, FileNow file, bool readWhole)
{
    // A file that is gone has nothing left to lose: the list is all there is.
    if (file == FileNow::Missing)
        return {Answer::Replace, Reason::None};
    const Reason reason = !readWhole                 ? Reason::NotReadWhole
                          : file == FileNow::Changed ? Reason::ChangedSince
                                                     : Reason::None;
    if (reason == Reason::None)
        return {Answer::Replace, reason};
    return {road == Road::Attended ? Answer::Ask : Answer::KeepBoth, reason};
}
