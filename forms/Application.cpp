#include "Application.h"

#include "PolishTranslation.h"
#include "RunTimeErrorBox.h"

#include <QCoreApplication>

void Application::setUp(const QString& name)
{
    QCoreApplication::setApplicationName(name);
    RunTimeErrorReport::setHandler(RunTimeErrorBox::handler(name));
    PolishTranslation::install();
}
