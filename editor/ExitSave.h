// SPDX-License-Identifier: MIT
#pragma once

class TipList;

// The last save when the process ends through exit() while the editor still runs, as
// Qt's X11 platform does when the display goes away. No window can be trusted then,
// so only the plain list is written, to "zevodu.dat" in the program folder, and only
// where the list may replace it without asking.
class ExitSave {
public:
    // From now on exit() on this thread writes these tips, once, unless disarm() comes
    // first. The list must outlive the arming: main()'s objects do, as exit() leaves
    // them in place.
    static void arm(TipList& tips);
    static void disarm();
    static bool isArmed();
    // What exit() runs: writes the armed list and disarms. False when nothing is armed,
    // when called on another thread (the list may be changing there), or when the save
    // failed or would replace a file it should not; then the old file stays and the
    // reason goes to standard error.
    static bool saveNow();
};
