// SPDX-License-Identifier: MIT
#include "FixedWindow.h"

#include "AccessibleFrame.h"
#include "FrameExtents.h"
#include "PngPicture.h"
#include "Twips.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QPoint centredFrameCorner(const QWidget* window, const QSize& outer)
{
    const QRect area = window->screen()->geometry();
    return {area.x() + area.width() / 2 - outer.width() / 2,
            area.y() + area.height() / 2 - outer.height() / 2};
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
// Qt takes the position of a window it has made as the inner one.
bool centreWithFrameToCome(QWidget* window)
{
    const std::optional<QMargins> frame = FrameExtents::beforeShown(*window);
    if (!frame || !window->screen())
        return false;
    const QSize outer = window->size().grownBy(*frame);
    window->move(centredFrameCorner(window, outer) + QPoint(frame->left(), frame->top()));
    return true;
}

// Centres the window again, once, when the window system first tells its frame.
class CentreOnceFramed : public QObject {
public:
    explicit CentreOnceFramed(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Move || type == QEvent::Show) &&
            m_window->isVisible() && m_window->frameGeometry().size() != m_window->size()) {
            m_window->removeEventFilter(this);
            deleteLater();
            centre(m_window);
        }
        return false;
    }

private:
    QWidget* m_window;
};

// The window system can still resize a window of fixed size (seen with a resize asked
// of its platform window); the size is put back at once.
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
                        const QString& iconPath, int widthTwips, int heightTwips)
{
    window->setWindowTitle(caption);
    window->setWindowIcon(pngIcon(iconPath));
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(twips(0, 0, widthTwips, heightTwips).size());
    new KeepSize(window);
    if (!qobject_cast<QDialog*>(window))
        AccessibleFrame::reportAsFrame(window);
}

void FixedWindow::centreOnScreen(QWidget* window)
{
    if (!centreWithFrameToCome(window))
        centre(window);
    // The frame drawn may still differ from the one announced.
    if (window->frameGeometry().size() == window->size())
        new CentreOnceFramed(window);
}
