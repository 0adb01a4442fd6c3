// SPDX-License-Identifier: MIT
#include "PlainMessageBox.h"

#include "FixedWindow.h"

PlainMessageBox::PlainMessageBox(Icon icon, const QString& title, const QString& text,
                                 StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    setTextFormat(Qt::PlainText);
}

void PlainMessageBox::show(Icon icon, const QString& title, const QString& text, QWidget* parent)
{
    PlainMessageBox box(icon, title, text, Ok, parent);
    box.exec();
}

int PlainMessageBox::exec()
{
    const int result = QMessageBox::exec();
    // A message at a program's start comes before its window is shown.
    if (QWidget* owner = parentWidget())
        FixedWindow::centreAgainBeforeShown(owner->window());
    return result;
}
