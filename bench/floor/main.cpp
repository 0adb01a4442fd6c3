// SPDX-License-Identifier: MIT
// The toolkit's floor for start-up: one empty fixed-size dialog, closed by Esc.
// With --text it also shows one line of text, to tell what drawing text costs.
#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor"));
    dialog.setFixedSize(361, 228);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Czy wiesz że ..."), &dialog))->move(10, 10);
    dialog.exec();
    return 0;
}
