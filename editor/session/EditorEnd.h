// SPDX-License-Identifier: MIT
#pragma once

// Where the editor stands on its way out. Every way out passes here, the close box and
// the buttons, a signal, the session's end, the exit hook and a run-time error, so the
// list is saved once and the program ends with one status. Each step says whether its
// caller is the one to save the list now; the saving itself is the caller's.
class EditorEnd {
public:
    // True once the list was saved, kept or given up: nothing saves it again.
    bool hasEnded() const { return m_state == State::Ended; }
    // 0 unless the save where nobody could be asked did not save the list, or a
    // run-time error ended the editor.
    int exitStatus() const { return m_listSafe ? 0 : 1; }

    // The user leaves: true when the list is to be saved now, which makes it Saving.
    // False while it is being saved already, and once ended.
    bool beginSave();
    // The user's save is over: Ended when the program may end now (the list is saved,
    // or the user gave it up), else Running again, as the user stays. Nothing when
    // another way out ended the editor meanwhile.
    void finishSave(bool mayEnd);

    // A way out where nobody can be asked: true when the list is still to be saved,
    // even while the user is being asked about it; Ended from then on, with status 1
    // until unattendedSaveDone() says the list is saved.
    bool endUnattended();
    void unattendedSaveDone() { m_listSafe = true; }

    // A run-time error ends the editor: true when the list was still to be saved, so
    // that it is kept somewhere; Ended from then on, with status 1.
    bool endOnError();

private:
    enum class State {
        // The list is the user's to edit; nothing has saved it on the way out.
        Running,
        // The user is leaving: the list is being saved, or the user is asked about it.
        Saving,
        // The list was saved, kept or given up; nothing saves it again.
        Ended,
    };

    State m_state = State::Running;
    bool m_listSafe = true;
};
