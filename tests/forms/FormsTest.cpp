// SPDX-License-Identifier: MIT
#include "AccessibleFrame.h"
#include "Application.h"
#include "ApplicationLook.h"
#include "EmbeddedPicture.h"
#include "FixedWindow.h"
#include "KeyNames.h"
#include "PlainMessageBox.h"
#include "PngPicture.h"
#include "PolishTranslation.h"
#include "RuntimeErrorBox.h"
#include "ShownText.h"
#include "Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace {

// The window of 5415 by 3420 twips comes out as 361 by 228 pixels at 9 points, which is fifteen
// twips a pixel. Larger fonts scale it up: 12 points gives 481 by 304, and 18 points gives 722 by
// 456. A 7.5-point font still gives 361 by 228, so the scale does not drop below one. A 24-pixel
// font counts here like 18 points.
TEST(TwipsTest, FifteenTwipsAPixelScaledByTheApplicationFontNeverBelowOne)
{
    struct Case {
        QFont font;
        QRect window;
    };
    QFont pixels = QApplication::font();
    pixels.setPixelSize(24);
    const Case cases[] = {
        {ApplicationFont::sized(9), {0, 0, 361, 228}},
        {ApplicationFont::sized(7.5), {0, 0, 361, 228}},
        {ApplicationFont::sized(12), {0, 0, 481, 304}},
        {ApplicationFont::sized(18), {0, 0, 722, 456}},
        {pixels, {0, 0, 722, 456}},
    };
    for (const Case& c : cases) {
        // Each case builds its own ApplicationFont just before converting, and the expected
        // rectangle depends on the font it carries.
        ApplicationFont font(c.font);
        EXPECT_EQ(twips(0, 0, 5415, 3420), c.window) << c.font.toString().toStdString();
    }
    // Back at 9 points the scale is exactly 1, so each value is divided by 15: 4080, 600, 1215 and
    // 375 become 272, 40, 81 and 25.
    ApplicationFont plain(ApplicationFont::sized(9));
    EXPECT_EQ(twipsScale(), 1.0);
    EXPECT_EQ(twips(4080, 600, 1215, 375), QRect(272, 40, 81, 25));
}

// A picture's pixels as the programs carry them: 4 × 4 opaque red.
const std::array<quint32, 16> redPixels = [] {
    std::array<quint32, 16> pixels{};
    // In Format_RGB32 each pixel is 0xffRRGGBB, so 0xffff0000 is opaque red.
    pixels.fill(0xffff0000);
    return pixels;
}();
// This icon is also the window icon passed to FixedWindow::setUp in the tests below.
const EmbeddedPicture redIcon(4, 4, QImage::Format_RGB32,
                              reinterpret_cast<const uchar*>(redPixels.data()), ":/none@2x.png");

TEST(PictureTest, TheCarriedPixelsUncopiedOrTheDoubleSizeArtAboveRatioOneWhereThereIsSome)
{
    QTemporaryDir folder;
    QImage twice(8, 8, QImage::Format_ARGB32);
    twice.fill(Qt::blue);
    ASSERT_TRUE(twice.save(folder.filePath("both@2x.png"), "png"));
    const QByteArray both = folder.filePath("both@2x.png").toUtf8();
    const QByteArray single = folder.filePath("single@2x.png").toUtf8();
    const auto* bits = reinterpret_cast<const uchar*>(redPixels.data());
    struct Case {
        const char* twicePath;
        qreal ratio;
        QSize pixels;
        qreal pixmapRatio;
        QColor colour;
    };
    const Case cases[] = {
        {both.constData(), 1.0, {4, 4}, 1.0, Qt::red},
        {both.constData(), 1.5, {8, 8}, 2.0, Qt::blue},
        {both.constData(), 2.0, {8, 8}, 2.0, Qt::blue},
        {single.constData(), 2.0, {4, 4}, 1.0, Qt::red},
        {single.constData(), 1.0, {4, 4}, 1.0, Qt::red},
    };
    for (const Case& c : cases) {
        const EmbeddedPicture art(4, 4, QImage::Format_RGB32, bits, c.twicePath);
        const QPixmap pixmap = picture(art, c.ratio);
        const QImage shown = pixmap.toImage();
        EXPECT_EQ(pixmap.size(), c.pixels) << c.twicePath << " " << c.ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), c.pixmapRatio) << c.twicePath << " " << c.ratio;
        // Every case keeps a logical size of 4 by 4, because the 8 by 8 art at ratio 2 covers the
        // same area as the carried pixels.
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(4, 4)) << c.twicePath << " " << c.ratio;
        EXPECT_EQ(shown.pixelColor(0, 0), c.colour) << c.twicePath << " " << c.ratio;
        // Shown straight from the program's own pixels: nothing decoded or converted.
        if (c.colour == Qt::red) {
            // Comparing the image's bits with the address of redPixels checks that the pixmap
            // still points at the static array itself.
            EXPECT_EQ(shown.constBits(), bits) << c.twicePath << " " << c.ratio;
        }
    }
}

// With the plain text format, markup such as <b> is shown as its characters and is not rendered
// bold.
TEST(PlainMessageBoxTest, ShowsItsTextAsWritten)
{
    PlainMessageBox box(QMessageBox::Warning, "tytuł", "<b>nie gruby</b>", QMessageBox::Ok);
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), "<b>nie gruby</b>");
    EXPECT_EQ(box.windowTitle(), "tytuł");
}

// Installs a handler that shows its box through the given callback, then reports one runtime
// error. Inside the death tests below, the report ends the process.
void reportThrough(RuntimeErrorBox::Show show)
{
    RuntimeErrorReport::setHandler(RuntimeErrorBox::handler("zevodu", std::move(show)));
    RuntimeErrorReport::report("Plik „zevodu.dat” nie istnieje.");
}

TEST(RuntimeErrorBoxDeathTest, TheBoxThenTheReportOnStandardErrorThenTheEnd)
{
    // The threadsafe style re-runs the test binary for the child process rather than forking the
    // current one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Standard error must hold the box's own line first, then the report line after any prefix
    // matched by .*, and the process must exit with status 1.
    EXPECT_EXIT(reportThrough([](const QString& title, const QString& message) {
                    std::fprintf(stderr, "box %s: %s\n", qPrintable(title), qPrintable(message));
                }),
                testing::ExitedWithCode(1),
                "box zevodu: Plik „zevodu.dat” nie istnieje.\n"
                ".*: Błąd wykonania: Plik „zevodu.dat” nie istnieje.");
    // A box that cannot be built or shown leaves the report on standard error.
    EXPECT_EXIT(reportThrough([](const QString&, const QString&) { throw std::bad_alloc(); }),
                testing::ExitedWithCode(1), "Błąd wykonania: Plik „zevodu.dat” nie istnieje.");
}

TEST(PolishTranslationTest, QtsOwnTextsInPolishAndEnglishWithoutTheCatalogue)
{
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QTemporaryDir empty;
    // An empty folder holds no catalogue, so install returns null and Qt's texts stay in English.
    EXPECT_EQ(PolishTranslation::install(empty.path()), nullptr);
    EXPECT_EQ(cancel(), "Cancel");
    // Called without a folder, install looks for Qt's own catalogue. The assertion message names
    // the package that provides it.
    std::unique_ptr<QTranslator> polish(PolishTranslation::install());
    ASSERT_NE(polish, nullptr) << "Qt's Polish catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(cancel(), "Anuluj");
    // Destroying the translator takes it out of the application, and the next check confirms the
    // English text is back.
    polish.reset();
    EXPECT_EQ(cancel(), "Cancel");
}

// Alone, without Qt's catalogue: every name is the programs' own, not one the catalogue
// happens to give as well.
TEST(KeyNamesTest, NamesEachKeyAsTheManualPagesDoWithoutQtsCatalogue)
{
    KeyNames names;
    QCoreApplication::installTranslator(&names);
    const std::pair<QKeySequence, QString> keys[] = {
        {QKeySequence(Qt::Key_Return), "Enter"},
        {QKeySequence(Qt::Key_Delete), "Delete"},
        {QKeySequence(Qt::Key_Home), "Home"},
        {QKeySequence(Qt::Key_End), "End"},
        {QKeySequence(Qt::ALT | Qt::Key_Up), "Alt+Góra"},
        {QKeySequence(Qt::ALT | Qt::Key_Down), "Alt+Dół"},
        {QKeySequence(Qt::Key_PageUp), "PgUp"},
        {QKeySequence(Qt::Key_PageDown), "PgDown"},
    };
    for (const auto& [key, name] : keys)
        EXPECT_EQ(key.toString(QKeySequence::NativeText), name) << name.toStdString();
    // Once KeyNames is removed, Qt's own English names return, for example Up rather than Góra.
    QCoreApplication::removeTranslator(&names);
    EXPECT_EQ(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText), "Up");
}

TEST(ApplicationTest, SetUpNamesTheProgramAndPutsQtsTextsInPolish)
{
    // The application name applies to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    const QString savedName = QCoreApplication::applicationName();
    Application::setUp("zavuvar");
    EXPECT_EQ(QCoreApplication::applicationName(), "zavuvar");
    // Anuluj shows that setUp installed Qt's Polish catalogue alongside the key names.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
    // Menus name keys as the manual pages do, not as Qt's catalogue would.
    const std::pair<QKeySequence, QString> keys[] = {
        {QKeySequence(Qt::Key_Return), "Enter"},
        {QKeySequence(Qt::Key_Enter), "Enter"},
        {QKeySequence(Qt::Key_Delete), "Delete"},
        {QKeySequence(Qt::ALT | Qt::Key_Up), "Alt+Góra"},
        {QKeySequence(Qt::ALT | Qt::Key_Down), "Alt+Dół"},
        {QKeySequence(Qt::ALT | Qt::Key_Home), "Alt+Home"},
        {QKeySequence(Qt::ALT | Qt::Key_End), "Alt+End"},
        {QKeySequence(Qt::CTRL | Qt::Key_R), "Ctrl+R"},
        {QKeySequence(Qt::Key_PageUp), "PgUp"},
        {QKeySequence(Qt::Key_PageDown), "PgDown"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F10), "Shift+F10"},
    };
    for (const auto& [key, name] : keys)
        EXPECT_EQ(key.toString(QKeySequence::NativeText), name) << name.toStdString();
    // The handler it installed is there to be replaced.
    EXPECT_TRUE(RuntimeErrorReport::setHandler({}));
    // Deleting every translator parented to the application undoes setUp's translations, so later
    // tests see Qt's English texts again.
    for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        delete translator;
    QCoreApplication::setApplicationName(savedName);
}

// At scale 1, 4680 by 3435 twips is 312 by 229 pixels. That size is both the minimum and the
// maximum, so the window cannot be resized.
TEST(FixedWindowTest, SetUpFixesCaptionSizeAndBorderAndNamesAPlainWindowAFrame)
{
    QWidget window;
    FixedWindow::setUp(&window, Qt::Window, "Zavuvar Tomvir", redIcon, 4680, 3435);
    EXPECT_EQ(window.windowTitle(), "Zavuvar Tomvir");
    EXPECT_EQ(window.minimumSize(), QSize(312, 229));
    EXPECT_EQ(window.maximumSize(), QSize(312, 229));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // The accessible interface of a window prepared by setUp reports the Window role and uses the
    // caption as its name.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Zavuvar Tomvir");

    QDialog dialog;
    FixedWindow::setUp(&dialog, Qt::Dialog, "Tomvir ...", redIcon, 5415, 3420);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
    QWidget unmarked;
    unmarked.setWindowTitle("bez");
    // A widget that was not passed to setUp reports Client, so the Window and Dialog roles come
    // from setUp.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&unmarked)->role(), QAccessible::Client);
}

// Centred, a window larger than the screen would put its title bar above the screen's
// edge, out of the user's reach.
TEST(FixedWindowTest, AWindowLargerThanTheScreenKeepsItsTopLeftOnTheScreen)
{
    QWidget window;
    const QRect area = window.screen()->geometry();
    // Adding 200 and 100 pixels to the screen size, times fifteen twips, makes the window larger
    // than the screen at scale 1.
    FixedWindow::setUp(&window, Qt::Window, "Wielkie", redIcon, (area.width() + 200) * 15,
                       (area.height() + 100) * 15);
    FixedWindow::centreOnScreen(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame geometry equals the inner geometry until the window system adds the frame, so this
    // waits for the frame to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }));
    // A short wait lets any move made after framing settle before the position is read.
    QTest::qWait(20);
    // The frame's top left, not the inner widget's, must sit at the screen's origin, so that the
    // title bar stays on screen.
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

TEST(ShownTextTest, ViewsLayOutTheFirstTwoThousandCharacters)
{
    // Exactly 2000 characters pass unchanged, 2001 are cut back to the first 2000, and a short
    // text is returned as it is.
    EXPECT_EQ(ShownText::of(QString(2000, u'a')), QString(2000, u'a'));
    EXPECT_EQ(ShownText::of(QString(2000, u'a') + "b"), QString(2000, u'a'));
    EXPECT_EQ(ShownText::of("krótka"), "krótka");
}

} // namespace
