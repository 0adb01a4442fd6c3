// SPDX-License-Identifier: MIT
#pragma once

class EditorSession;

// The save where nobody can be asked, as every such way out makes it (a signal, the
// desktop session's end, the window destroyed), and the last one when the process ends
// through exit() while the editor still runs, as Qt's X11 platform does when the
// display goes away. No window can be trusted then, so only the plain list is written.
class ExitSave {
public:
    // Saves the session's list unattended (EditorSession::saveUnattended()) and says on
    // standard error why the file was not replaced, where it was not; never throws.
    // True when this call saved the list.
    static bool saveUnattended(EditorSession& session) noexcept;

    // From now on exit() on this thread saves the session's list unattended. The
    // session must outlive the arming, or disarm() come first: main()'s objects do, as
    // exit() leaves them in place.
    static void arm(EditorSession& session);
    static void disarm();
    // What exit() runs: saves the armed list unattended. False when nothing is armed,
    // when the end says nothing is left to save, when called on another thread (the
    // list may be changing there; that disarms), or when the file was not replaced.
    static bool saveNow();

private:
    // Says on standard error why an unattended save that threw left the file as it
    // was; called only inside a catch block.
    static void printWhyNotSaved() noexcept;
};
