#include "Application.h"

#include "PolishTranslation.h"
#include "RuntimeErrorBox.h"

#include <QCoreApplication>

void Application::setUp(const QString& name)
{
    QCoreApplication::setApplicationName(name);
    RuntimeErrorReport::setHandler(RuntimeErrorBox::handler(name));
    PolishTranslation::install();
}
