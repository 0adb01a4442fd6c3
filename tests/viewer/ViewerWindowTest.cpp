// SPDX-License-Identifier: MIT
#include "ApplicationLook.h"
#include "ErrorReportCapture.h"
#include "FileSizeLimit.h"
#include "ProgramFolderFixture.h"
#include "RecordWriter.h"
#include "RecoveryFolder.h"
#include "ScriptedRandom.h"
#include "TipPicture.h"
#include "Twips.h"
#include "ViewerIcon.h"
#include "frmTip.h"

#include "Cp1250.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Three tips as the tip file stores them: quoted records, each ending in CRLF.
const QByteArray threeTips = "\"pierwsza\"\r\n\"druga\"\r\n\"trzecia\"\r\n";

// Records the warnings instead of showing them.
class RecordedWarnings : public ViewerWarnings {
public:
    // Keeps a reference to the fixture's list, which outlives every window the fixture creates.
    explicit RecordedWarnings(QStringList& warnings)
        : m_warnings(warnings)
    {}
    void showWarning(QWidget*, const QString& message) override { m_warnings << message; }

private:
    QStringList& m_warnings;
};

class ViewerWindowTest : public ::testing::Test {
protected:
    // Starts a viewer on the given files; an absent file is not written.
    void start(const QByteArray& tips, const QByteArray& settings = "0\r\n")
    {
        // A null array means that file is not written, while an empty non-null one writes an empty
        // file. The default settings "0\r\n" leave the box unticked.
        if (!tips.isNull())
            m_folder.write("zevodu.dat", tips);
        if (!settings.isNull())
            m_folder.write("zevodu.ini", settings);
        // The window takes ownership of the random source. m_random stays a raw pointer for
        // scripting numbers and is valid while m_window lives. The first number, 0.0, picks tip 1.
        auto random = std::make_unique<ScriptedRandom>();
        m_random = random.get();
        m_random->numbers = {0.0};
        // Cleared before the new window is made, so each start counts only its own warnings.
        m_warnings.clear();
        m_window = std::make_unique<frmTip>(
            m_folder.path(), std::move(random), [] { return 3600.5; },
            std::make_unique<RecordedWarnings>(m_warnings));
        // Keeps Form_Load's result; the window stays in place even when loading fails.
        m_loaded = m_window->Form_Load();
    }
    // Also waits for exposure, which the key, focus, tooltip and frame tests need.
    void startShown(const QByteArray& tips)
    {
        start(tips);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Looks a control up by object name. A missing control fails the test and yields null.
    template <class Widget = QLabel> Widget* control(const char* name) const
    {
        auto* widget = m_window->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The label in Picture1 that draws the decorative picture.
    const QLabel* shownPicture() const
    {
        // Returns the child label of Picture1 that has a pixmap, or null if none has one.
        for (const auto* label : control<QWidget>("Picture1")->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                return label;
        return nullptr;
    }
    // In order: the tip text, its number, the "z" label and the tip count.
    QStringList shown() const
    {
        return {control("Tipsy")->text(), control("Label3")->text(), control("Label4")->text(),
                control("Label5")->text()};
    }
    void click(const char* button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    void clickBox()
    {
        auto* box = control<QCheckBox>("Check1");
        // Clicks at the centre of the box, so the click lands on the checkbox.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }

    ProgramFolderFixture m_folder;
    // Collects the errors the viewer reports; most tests expect none.
    ErrorReportCapture m_errors;
    ScriptedRandom* m_random = nullptr;
    QStringList m_warnings;
    std::unique_ptr<frmTip> m_window;
    bool m_loaded = false;
};

TEST_F(ViewerWindowTest, StartShowsAPickedTipWithItsNumberAndCount)
{
    start(threeTips);
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(shown(), QStringList({"pierwsza", "1", "z", "3"}));
    EXPECT_EQ(m_window->windowTitle(), "Tomvir ...");
    EXPECT_EQ(control("Label1")->text(), "Czy wiesz że ...");
    EXPECT_TRUE(control("Label1")->font().bold());
    // The window seeds the random source once at load, with the clock's 3600.5.
    EXPECT_EQ(m_random->seeds, std::vector<double>{3600.5});
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(ViewerWindowTest, TipButtonsStepTogetherAndWrapAround)
{
    struct Click {
        const char* button;
        std::deque<double> random;
        QStringList shownAfter;
    };
    // Command1 steps back from tip 1 and wraps to 3. cmdNextTip wraps to 1 and then goes to 2.
    // Command2 draws 0.7: 0.7 × 3 = 2.1, which gives tip 3.
    const Click clicks[] = {
        {"Command1", {}, {"trzecia", "3", "z", "3"}},
        {"cmdNextTip", {}, {"pierwsza", "1", "z", "3"}},
        {"cmdNextTip", {}, {"druga", "2", "z", "3"}},
        {"Command2", {0.7}, {"trzecia", "3", "z", "3"}},
    };
    start(threeTips);
    for (const Click& c : clicks) {
        m_random->numbers = c.random;
        click(c.button);
        EXPECT_EQ(shown(), c.shownAfter) << c.button;
    }
    // Two seeds: one at load and one when Command2 reseeds before picking.
    EXPECT_EQ(m_random->seeds.size(), 2u);
}

TEST_F(ViewerWindowTest, SettingDecidesTheBoxAndWhetherTheFileIsRewritten)
{
    struct Case {
        QByteArray settings;
        Qt::CheckState box;
        QByteArray fileAfter;
    };
    // A valid state in another form is rewritten in the written form, such as "\"1\"" becoming
    // "1\r\n" or "1\r\n0\r\n" becoming "1\r\n". Unusable contents stay byte for byte and show an
    // unticked box.
    const Case cases[] = {
        {"\"0\"\r\n", Qt::Unchecked, "\"0\"\r\n"}, {"\"1\"\r\n", Qt::Checked, "1\r\n"},
        {"2", Qt::PartiallyChecked, "2\r\n"},      {"3\r\n", Qt::Unchecked, "3\r\n"},
        {"-1\r\n", Qt::Unchecked, "-1\r\n"},       {"70000\r\n", Qt::Unchecked, "70000\r\n"},
        {"abc\r\n", Qt::Unchecked, "abc\r\n"},     {"", Qt::Unchecked, ""},
        {"1\r\n0\r\n", Qt::Checked, "1\r\n"},      {QByteArray(), Qt::Unchecked, "<missing>"},
    };
    for (const auto& c : cases) {
        // Removed first, so the row with a null setting really starts without a file.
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
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const QByteArray settings : {"1\r\n", "2\r\n"}) {
        m_folder.write("zevodu.ini", settings);
        QFile file(m_folder.filePath("zevodu.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        file.close();
        // The null setting keeps the file just written and dated.
        start(threeTips, QByteArray());
        // An unchanged modification time shows the file was not rewritten at all, not merely
        // rewritten with the same bytes.
        EXPECT_EQ(QFileInfo(file).lastModified(), old) << settings.constData();
        EXPECT_EQ(m_folder.read("zevodu.ini"), settings);
    }
}

// In the program folder, whatever directory has been made current since the start.
TEST_F(ViewerWindowTest, EachClickOnTheBoxStoresItsState)
{
    // "2" shows a greyed box. The first click ticks it, and clicks then alternate. Each store
    // lands in the program folder, not in the new current directory.
    start(threeTips, "2\r\n");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("elsewhere"));
    QDir::setCurrent(m_folder.filePath("elsewhere"));
    auto* box = control<QCheckBox>("Check1");
    clickBox();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "1\r\n");
    clickBox();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "0\r\n");
    clickBox();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "1\r\n");
    EXPECT_FALSE(QFile::exists(m_folder.filePath("elsewhere/zevodu.ini")));
}

TEST_F(ViewerWindowTest, UnwritableSettingIsReportedAndTheViewerGoesOn)
{
    // With no setting file the box starts unticked. The directory is made after the start, so only
    // the click meets it.
    start(threeTips, QByteArray());
    // A folder in the file's place cannot be replaced, even by root.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.ini"));
    // The click tries to store "ticked" and fails, giving exactly one warning that names the file.
    clickBox();
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings.first().contains("zevodu.ini"));
    // The file holds no state: the box shows none.
    EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Unchecked);
    EXPECT_TRUE(m_errors.messages.isEmpty());
    // The viewer still steps to tip 2 after the failed store.
    click("cmdNextTip");
    EXPECT_EQ(control("Label3")->text(), "2");
}

// A setting file its user write-protected, or another user's link in its place, keeps
// what it holds: a click says the state cannot be stored, and the box shows the state
// the file holds. At the start, storing the same state back is given up without a word.
TEST_F(ViewerWindowTest, AGuardedSettingFileIsNotWrittenAndTheClickSaysSo)
{
    // The link's target lives outside the program folder, so the file reached through the link can
    // be checked separately.
    QTemporaryDir elsewhere;
    const QString linked = elsewhere.filePath("notes.txt");
    struct Case {
        const char* how;
        std::function<bool()> guard; // false: cannot be set up here
        const char* because;
    };
    const QString setting = m_folder.filePath("zevodu.ini");
    const Case cases[] = {
        {"read-only",
         [&] { return QFile::setPermissions(setting, QFile::ReadOwner | QFile::ReadGroup); },
         "chroniony przed zapisem"},
        {"another user's link",
         [&] {
             // lchown on the link needs the superuser. Without it the guard returns false and the
             // test is skipped. uid 65534 stands for some other user, and -1 leaves the group.
             if (::geteuid() != 0)
                 return false;
             QFile file(linked);
             file.open(QIODevice::WriteOnly);
             file.write("\"1\"\r\n");
             file.close();
             QFile::remove(setting);
             const QByteArray link = QFile::encodeName(setting);
             return ::symlink(QFile::encodeName(linked).constData(), link.constData()) == 0 &&
                    ::lchown(link.constData(), 65534, uid_t(-1)) == 0;
         },
         "dowiązaniem symbolicznym innego użytkownika"},
    };
    for (const Case& c : cases) {
        QFile::remove(setting);
        // Each row starts from a regular file holding "\"1\"". The guard then turns it read-only
        // or replaces it with the foreign link.
        m_folder.write("zevodu.ini", "\"1\"\r\n");
        // The rows that need the superuser come last.
        if (!c.guard())
            GTEST_SKIP() << c.how << ": a link owned by another user is made by the superuser";
        const QFileInfo before(setting);
        // Start finds "\"1\"" not in the written form, but must give up rewriting it without a
        // warning.
        start(threeTips, QByteArray());
        EXPECT_TRUE(m_warnings.isEmpty()) << c.how;
        EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Checked) << c.how;
        // The click tries to store "not ticked". It must be refused with one warning, and the box
        // must go back to Checked.
        clickBox();
        ASSERT_EQ(m_warnings.size(), 1) << c.how;
        EXPECT_TRUE(m_warnings.first().contains(c.because)) << m_warnings.first().toStdString();
        EXPECT_TRUE(m_warnings.first().contains("„zevodu.ini”")) << c.how;
        EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Checked) << c.how;
        // Both the bytes and the file's kind (link or not) must be exactly as they were before the
        // click.
        EXPECT_EQ(m_folder.read("zevodu.ini"), "\"1\"\r\n") << c.how;
        EXPECT_EQ(QFileInfo(setting).isSymLink(), before.isSymLink()) << c.how;
        // The window is destroyed before the next row rebuilds the setting file.
        m_window.reset();
    }
}

TEST_F(ViewerWindowTest, StartDoesNotNagWhenTheStoredStateCannotBeWrittenBack)
{
    m_folder.write("zevodu.dat", threeTips);
    m_folder.write("zevodu.ini", "\"1\"\r\n");
    {
        // The limit is scoped to the start only. Start must still load, show the stored tick, keep
        // the file and give no warning.
        FileSizeLimit nothingCanBeWritten(0);
        start(QByteArray(), QByteArray());
    }
    EXPECT_TRUE(m_loaded);
    EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Checked);
    EXPECT_TRUE(m_warnings.isEmpty());
    EXPECT_EQ(m_folder.read("zevodu.ini"), "\"1\"\r\n");

    // The same limit is applied again for the click, which this time must warn exactly once.
    FileSizeLimit nothingCanBeWritten(0);
    clickBox();
    EXPECT_EQ(m_warnings.size(), 1);
    // The click could not store "not ticked": the box shows the tick the file holds.
    EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Checked);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "\"1\"\r\n");
}

// A write in place cut short is told at the start, once; recovery files are the
// editor's to tell of.
TEST_F(ViewerWindowTest, StartWarnsOfAnInterruptedWriteInPlaceOnce)
{
    // Keeps a recovery copy of the tip file. That copy is for the editor to report, so the
    // viewer's warning must not name it.
    RecoveryFolder recovery{FolderPath(m_folder.path())};
    const QString kept = QFileInfo(recovery.keep("zevodu.dat", [](RecordWriter& writer) {
                             writer.writeText("zachowana");
                         })).fileName();
    // The child process records a recovery copy before an in-place write and then leaves with
    // _Exit. That skips destructors and exit handlers, so the write stays interrupted.
    const pid_t writer = ::fork();
    if (writer == 0) {
        RecoveryFolder(FolderPath(m_folder.path())).keepBeforeWritingInPlace("zevodu.ini", "1\r\n");
        std::_Exit(0);
    }
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);

    // The first start warns once and still shows tip 1. The second start below must be silent.
    start(threeTips);
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings.first().startsWith("Zapis pliku „zevodu.ini” w folderze programu „" +
                                              m_folder.path() + "” został przerwany"))
        << m_warnings.first().toStdString();
    EXPECT_TRUE(m_warnings.first().contains(QFile::decodeName(recovery.path())));
    EXPECT_EQ(shown(), QStringList({"pierwsza", "1", "z", "3"}));
    EXPECT_FALSE(m_warnings.first().contains(kept));
    start(threeTips);
    EXPECT_EQ(m_warnings, QStringList());
    // The kept tip-file copy is still waiting for its own notice.
    EXPECT_TRUE(recovery.noticeAtStart().value_or(QString()).contains(kept));
}

TEST_F(ViewerWindowTest, EnterAndEscapeEndTheViewerButEnterOnATipButtonClicksIt)
{
    // Enter or Escape with the checkbox focused must close the window.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        startShown(threeTips);
        control<QCheckBox>("Check1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(m_window->isVisible()) << key;
    }
    startShown(threeTips);
    // cmdOK starts with the focus. Enter on a tip button must act as a click on that button and
    // must not close the window.
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("cmdOK"));
    control<QPushButton>("cmdNextTip")->setFocus();
    QTest::keyClick(control<QPushButton>("cmdNextTip"), Qt::Key_Return);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(control("Label3")->text(), "2");
}

TEST_F(ViewerWindowTest, TheRightAndLeftArrowsStepAsTheButtonsDoWhereverTheFocusIs)
{
    // From every focusable control, Right steps 1→2→3→1 and Left wraps back to 3. The arrows must
    // never toggle the box or close the window.
    for (const char* focused : {"cmdOK", "Picture1", "cmdNextTip", "Command2", "Check1"}) {
        startShown(threeTips);
        control<QWidget>(focused)->setFocus();
        const auto press = [this](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return control("Label3")->text();
        };
        EXPECT_EQ(press(Qt::Key_Right), "2") << focused;
        EXPECT_EQ(press(Qt::Key_Right), "3") << focused;
        EXPECT_EQ(press(Qt::Key_Right), "1") << focused;
        EXPECT_EQ(press(Qt::Key_Left), "3") << focused;
        EXPECT_EQ(control<QCheckBox>("Check1")->checkState(), Qt::Unchecked) << focused;
        EXPECT_TRUE(m_window->isVisible()) << focused;
    }
}

TEST_F(ViewerWindowTest, TheCloseBoxEndsTheViewer)
{
    startShown(threeTips);
    // Closing from the close box must emit finished exactly once and report no error.
    QSignalSpy finished(m_window.get(), &QDialog::finished);
    ASSERT_TRUE(finished.isValid());
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(ViewerWindowTest, KeepsItsSizeAndTabOrder)
{
    start(threeTips);
    // A resize request is ignored: the size stays 361×228.
    m_window->resize(600, 500);
    EXPECT_EQ(m_window->size(), QSize(361, 228));
    EXPECT_EQ(control<QWidget>("Picture1")->geometry(), QRect(8, 8, 249, 181));
    EXPECT_EQ(control("Tipsy")->geometry(), QRect(12, 56, 217, 109));

    QStringList order;
    QWidget* widget = control<QPushButton>("cmdOK");
    // Walks the focus chain from cmdOK, skipping widgets that take no focus, and records six
    // names.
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
    const QLabel* picture = shownPicture();
    ASSERT_NE(picture, nullptr);
    // The picture is 249×180 inside the 249×181 panel.
    EXPECT_EQ(picture->pixmap().size(), QSize(249, 180));
    EXPECT_FALSE(m_window->windowIcon().isNull());
    // The pixels carried in the program are the art's, one for one, as a pixmap takes
    // them (the icon's transparency premultiplied).
    struct Art {
        const EmbeddedPicture& carried;
        const char* png;
    };
    // The images carried in the program must equal the art PNGs pixel for pixel. Both sides are
    // converted to premultiplied ARGB first, so the transparent pixels compare equal.
    for (const Art& art : {Art{tipPicture, "picture.png"}, Art{viewerIcon, "zevodu.png"}}) {
        const QImage drawn(QStringLiteral(ZEVODU_VIEWER_ART "/") + art.png);
        ASSERT_FALSE(drawn.isNull()) << art.png;
        EXPECT_EQ(art.carried.image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << art.png;
    }
}

TEST_F(ViewerWindowTest, MarkupInATipIsShownAsPlainText)
{
    // Tags and an image reference must be shown as literal text, not rendered.
    start("\"<b>gruby</b> <img src=x>\"\r\n");
    auto* tip = control("Tipsy");
    EXPECT_EQ(tip->text(), "<b>gruby</b> <img src=x>");
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
}

TEST_F(ViewerWindowTest, ATipFileSavedAsUtf8ShowsItsLetters)
{
    // The tip file is given as UTF-8 bytes, and the Polish letters must come out intact.
    start(QStringLiteral("\"Żółw zażółcił gęślą jaźń\"\r\n\"druga\"\r\n").toUtf8());
    EXPECT_EQ(shown(), QStringList({"Żółw zażółcił gęślą jaźń", "1", "z", "2"}));
}

TEST_F(ViewerWindowTest, MissingTipFileIsAReportedError)
{
    // Without zevodu.dat, Form_Load fails with exactly one reported error that names the file.
    start(QByteArray(), "1\r\n");
    EXPECT_FALSE(m_loaded);
    ASSERT_EQ(m_errors.messages.size(), 1);
    EXPECT_TRUE(m_errors.messages.first().contains("„zevodu.dat”"));
}

TEST_F(ViewerWindowTest, EmptyTipFileShowsTheEmptyTipAndSurvivesPrevious)
{
    // An empty file shows number 1 and count 0. The first Command1 steps to 0 and the second stays
    // at 0, with no error reported.
    start("");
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
    // The tip label's accessible name follows the tip shown after a click.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control("Tipsy"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "druga");
}

TEST_F(ViewerWindowTest, ControlsCarryTheirAccessibleNames)
{
    struct Name {
        const char* control;
        QString accessibleName;
    };
    const Name names[] = {
        {"cmdOK", "OK"},
        {"cmdNextTip", "Następny"},
        {"Command1", "Poprzedni"},
        {"Command2", "Losowa"},
        {"Check1", "Pokazuj Tomvir"},
        {"Picture1", "Porada"},
        {"Label3", "Numer porady"},
        {"Label5", "Liczba porad"},
    };
    // Each control's accessible name is checked, then the window's role and name.
    start(threeTips);
    for (const Name& n : names)
        EXPECT_EQ(control<QWidget>(n.control)->accessibleName(), n.accessibleName) << n.control;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "Tomvir ...");
}

TEST_F(ViewerWindowTest, ACutTipIsWholeInItsTooltipAndCtrlCCopiesIt)
{
    // Markup, then a long run of words: a tooltip that keeps it on one line runs off
    // the screen.
    const QString longTip =
        "Bardzo <b>długa</b> porada, " + QString("a dalej zwykła treść, ").repeated(80).trimmed();
    // The first tip is short and the second is the long one, stored in CP-1250 as the tip file
    // expects.
    startShown("\"krótka\"\r\n\"" + Cp1250::encode(longTip) + "\"\r\n");
    // Sends the label a tooltip help event and reads the tooltip's HTML back as plain text. It
    // returns an empty string when no tooltip is showing.
    const auto tooltip = [this] {
        QWidget* tip = control("Tipsy");
        QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), tip->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tip, &ask);
        // As the tooltip shows it: markup in a tip must come out as written.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return QToolTip::isVisible() ? shown.toPlainText() : QString();
    };
    // The short first tip fits its label, so no tooltip appears.
    EXPECT_EQ(tooltip(), "");
    click("cmdNextTip");
    EXPECT_EQ(tooltip(), longTip);
    // Wrapped at a readable width: about eighty characters a line, not one long line.
    QWidget* tipLabel = nullptr;
    // Finds Qt's tooltip label among the top-level widgets by its object name.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "qtooltip_label")
            tipLabel = widget;
    ASSERT_NE(tipLabel, nullptr);
    // At most 90 'x' characters wide and more than four lines high, so the long text wraps.
    EXPECT_LE(tipLabel->width(), tipLabel->fontMetrics().horizontalAdvance(QString(90, u'x')));
    EXPECT_GT(tipLabel->height(), 4 * tipLabel->fontMetrics().height());
    // Going back to the short tip must leave no tooltip.
    click("Command1");
    EXPECT_EQ(tooltip(), "");
    click("cmdNextTip");

    // Ctrl+C on the window copies the whole current tip, not the shortened text in the label.
    QTest::keyClick(m_window.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), longTip);
}

TEST_F(ViewerWindowTest, AResizeFromTheProgramOrThePlatformLeavesTheOuterSize)
{
    startShown(threeTips);
    // The outer size must survive a resize from the widget and one from the platform window. The
    // wait lets the platform's resize event arrive.
    const QSize outer = m_window->frameGeometry().size();
    m_window->resize(600, 500);
    EXPECT_EQ(m_window->frameGeometry().size(), outer);
    m_window->windowHandle()->resize(600, 500);
    QTest::qWait(20);
    EXPECT_EQ(m_window->size(), QSize(361, 228));
    EXPECT_EQ(m_window->frameGeometry().size(), outer);
}

TEST_F(ViewerWindowTest, TheOuterWindowIsCentredOnTheScreen)
{
    // The offset between the frame's centre and the screen's centre; a tolerance of 1 pixel allows
    // for rounding.
    const auto offCentre = [this] {
        return m_window->frameGeometry().center() - m_window->screen()->geometry().center();
    };
    // Form_Load centres the window; a dialog left where it is would be centred by Qt
    // itself when shown.
    start(threeTips);
    EXPECT_LE(offCentre().manhattanLength(), 1) << offCentre().x() << "," << offCentre().y();
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The frame is known only once the window is shown; the window is centred again then.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return m_window->frameGeometry() != m_window->geometry(); }));
    QTest::qWait(20);
    EXPECT_LE(offCentre().manhattanLength(), 1) << offCentre().x() << "," << offCentre().y();
}

TEST_F(ViewerWindowTest, ThePanelIsBlackOnWhiteUnderADarkPalette)
{
    // Applies a dark application palette for the rest of the test.
    ApplicationPalette dark(darkPalette());
    startShown(threeTips);
    for (const char* name : {"Label1", "Tipsy"}) {
        QLabel* label = control(name);
        EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::black)) << name;
        // What the label really draws: its darkest pixel is near black, on white.
        const QImage drawn = label->grab().toImage();
        // Takes the darkest grey in the label's rendering. Below 64 means the text is drawn dark,
        // and the bottom-right pixel must be white.
        int darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        EXPECT_LT(darkest, 64) << name;
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() - 1, drawn.height() - 1)), QColor(Qt::white))
            << name;
    }
    auto* panel = control<QWidget>("Picture1");
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(ViewerWindowTest, LargerFontsScaleTheWindowAndEveryCaptionFits)
{
    start(threeTips);
    // Control geometries at the default font, the base the scaled geometries are compared with.
    const std::map<std::string, QRect> base =
        geometries(*m_window, {"Picture1", "Label1", "Tipsy", "cmdOK", "cmdNextTip", "Command1",
                               "Command2", "Check1", "Label3", "Label4", "Label5"});
    for (qreal points : {9.0, 11.0, 12.0, 14.0}) {
        ApplicationFont font(points);
        start(threeTips);
        const double scale = checkedTwipsScale(points);
        const QSize size = m_window->size();
        // The form is 5415×3420 twips at 15 twips per pixel. At scale 1 that gives 361×228, the
        // fixed size seen earlier.
        EXPECT_EQ(size, QSize(int(5415 * scale / 15), int(3420 * scale / 15))) << points;
        expectScaledFrom(*m_window, base, scale, points);
        for (auto* button : m_window->findChildren<QAbstractButton*>())
            EXPECT_LE(button->sizeHint().width(), button->width())
                << button->objectName().toStdString() << " " << points;
        for (const char* name : {"Label1", "Label3", "Label4", "Label5"}) {
            QLabel* label = control(name);
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << name << " " << points;
            EXPECT_LE(label->fontMetrics().height(), label->height()) << name << " " << points;
        }
        // The picture and the heading keep their places among the controls.
        EXPECT_EQ(shownPicture()->pixmap().deviceIndependentSize().toSize(),
                  (QSizeF(249, 180) * scale).toSize())
            << points;
        // The 8.25 pt heading must scale by the same factor as the geometry.
        EXPECT_DOUBLE_EQ(control("Label1")->font().pointSizeF(), 8.25 * scale) << points;
        // Prints each size to standard output for a person reading the test log.
        std::printf("window at %g pt: %d x %d\n", points, size.width(), size.height());
    }
}

} // namespace
