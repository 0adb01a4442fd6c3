// SPDX-License-Identifier: MIT
#include "EditorEnd.h"

bool EditorEnd::beginSave()
{
    if (m_state != State::Running)
        return false;
    m_state = State::Saving;
    return true;
}

void EditorEnd::finishSave(bool mayEnd)
{
    if (m_state == State::Saving)
        m_state = mayEnd ? State::Ended : State::Running;
}

bool EditorEnd::endUnattended()
{
    if (m_state == State::Ended)
        return false;
    m_state = State::Ended;
    // Not safe until said so: a save that throws leaves the status that says so.
    m_listSafe = false;
    return true;
}

bool EditorEnd::endOnError()
{
    const bool unsaved = m_state != State::Ended;
    m_state = State::Ended;
    m_listSafe = false;
    return unsaved;
}
