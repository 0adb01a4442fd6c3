// SPDX-License-Identifier: MIT
#include "FixedWindow.h"

#include "AccessibleFrame.h"
#include "FrameExtents.h"
#include "PngPicture.h"
#include "Twips.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {

// A window larger than the screen keeps its title bar on the screen, where the user can
// take hold of it.
QPoint centredFrameCorner(const QWidget* window, const QSize& outer)
{
    const QRect area = window->screen()->geometry();
    return {std::max(area.x(), area.x() + area.width() / 2 - outer.width() / 2),
            std::max(area.y(), area.y() + area.height() / 2 - outer.height() / 2)};
}

// Whether the window system has reported the frame around the window: none at all is
// reported as no margins. Read while a window manager is still putting its frame
// together, a frame can come out smaller than the window inside it: that is no frame
// yet, and centring by it puts the window off centre.
bool frameKnown(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    const QMargins frame = handle->frameMargins();
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
           frame.bottom() >= 0;
}

void centre(QWidget* window)
{
    if (!window->screen())
        return;
    const QPoint corner = centredFrameCorner(window, window->frameGeometry().size());
    window->move(corner);
    // Made before it is shown, the window takes that place as its inner one; framed
    // where it stands by a window manager that answered too late, it would stay off
    // centre with nothing to tell it the frame. As the outer place, the frame moves the
    // window, which is then centred again.
    if (!window->isVisible() && window->windowHandle())
        window->windowHandle()->setFramePosition(corner);
}

// With the frame known before the window is shown, the window appears where it stays.
// Qt takes the position of a window it has made as the inner one. Returns the frame.
std::optional<QMargins> centreWithFrameToCome(QWidget* window)
{
    const std::optional<QMargins> frame = FrameExtents::beforeShown(*window);
    if (!frame || !window->screen())
        return std::nullopt;
    const QSize outer = window->size().grownBy(*frame);
    window->move(centredFrameCorner(window, outer) + QPoint(frame->left(), frame->top()));
    return frame;
}

// Centres the window again, once, when the window system first tells its frame, unless
// that is the frame announced before: the window is then already where it belongs, or
// where the window manager chose to keep it.
class CentreOnceFramed : public QObject {
public:
    CentreOnceFramed(QWidget* window, std::optional<QMargins> announced)
        : QObject(window)
        , m_window(window)
        , m_handle(window->windowHandle())
        , m_announced(announced)
    {
        window->installEventFilter(this);
        if (m_handle)
            m_handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isChanceToSeeTheFrame(watched, event->type()) && m_window->isVisible() &&
            frameKnown(m_window)) {
            stopWatching();
            if (m_window->windowHandle()->frameMargins() != m_announced)
                centre(m_window);
        }
        return false;
    }

private:
    // A move or the showing, and the first exposure too: a window manager shows the
    // window once its frame is done, and need not move it then.
    bool isChanceToSeeTheFrame(const QObject* watched, QEvent::Type type) const
    {
        if (watched == m_window)
            return type == QEvent::Move || type == QEvent::Show;
        return watched == m_handle && type == QEvent::Expose;
    }

    void stopWatching()
    {
        m_window->removeEventFilter(this);
        if (m_handle)
            m_handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    // The window system's window can be made anew; it then takes no more watching.
    QPointer<QWindow> m_handle;
    std::optional<QMargins> m_announced;
};

// The window system can still resize a window of fixed size; the size is put back at
// once.
class KeepSize : public QObject {
public:
    explicit KeepSize(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize &&
            m_window->size() != m_window->minimumSize())
            m_window->resize(m_window->minimumSize());
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void FixedWindow::setUp(QWidget* window, Qt::WindowType kind, const QString& caption,
                        const EmbeddedPicture& icon, int widthTwips, int heightTwips)
{
    window->setWindowTitle(caption);
    window->setWindowIcon(windowIcon(icon));
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(twips(0, 0, widthTwips, heightTwips).size());
    new KeepSize(window);
    if (!qobject_cast<QDialog*>(window))
        AccessibleFrame::reportAsFrame(window);
}

void FixedWindow::centreOnScreen(QWidget* window)
{
    const std::optional<QMargins> announced = centreWithFrameToCome(window);
    if (!announced)
        centre(window);
    if (!window->isVisible() || !frameKnown(window))
        new CentreOnceFramed(window, announced);
}

void FixedWindow::centreAgainBeforeShown(QWidget* window)
{
    if (window->isVisible())
        return;
    centre(window);
    new CentreOnceFramed(window, std::nullopt);
}
