// SPDX-License-Identifier: MIT
#include "PlainMessageBox.h"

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
