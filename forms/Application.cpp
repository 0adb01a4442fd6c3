// SPDX-License-Identifier: MIT
#include "Application.h"

#include "KeyNames.h"
#include "PolishTranslation.h"
#include "RuntimeErrorBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>

void Application::setUp(const QString& name, const QString& desktopFileName, const QString& version)
{
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopFileName);
    QCoreApplication::setApplicationVersion(version);
    // A file size limit would otherwise end the program in the middle of a write; as
    // a failed write it is reported, and the old file kept.
    std::signal(SIGXFSZ, SIG_IGN);
    RuntimeErrorReport::setHandler(RuntimeErrorBox::handler(name));
    PolishTranslation::install();
    KeyNames::install();
}
