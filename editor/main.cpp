// SPDX-License-Identifier: MIT
#include "Application.h"
#include "EditorProgram.h"
#include "ProgramFolder.h"
#include "TipListRoom.h"

#include <QApplication>

// Shares one heap before the application object exists, sets the application up, then hands
// control to the editor and returns its result as the process exit status.
int main(int argc, char** argv)
{
    // Before the toolkit starts its first thread.
    TipListRoom::shareOneHeapUnderALimit();
    QApplication app(argc, argv);
    Application::setUp(QStringLiteral("zavuvar"), QStringLiteral(ZEVODU_DESKTOP_ID),
                       QStringLiteral(ZEVODU_VERSION));
    return EditorProgram::run(ProgramFolder::running());
}
