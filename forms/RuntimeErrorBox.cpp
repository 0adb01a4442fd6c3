// SPDX-License-Identifier: MIT
#include "RuntimeErrorBox.h"

#include "PlainMessageBox.h"

#include <utility>

void RuntimeErrorBox::show(const QString& title, const QString& message)
{
    PlainMessageBox box(QMessageBox::Critical, title,
                        QStringLiteral("Błąd wykonania:\n%1").arg(message), QMessageBox::Ok);
    box.exec();
}

RuntimeErrorReport::Handler RuntimeErrorBox::handler(const QString& title, Show show)
{
    return [title, show = std::move(show)](const QString& message) {
        try {
            show(title, message);
        } catch (...) {
            // The box is only the first of two reports; the one below needs no window.
        }
        RuntimeErrorReport::printAndExit(message);
    };
}
