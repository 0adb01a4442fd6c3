// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <Qt>

class EmbeddedPicture;
class QWidget;

// A top-level window of fixed size: caption, icon, a border without minimise and
// maximise buttons, an inner size in twips that whatever resizes the window puts back, and its
// place at the centre of the screen.
class FixedWindow {
public:
    // kind is Qt::Dialog or Qt::Window. A plain window is reported to screen readers
    // as a frame with its caption (a dialog is one already).
    static void setUp(QWidget* window, Qt::WindowType kind, const QString& caption,
                      const EmbeddedPicture& icon, int widthTwips, int heightTwips);
    // Puts the outer window (frame included) at the centre of its screen. Before the
    // window is shown its frame is not known: the window is centred as well as can
    // be, then once more, frame included, as soon as the frame is known.
    static void centreOnScreen(QWidget* window);
    // For a window not shown yet whose place may no longer hold: a message shown over
    // it first made its window in the window system, and a window manager that does not
    // centre windows itself then puts it at the top left.
    static void centreAgainBeforeShown(QWidget* window);
};
