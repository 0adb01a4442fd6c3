// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Screen readers learn a top-level window's kind from its accessible role. A plain
// QWidget window is reported as a filler with no name; a marked one is reported as a
// frame named by its caption, as a main window would be.
class AccessibleFrame {
public:
    // Call before the window is first shown (before any accessible interface for it
    // exists, since Qt keeps the first one).
    static void reportAsFrame(QWidget* window);
};
