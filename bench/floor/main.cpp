// The toolkit's floor for start-up: one empty fixed-size dialog, closed by Esc.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor"));
    dialog.setFixedSize(361, 228);
    dialog.exec();
    return 0;
}
