// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Whether the process's address space, under its limit (ulimit -v), has room for the
// list box of so many tips. The toolkit's list view lays its rows out in arrays whose
// allocation it never checks: a list too long for the room left would crash the editor
// where every allocation of ours reports the lack of memory.
class TipListRoom {
public:
    // Whether the list box of that many tips, and the window around it, fit in the room
    // left now; true where the room cannot be told (no limit, or no /proc).
    static bool holds(qsizetype tips);
    // Whether a list of so many tips may take that many more: the list box of them all,
    // and the longer row array the model copies its rows into, fit in the room left now;
    // true where the room cannot be told.
    static bool holdsMore(qsizetype tips, qsizetype more);
    // Under a limit, threads started from then on share the program's heap: each would
    // otherwise reserve a heap of its own out of the room holds() weighs. Called once,
    // before the program starts any thread.
    static void shareOneHeapUnderALimit();
    // What the list box of that many tips and its window take at most, in bytes.
    static quint64 need(qsizetype tips);
};
