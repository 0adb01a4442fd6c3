/*
 * Drives the tip viewer dialog frmTip through a subclass that records warnings instead of showing
 * them. Each test starts it on files written into a fresh program folder. start writes zevodu.dat
 * and zevodu.ini unless given a null QByteArray. It then hands the viewer a ScriptedRandom and a
 * function that always returns 3600.5, runs Form_Load and keeps its result. Controls are looked up
 * by object name. Runtime error reports land in m_errors.messages, while recoverable failures such
 * as an unwritable setting land in the viewer's warnings list.
 */
#include "FileSizeLimit.h"
#include "ProgramFolderFixture.h"
#include "ScriptedRandom.h"
#include "frmTip.h"

#include "Cp1250.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Three tips, each quoted and ended with CR LF.
const QByteArray threeTips = "\"pierwsza\"\r\n\"druga\"\r\n\"trzecia\"\r\n";

// Overriding showWarning lets tests count warnings without a modal message box stopping them.
class TestedViewer : public frmTip {
public:
    using frmTip::frmTip;
    QStringList warnings;

protected:
    void showWarning(const QString& message) override { warnings << message; }
};

class ViewerWindowTest : public ::testing::Test {
protected:
    // Starts a viewer on the given files; an absent file is not written.
    void start(const QByteArray& tips, const QByteArray& settings = "0\r\n")
    {
        if (!tips.isNull())
            m_folder.write("zevodu.dat", tips);
        if (!settings.isNull())
            m_folder.write("zevodu.ini", settings);
        // The window owns the random source while m_random keeps a raw pointer to it. The script
        // {0.0} makes the first pick the first tip, as the start test expects.
        auto random = std::make_unique<ScriptedRandom>();
        m_random = random.get();
        m_random->numbers = {0.0};
        // Assigning a new viewer destroys the previous one, so start may be called again inside a
        // loop.
        m_window = std::make_unique<TestedViewer>(m_folder.path(), std::move(random),
                                                  [] { return 3600.5; });
        m_loaded = m_window->Form_Load();
    }

    // A missing control is recorded as a failure, but the function still returns nullptr to the
    // caller.
    template <class Widget = QLabel> Widget* control(const char* name) const
    {
        auto* widget = m_window->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QStringList shown() const
    {
        // The tip text, its number, the word between the numbers, and the tip count.
        return {control("Tipsy")->text(), control("Label3")->text(), control("Label4")->text(),
                control("Label5")->text()};
    }
    void click(const char* button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    ProgramFolderFixture m_folder;
    ErrorReportCapture m_errors;
    ScriptedRandom* m_random = nullptr;
    std::unique_ptr<TestedViewer> m_window;
    bool m_loaded = false;
};

// The first tip shows as number 1 of 3. The seed is taken once, from the injected function's
// 3600.5.
TEST_F(ViewerWindowTest, StartShowsAPickedTipWithItsNumberAndCount)
{
    start(threeTips);
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(shown(), QStringList({"pierwsza", "1", "z", "3"}));
    EXPECT_EQ(m_window->windowTitle(), "Tomvir ...");
    EXPECT_EQ(control("Label1")->text(), "Czy wiesz że ...");
    EXPECT_TRUE(control("Label1")->font().bold());
    EXPECT_EQ(m_random->seeds, std::vector<double>{3600.5});
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

// Command1 steps back and wraps from the first tip to the third. cmdNextTip steps forward and
// wraps back to the first. Command2 draws again: with 0.7 it lands on the third tip and takes a
// second seed.
TEST_F(ViewerWindowTest, TipButtonsStepTogetherAndWrapAround)
{
    start(threeTips);
    click("Command1");
    EXPECT_EQ(shown(), QStringList({"trzecia", "3", "z", "3"}));
    click("cmdNextTip");
    EXPECT_EQ(shown(), QStringList({"pierwsza", "1", "z", "3"}));
    click("cmdNextTip");
    EXPECT_EQ(shown(), QStringList({"druga", "2", "z", "3"}));
    m_random->numbers = {0.7};
    click("Command2");
    EXPECT_EQ(shown(), QStringList({"trzecia", "3", "z", "3"}));
    EXPECT_EQ(m_random->seeds.size(), 2u);
}

TEST_F(ViewerWindowTest, SettingDecidesTheBoxAndWhetherTheFileIsRewritten)
{
    struct Case {
        QByteArray settings;
        Qt::CheckState box;
        QByteArray fileAfter;
    };
    // Only a setting that reads as 1 or 2 is rewritten, in bare form with CR LF, even when it was
    // quoted or lacked a line end. A quoted 0, out-of-range values, non-numbers and an empty file
    // stay byte for byte. The missing case expects the fixture's "<missing>" result.
    const Case cases[] = {
        {"\"0\"\r\n", Qt::Unchecked, "\"0\"\r\n"},  {"\"1\"\r\n", Qt::Checked, "1\r\n"},
        {"2", Qt::PartiallyChecked, "2\r\n"},       {"3\r\n", Qt::Unchecked, "3\r\n"},
        {"-1\r\n", Qt::Unchecked, "-1\r\n"},        {"70000\r\n", Qt::Unchecked, "70000\r\n"},
        {"abc\r\n", Qt::Unchecked, "abc\r\n"},      {"", Qt::Unchecked, ""},
        {QByteArray(), Qt::Unchecked, "<missing>"},
    };
    for (const auto& c : cases) {
        QFile::remove(m_folder.filePath("zevodu.ini"));
        start(threeTips, c.settings);
        const std::string label = c.settings.isNull() ? "missing" : c.settings.toStdString();
        EXPECT_TRUE(m_loaded) << label;
        EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), c.box) << label;
        EXPECT_EQ(m_folder.read("zevodu.ini"), c.fileAfter) << label;
    }
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(ViewerWindowTest, StartLeavesASettingThatHoldsItsStateAlreadyUntouched)
{
    // A fixed old modification time on the file proves that start did not rewrite it, even with
    // the same bytes.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const QByteArray settings : {"1\r\n", "2\r\n"}) {
        m_folder.write("zevodu.ini", settings);
        QFile file(m_folder.filePath("zevodu.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        // Null settings keep start from overwriting the file prepared above.
        start(threeTips, QByteArray());
        EXPECT_EQ(QFileInfo(file).lastModified(), old) << settings.constData();
        EXPECT_EQ(m_folder.read("zevodu.ini"), settings);
    }
}

// From the partial state, clicks go checked, unchecked, checked. Each click writes 1 or 0 at once.
TEST_F(ViewerWindowTest, EachClickOnTheBoxStoresItsState)
{
    start(threeTips, "2\r\n");
    auto* box = control<QCheckBox>("Check1");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "1\r\n");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "0\r\n");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(box->checkState(), Qt::Checked);
}

TEST_F(ViewerWindowTest, UnwritableSettingIsReportedAndTheViewerGoesOn)
{
    // The folder is created only after start, so only the click's write can fail.
    start(threeTips, QByteArray());
    // A folder in the file's place cannot be replaced, even by root.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.ini"));
    auto* box = control<QCheckBox>("Check1");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // One warning names the setting file and no runtime error is reported. The next tip button
    // still works afterwards.
    ASSERT_EQ(m_window->warnings.size(), 1);
    EXPECT_TRUE(m_window->warnings.first().contains("zevodu.ini"));
    EXPECT_TRUE(m_errors.messages.isEmpty());
    click("cmdNextTip");
    EXPECT_EQ(control("Label3")->text(), "2");
}

TEST_F(ViewerWindowTest, StartDoesNotNagWhenTheStoredStateCannotBeWrittenBack)
{
    m_folder.write("zevodu.dat", threeTips);
    m_folder.write("zevodu.ini", "\"1\"\r\n");
    {
        // The limit is in force only during start. The quoted "1" would be rewritten as 1\r\n but
        // cannot be, and start stays silent and leaves the old bytes.
        FileSizeLimit nothingCanBeWritten(0);
        start(QByteArray(), QByteArray());
    }
    EXPECT_TRUE(m_loaded);
    EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Checked);
    EXPECT_TRUE(m_window->warnings.isEmpty());
    EXPECT_EQ(m_folder.read("zevodu.ini"), "\"1\"\r\n");

    // Under the same limit, a click on the box does warn.
    FileSizeLimit nothingCanBeWritten(0);
    auto* box = control<QCheckBox>("Check1");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(m_window->warnings.size(), 1);
}

TEST_F(ViewerWindowTest, EnterAndEscapeEndTheViewerButEnterOnATipButtonClicksIt)
{
    // Return and Escape both close the viewer even with the focus on the check box.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        start(threeTips);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        control<QCheckBox>("Check1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(m_window->isVisible()) << key;
    }
    start(threeTips);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The OK button has the focus at first. Return on a focused tip button clicks it, moving to
    // tip 2 without closing.
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("cmdOK"));
    control<QPushButton>("cmdNextTip")->setFocus();
    QTest::keyClick(control<QPushButton>("cmdNextTip"), Qt::Key_Return);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(control("Label3")->text(), "2");
}

TEST_F(ViewerWindowTest, TheCloseBoxEndsTheViewer)
{
    start(threeTips);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy finished(m_window.get(), &QDialog::finished);
    ASSERT_TRUE(finished.isValid());
    // Closing through the close box finishes the dialog exactly once and reports no error.
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(ViewerWindowTest, KeepsItsSizeAndTabOrder)
{
    start(threeTips);
    m_window->resize(600, 500);
    // The window keeps its fixed size despite the larger resize, and so do the picture and tip
    // geometries.
    EXPECT_EQ(m_window->size(), QSize(361, 228));
    EXPECT_EQ(control<QWidget>("Picture1")->geometry(), QRect(8, 8, 249, 181));
    EXPECT_EQ(control("Tipsy")->geometry(), QRect(12, 56, 217, 109));

    QStringList order;
    QWidget* widget = control<QPushButton>("cmdOK");
    // Starting at cmdOK, six focusable widgets are collected along the focus chain. The inner loop
    // skips widgets with NoFocus.
    for (int i = 0; i < 6; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    EXPECT_EQ(order,
              QStringList({"cmdOK", "Picture1", "cmdNextTip", "Command1", "Command2", "Check1"}));
}

TEST_F(ViewerWindowTest, ShowsItsPictureAndIcon)
{
    start(threeTips);
    const QLabel* picture = nullptr;
    // The picture is whichever child label of Picture1 holds a pixmap. It is 249x180 inside the
    // 249x181 frame.
    for (const auto* label : control<QWidget>("Picture1")->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            picture = label;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(249, 180));
    EXPECT_FALSE(m_window->windowIcon().isNull());
}

TEST_F(ViewerWindowTest, MarkupInATipIsShownAsPlainText)
{
    // The tags must appear literally, because the tip label uses plain text.
    start("\"<b>gruby</b> <img src=x>\"\r\n");
    auto* tip = control("Tipsy");
    EXPECT_EQ(tip->text(), "<b>gruby</b> <img src=x>");
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
}

TEST_F(ViewerWindowTest, MissingTipFileIsAReportedError)
{
    // Without the tip file, Form_Load fails and exactly one runtime error names the file in
    // typographic quotes.
    start(QByteArray(), "1\r\n");
    EXPECT_FALSE(m_loaded);
    ASSERT_EQ(m_errors.messages.size(), 1);
    EXPECT_TRUE(m_errors.messages.first().contains("„zevodu.dat”"));
}

TEST_F(ViewerWindowTest, EmptyTipFileShowsTheEmptyTipAndSurvivesPrevious)
{
    start("");
    // An empty file shows the empty tip as number 1 of 0. Two steps back leave the number at 0
    // with no error.
    EXPECT_EQ(shown(), QStringList({"", "1", "z", "0"}));
    click("Command1");
    click("Command1");
    EXPECT_EQ(shown(), QStringList({"", "0", "z", "0"}));
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

// Whether the change event reaches a screen reader cannot be seen here: without a
// platform accessibility bridge (offscreen) Qt drops the events before any handler.
TEST_F(ViewerWindowTest, TheTipFieldTellsScreenReadersTheTipOnShow)
{
    start(threeTips);
    click("cmdNextTip");
    // The accessible name follows the tip that is shown after cmdNextTip.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control("Tipsy"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "druga");
    for (const char* name : {"cmdOK", "cmdNextTip", "Command1", "Command2", "Check1", "Picture1"})
        EXPECT_FALSE(control<QWidget>(name)->accessibleName().isEmpty()) << name;
    EXPECT_EQ(control<QWidget>("cmdNextTip")->accessibleName(), "Następny");
}

TEST_F(ViewerWindowTest, ACutTipIsWholeInItsTooltipAndCtrlCCopiesIt)
{
    // Thirty copies of a phrase with <b> markup, encoded to Windows-1250 as the second tip.
    const QString longTip = QString("Bardzo <b>długa</b> porada, ").repeated(30).trimmed();
    start("\"krótka\"\r\n\"" + Cp1250::encode(longTip) + "\"\r\n");
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // Sends a tooltip help event inside the tip label and renders QToolTip::text as HTML, as the
    // tooltip shows it. Getting longTip back means the viewer escaped the markup. It returns an
    // empty string when no tooltip is visible.
    const auto tooltip = [this] {
        QWidget* tip = control("Tipsy");
        QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), tip->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tip, &ask);
        // As the tooltip shows it: markup in a tip must come out as written.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return QToolTip::isVisible() ? shown.toPlainText() : QString();
    };
    // The short first tip fits, so it has no tooltip. The long second tip's tooltip holds it
    // whole, and stepping back to the short one removes the tooltip again.
    EXPECT_EQ(tooltip(), "");
    click("cmdNextTip");
    EXPECT_EQ(tooltip(), longTip);
    click("Command1");
    EXPECT_EQ(tooltip(), "");
    click("cmdNextTip");

    // Ctrl+C on the window puts the whole long tip on the clipboard.
    QTest::keyClick(m_window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), longTip);
}

} // namespace
