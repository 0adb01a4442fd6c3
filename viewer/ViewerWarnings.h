// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// The viewer's warning box, apart from the window so that tests can catch it.
class ViewerWarnings {
public:
    virtual ~ViewerWarnings() = default;

    // A failure the viewer survives: shown over the window until closed.
    virtual void showWarning(QWidget* parent, const QString& message);
};
