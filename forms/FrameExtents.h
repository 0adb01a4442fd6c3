// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame the window manager will draw around a window, asked for before the window
// is shown, so that the window can appear at its final place instead of moving there
// once the frame is drawn.
class FrameExtents {
public:
    // Left, top, right and bottom, in the window's own pixels. None without an X11
    // window manager that answers such a request in good time; the window is then
    // placed again once shown.
    static std::optional<QMargins> beforeShown(QWidget& window);
};
