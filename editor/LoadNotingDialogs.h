#pragma once

#include "EditorDialogs.h"

// The editor's dialogs, noting whether the start reported a file not read in full:
// such a file is not replaced on a way out where nobody can be asked.
class LoadNotingDialogs : public EditorDialogs {
public:
    // True from the moment the load problem is reported, while its message is still up.
    bool loadProblemReported() const { return m_loadProblemReported; }

    void showLoadProblem(QWidget* parent, const QString& text) override;

private:
    bool m_loadProblemReported = false;
};
