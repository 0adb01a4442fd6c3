#include "ProgramFolder.h"
#include "RunTimeErrorReport.h"
#include "Tomvir.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zavuvar"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEVODU_DESKTOP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEVODU_VERSION));
    RunTimeErrorReport::setHandler([](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("zavuvar"),
                        QStringLiteral("Błąd wykonania:\n%1").arg(message));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        RunTimeErrorReport::printAndExit(message);
    });

    Tomvir window(ProgramFolder::path());
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
