// SPDX-License-Identifier: MIT
// Run with two screens side by side (screens-side-by-side.json): the left one at the
// origin, the right one at 1024,120. The windows here go on the right one, which starts
// neither at x = 0 nor at y = 0.
#include "EmbeddedPicture.h"
#include "FixedWindow.h"
#include "PlainMessageBox.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

namespace {

const std::array<quint32, 16> bluePixels = [] {
    std::array<quint32, 16> pixels{};
    pixels.fill(0xff0000ff);
    return pixels;
}();
const EmbeddedPicture blueIcon(4, 4, QImage::Format_RGB32,
                               reinterpret_cast<const uchar*>(bluePixels.data()), ":/none@2x.png");

QScreen* rightScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.size() == 2 ? screens.last() : nullptr;
}

// A fixed window of the given inner size in pixels on the right screen.
class PlacedWindow : public QWidget {
public:
    PlacedWindow(int width, int height)
    {
        setScreen(rightScreen());
        FixedWindow::setUp(this, Qt::Window, "Okno", blueIcon, width * 15, height * 15);
    }

    // Shows the window and waits until it is framed and centred again by its frame.
    bool showFramed()
    {
        show();
        if (!QTest::qWaitForWindowExposed(this) ||
            !QTest::qWaitFor([this] { return frameGeometry() != geometry(); }))
            return false;
        QTest::qWait(20);
        return true;
    }

    QPoint offCentre() const { return frameGeometry().center() - screen()->geometry().center(); }
};

// Shows a message over the window and closes it as soon as it is up.
void showMessageOver(QWidget* window)
{
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    PlainMessageBox::show(QMessageBox::Information, "Okno", "Wiadomość", window);
}

TEST(WindowPlaceTest, AWindowIsCentredOnItsOwnScreenWhereverThatScreenStarts)
{
    ASSERT_NE(rightScreen(), nullptr) << "the test runs with two screens";
    ASSERT_EQ(rightScreen()->geometry(), QRect(1024, 120, 800, 600));
    PlacedWindow window(312, 229);
    FixedWindow::centreOnScreen(&window);
    // Not shown yet, the window is centred by its inner size.
    EXPECT_LE((window.geometry().center() - QPoint(1424, 420)).manhattanLength(), 1)
        << window.x() << "," << window.y();
    ASSERT_TRUE(window.showFramed());
    EXPECT_EQ(window.screen(), rightScreen());
    EXPECT_LE(window.offCentre().manhattanLength(), 1)
        << window.offCentre().x() << "," << window.offCentre().y();
}

// Its title bar stays on its screen, where the user can take hold of it.
TEST(WindowPlaceTest, AWindowLargerThanItsScreenStartsAtThatScreensTopLeft)
{
    ASSERT_NE(rightScreen(), nullptr) << "the test runs with two screens";
    PlacedWindow window(900, 700);
    FixedWindow::centreOnScreen(&window);
    ASSERT_TRUE(window.showFramed());
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(1024, 120));
}

// A message shown before the window is may have made the window system place it
// anywhere: the window goes back to the centre. One shown later finds the window where
// the user may have moved it, and leaves it there.
TEST(WindowPlaceTest, AMessageCentresAWindowNotShownYetAndLeavesAShownOneWhereItIs)
{
    ASSERT_NE(rightScreen(), nullptr) << "the test runs with two screens";
    PlacedWindow hidden(312, 229);
    FixedWindow::centreOnScreen(&hidden);
    hidden.move(1030, 130);
    showMessageOver(&hidden);
    EXPECT_LE((hidden.geometry().center() - QPoint(1424, 420)).manhattanLength(), 1)
        << hidden.x() << "," << hidden.y();

    PlacedWindow shown(312, 229);
    FixedWindow::centreOnScreen(&shown);
    ASSERT_TRUE(shown.showFramed());
    const QPoint moved = shown.pos() + QPoint(-150, 90);
    shown.move(moved);
    QTest::qWait(20);
    ASSERT_EQ(shown.pos(), moved);
    showMessageOver(&shown);
    QTest::qWait(20);
    EXPECT_EQ(shown.pos(), moved);
}

} // namespace
