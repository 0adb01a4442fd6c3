// SPDX-License-Identifier: MIT
#include "ViewerWarnings.h"

#include "PlainMessageBox.h"

#include <QWidget>

void ViewerWarnings::showWarning(QWidget* parent, const QString& message)
{
    // Captioned with the parent's window title and shown over it, so parent must not be null.
    PlainMessageBox::show(QMessageBox::Warning, parent->windowTitle(), message, parent);
}
