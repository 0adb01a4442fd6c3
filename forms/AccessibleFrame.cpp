// SPDX-License-Identifier: MIT
#include "AccessibleFrame.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char frameProperty[] = "formsAccessibleFrame";

QAccessibleInterface* frameInterface(const QString&, QObject* object)
{
    // Unmarked objects get null, which leaves them to Qt's other accessibility factories and its
    // default interface.
    if (!object || !object->isWidgetType() || !object->property(frameProperty).toBool())
        return nullptr;
    // A top-level widget's accessible name is its caption.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void AccessibleFrame::reportAsFrame(QWidget* window)
{
    // A static initialiser runs only once, so the factory is installed on the first call, however
    // many windows are marked.
    static const bool installed = (QAccessible::installFactory(frameInterface), true);
    Q_UNUSED(installed);
    window->setProperty(frameProperty, true);
}
