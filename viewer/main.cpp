#include "ProgramFolder.h"
#include "RunTimeErrorReport.h"
#include "frmTip.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zevodu"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEVODU_DESKTOP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEVODU_VERSION));
    RunTimeErrorReport::setHandler([](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("zevodu"),
                        QStringLiteral("Błąd wykonania:\n%1").arg(message));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        RunTimeErrorReport::printAndExit(message);
    });

    frmTip window(ProgramFolder::path());
    if (!window.Form_Load())
        return 1;
    window.exec();
    return 0;
}
