// SPDX-License-Identifier: MIT
#pragma once

class EditorEnd;
class TipFile;
class TipList;

// The last save when the process ends through exit() while the editor still runs, as
// Qt's X11 platform does when the display goes away. No window can be trusted then,
// so only the plain list is written, as on every way out where nobody can be asked.
class ExitSave {
public:
    // From now on exit() on this thread saves these tips to that file where the end
    // says they are still to be saved, as a way out where nobody can be asked. All
    // three must outlive the arming, or disarm() come first: main()'s objects do, as
    // exit() leaves them in place.
    static void arm(EditorEnd& end, TipFile& file, const TipList& tips);
    static void disarm();
    // What exit() runs: saves the armed list unattended. False when nothing is armed,
    // when the end says nothing is left to save, when called on another thread (the
    // list may be changing there; that disarms), or when the file was not replaced; the
    // reason goes to standard error then.
    static bool saveNow();
    // Says on standard error why an unattended save that threw left the file as it
    // was; called only inside a catch block.
    static void printWhyNotSaved() noexcept;
};
