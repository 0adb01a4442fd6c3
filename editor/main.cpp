#include "Application.h"
#include "ProgramFolder.h"
#include "Tomvir.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application::setUp(QStringLiteral("zavuvar"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEVODU_DESKTOP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEVODU_VERSION));

    Tomvir window(ProgramFolder::path());
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
