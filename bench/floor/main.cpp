// SPDX-License-Identifier: MIT
// The toolkit's floor for start-up: one empty fixed-size dialog, closed by Esc.
// With --text it also shows one line of text, to tell what drawing text costs. With
// --faces it shows a line in each of the viewer's two faces, the application's plain
// one and the heading's bold 8.25 pt "MS Sans Serif", to tell what the viewer costs
// beyond the text it cannot do without.
#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor"));
    dialog.setFixedSize(361, 228);
    const QStringList arguments = QCoreApplication::arguments();
    const bool faces = arguments.contains(QStringLiteral("--faces"));
    if (faces || arguments.contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Czy wiesz że ..."), &dialog))->move(10, 10);
    if (faces) {
        auto* heading = new QLabel(QStringLiteral("Czy wiesz że ..."), &dialog);
        QFont bold(QStringLiteral("MS Sans Serif"));
        bold.setStyleHint(QFont::SansSerif);
        bold.setPointSizeF(8.25);
        bold.setBold(true);
        heading->setFont(bold);
        heading->move(10, 40);
    }
    dialog.exec();
    return 0;
}
