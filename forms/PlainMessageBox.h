// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

// A message box whose text is shown as written, never read as markup.
class PlainMessageBox : public QMessageBox {
    Q_OBJECT

public:
    PlainMessageBox(Icon icon, const QString& title, const QString& text,
                    StandardButtons buttons = NoButton, QWidget* parent = nullptr);

    // Shows the text with an OK button and waits until it is closed.
    static void show(Icon icon, const QString& title, const QString& text, QWidget* parent);

    // Also places a window not shown yet again, once the message over it is closed.
    int exec() override;
};
