// SPDX-License-Identifier: MIT
#include "Application.h"
#include "ProgramFolder.h"
#include "frmTip.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application::setUp(QStringLiteral("zevodu"), QStringLiteral(ZEVODU_DESKTOP_ID),
                       QStringLiteral(ZEVODU_VERSION));

    frmTip window(ProgramFolder::running());
    // A failed start has been reported, and the report ended the program.
    window.Form_Load();
    // Shown, not run modally: a modal window is marked so for the window manager. Closed
    // by OK, Esc or its close box, the last window ends the program.
    window.show();
    return QApplication::exec();
}
