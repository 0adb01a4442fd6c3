// SPDX-License-Identifier: MIT
#include "Application.h"

#include "PolishTranslation.h"
#include "RuntimeErrorBox.h"

#include <QCoreApplication>
#include <csignal>

void Application::setUp(const QString& name)
{
    QCoreApplication::setApplicationName(name);
    // A file size limit would otherwise end the program in the middle of a write; as
    // a failed write it is reported, and the old file kept.
    std::signal(SIGXFSZ, SIG_IGN);
    RuntimeErrorReport::setHandler(RuntimeErrorBox::handler(name));
    PolishTranslation::install();
}
