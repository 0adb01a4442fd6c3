/*
 * Drives the Tomvir window with real clicks and keys. A scripted EditorDialogs answers from queues
 * and logs every question it gets. The tests check the list's strings, the label, the selection,
 * the bytes saved on quit, and whether close() keeps or hides the window. Each start() writes the
 * tip file and builds a fresh window that owns its dialogs, then loads it, shows it and waits
 * until it is exposed. The last two tests use the real EditorDialogs and answer its modal boxes
 * from a timer.
 */
#include "EditorDialogs.h"
#include "ProgramFolderFixture.h"
#include "Tomvir.h"

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Answers the editor's dialogs as the test says and records what they were asked.
class ScriptedDialogs : public EditorDialogs {
public:
    // Answers for askTip and askEditedTip in order. std::nullopt stands for a cancelled dialog.
    std::deque<std::optional<QString>> typed;
    // Answers for every question that returns a choice. Each question pops one, so a test must
    // queue at least as many as the dialogs it causes.
    std::deque<QuitChoice> choices;
    // Every question asked, prefixed with its kind, so a test can check both the number and the
    // order of questions.
    QStringList asked;

    std::optional<QString> askTip(QWidget*, const QString& current) override
    {
        asked << "askTip: " + current;
        auto answer = typed.front();
        typed.pop_front();
        return answer;
    }
    std::optional<QString> askEditedTip(QWidget*, const QString& current) override
    {
        asked << "edit: " + current;
        auto answer = typed.front();
        typed.pop_front();
        return answer;
    }
    void showProblem(QWidget*, const QString& text) override { asked << "problem: " + text; }
    bool acceptUnstorable(QWidget*, const QString& characters) override
    {
        // Yes/no questions take Save as yes and any other choice as no.
        return answer("unstorable: " + characters) == QuitChoice::Save;
    }
    bool askBeforeReplacingNow(QWidget*, const QString& text) override
    {
        return answer("replace now: " + text) == QuitChoice::Save;
    }
    QuitChoice askBeforeReplacing(QWidget*, const QString& text) override
    {
        return answer("replace: " + text);
    }
    QuitChoice askAfterFailedSave(QWidget*, const QString& text) override
    {
        return answer("failed: " + text);
    }

private:
    QuitChoice answer(const QString& question)
    {
        asked << question;
        const QuitChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

class EditorWindowTest : public ::testing::Test {
protected:
    // A null QByteArray leaves the folder as the test prepared it, for example with no file or
    // with a folder in the file's place. start("") would instead write an empty file.
    void start(const QByteArray& tips = QByteArray())
    {
        if (!tips.isNull())
            m_folder.write("zevodu.dat", tips);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into the window. It stays valid only
        // while m_window lives, and a second start() replaces both.
        m_dialogs = dialogs.get();
        m_window = std::make_unique<Tomvir>(m_folder.path(), std::move(dialogs));
        m_window->Form_Load();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    template <class Widget = QPushButton> Widget* control(const char* name) const
    {
        auto* widget = m_window->findChild<Widget*>(QLatin1String(name));
        // A missing control is a non-fatal failure naming the control. The caller then gets
        // nullptr.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { QTest::mouseClick(control(button), Qt::LeftButton); }
    QString label() const { return control<QLabel>("Label1")->text(); }
    QStringList tips() const { return m_window->tips().model().stringList(); }

    ProgramFolderFixture m_folder;
    // Collects error reports during the test. The failed-save test expects none.
    ErrorReportCapture m_errors;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<Tomvir> m_window;
};

TEST_F(EditorWindowTest, StartsWithTheFirstTipSelectedAndShown)
{
    start("\"pierwsza porada, z przecinkiem\"\r\n\"druga\"\r\n");
    EXPECT_EQ(m_window->windowTitle(), "Zavuvar Tomvir");
    // A fixed size in pixels at the test's default application font.
    EXPECT_EQ(m_window->size(), QSize(312, 229));
    EXPECT_FALSE(m_window->windowIcon().isNull());
    EXPECT_EQ(tips(), QStringList({"pierwsza porada, z przecinkiem", "druga"}));
    EXPECT_EQ(label(), "pierwsza porada, z przecinkiem");
    EXPECT_EQ(QApplication::focusWidget(), control<QListView>("List1"));
    EXPECT_TRUE(m_dialogs->asked.isEmpty());
}

TEST_F(EditorWindowTest, UnreadableFileIsReportedAndNotReplacedWithoutAsking)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    start();
    // With no readable file, the window starts from its single built-in tip and reports one
    // problem.
    EXPECT_EQ(tips(), QStringList{"Oto pierwsza zevodu"});
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_TRUE(m_dialogs->asked[0].startsWith("problem: ")) << m_dialogs->asked[0].toStdString();

    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay,
                          EditorDialogs::QuitChoice::QuitWithoutSaving};
    // The first answer, Stay, makes close() refuse and keep the window shown. The second answer,
    // QuitWithoutSaving, lets the next close() through.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_dialogs->asked[1].contains("„zevodu.dat”"));
    // Quitting without saving leaves the folder in the file's place untouched.
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

TEST_F(EditorWindowTest, ClickingATipShowsItAndAddingLeavesTheLabel)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(m_window->tips().model().index(1)).center());
    EXPECT_EQ(label(), "b");

    // Three adds: straight quotes are stored as „ ” because a quote would end the text in the
    // file, an empty answer adds an empty tip, and a cancel adds nothing.
    m_dialogs->typed = {QString("nowa \"porada\""), QString(), std::nullopt};
    click("Command1");
    click("Command1");
    click("Command1");
    EXPECT_EQ(tips(), QStringList({"a", "b", "nowa „porada”", ""}));
    // Adding neither changes the label nor moves the selection away from "b".
    EXPECT_EQ(label(), "b");
    EXPECT_EQ(m_window->tips().selected(), 1);
}

// A tip file long enough that its list is still being laid out, a part at a time,
// when the window has appeared.
QByteArray longTipFile(int tips)
{
    QByteArray bytes;
    for (int i = 0; i < tips; ++i)
        bytes += "\"porada " + QByteArray::number(i) + "\"\r\n";
    return bytes;
}

// Whether or not that layout has finished, a tip added to the list comes into view.
TEST_F(EditorWindowTest, AnAddedTipComesIntoViewInALongList)
{
    const QByteArray many = longTipFile(20000);
    // Runs once straight after start(), while the long list may still be laid out in parts, and
    // once after a pause. Each pass builds a new window.
    for (const bool settled : {false, true}) {
        start(many);
        if (settled)
            QTest::qWait(200);
        m_dialogs->typed = {QString("nowa")};
        click("Command1");
        auto* list = control<QListView>("List1");
        // The loaded tips take indexes 0 to 19999, so the added one is index 20000.
        const QRect added = list->visualRect(m_window->tips().model().index(20000));
        EXPECT_TRUE(list->viewport()->rect().contains(added)) << "settled " << settled;
    }
}

// Keys right after the start reach the end of the list, not just of its part laid out.
TEST_F(EditorWindowTest, EndAtOnceReachesTheLastTipOfALongList)
{
    start(longTipFile(100000));
    auto* list = control<QListView>("List1");
    QTest::keyClick(list, Qt::Key_End);
    // End reaches index 99999, the last of 100000 tips, even though the key comes straight after
    // start().
    EXPECT_EQ(m_window->tips().selected(), 99999);
    const QRect last = list->visualRect(m_window->tips().model().index(99999));
    EXPECT_TRUE(list->viewport()->rect().contains(last));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(m_window->tips().selected(), 0);
}

TEST_F(EditorWindowTest, DeleteTwiceAfterStartRemovesOnlyTheFirstTip)
{
    start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    click("Command2");
    click("Command2");
    // The first click deletes the selected first tip and leaves nothing selected, so the second
    // click deletes nothing.
    EXPECT_EQ(tips(), QStringList({"b", "c"}));
    // Deleting does not clear the label, which still shows the deleted tip.
    EXPECT_EQ(label(), "a");
    EXPECT_TRUE(control<QListView>("List1")->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(EditorWindowTest, ClearThenQuitEmptiesTheFile)
{
    start("\"a\"\r\n\"b\"\r\n");
    click("Command3");
    EXPECT_EQ(tips(), QStringList());
    EXPECT_EQ(label(), "a");
    click("Command5");
    EXPECT_FALSE(m_window->isVisible());
    // After Clear, quitting writes a file of zero bytes rather than keeping the old tips.
    EXPECT_EQ(m_folder.read("zevodu.dat"), "");
}

TEST_F(EditorWindowTest, QuitButtonAndCloseBoxEachSaveOnceAndTheSame)
{
    QByteArray saved[2];
    for (int way = 0; way < 2; ++way) {
        // Without a file each pass starts from the single built-in tip, so both saves begin from
        // the same list.
        QFile::remove(m_folder.filePath("zevodu.dat"));
        start();
        m_dialogs->typed = {QString("Żółw")};
        click("Command1");
        if (way == 0)
            click("Command5");
        else
            m_window->close();
        EXPECT_FALSE(m_window->isVisible());
        saved[way] = m_folder.read("zevodu.dat");
        // A second close must not save again.
        m_folder.write("zevodu.dat", "changed");
        m_window->close();
        EXPECT_EQ(m_folder.read("zevodu.dat"), "changed");
    }
    // The built-in tip, then the typed tip in the file's single-byte encoding, each quoted and
    // ended by CR LF.
    EXPECT_EQ(saved[0], "\"Oto pierwsza zevodu\"\r\n\"\xaf\xf3\xb3w\"\r\n");
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(label(), "Żółw"); // the save selected each tip in turn
}

TEST_F(EditorWindowTest, FailedSaveKeepsTheListAndLetsTheUserChoose)
{
    start("\"a\"\r\n");
    // The file is replaced by a folder after the start: nothing can be written over it.
    QFile::remove(m_folder.filePath("zevodu.dat"));
    // Writing over a folder fails, so the save on quit fails.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay,
                          EditorDialogs::QuitChoice::QuitWithoutSaving};
    click("Command5");
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(tips(), QStringList{"a"});
    // Only one question so far, the failed-save one naming the file. Stay keeps the window and the
    // list.
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_TRUE(m_dialogs->asked[0].contains("„zevodu.dat”")) << m_dialogs->asked[0].toStdString();
    // The second failure is answered QuitWithoutSaving, so the window closes without an error
    // report.
    click("Command5");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(EditorWindowTest, EnterOnATipCorrectsItAndTheLabelFollows)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    m_dialogs->typed = {QString("poprawiona \"a\""), std::nullopt};
    // Return edits the selected tip. The answer's straight quotes become „ ”, and the label
    // follows the corrected text.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(tips(), QStringList({"poprawiona „a”", "b"}));
    EXPECT_EQ(label(), "poprawiona „a”");
    const QPoint second = list->visualRect(m_window->tips().model().index(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // The single click selects "b" first. The double-click then asks to edit it, and the queued
    // cancel leaves the list unchanged.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(tips(), QStringList({"poprawiona „a”", "b"}));
    // Exactly two edit questions were asked, each given the tip's current text.
    EXPECT_EQ(m_dialogs->asked, QStringList({"edit: a", "edit: b"}));
}

TEST_F(EditorWindowTest, CtrlArrowsReorderAndTheSaveKeepsTheOrder)
{
    start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    auto* list = control<QListView>("List1");
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // At the last place Ctrl+Down changes nothing, so the list is b, c, a with the moved tip
    // selected at index 2.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier); // already last: stays
    EXPECT_EQ(tips(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(m_window->tips().selected(), 2);
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(tips(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
    click("Command5");
    // The save writes the tips in the order shown after the moves.
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"b\"\r\n\"a\"\r\n\"c\"\r\n");
}

TEST_F(EditorWindowTest, DeleteKeyDeletesLikeTheButton)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    QTest::keyClick(list, Qt::Key_Delete);
    // As with the button, the first press deletes "a" and clears the selection, so the second
    // press deletes nothing.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(tips(), QStringList{"b"});
    for (const char* name :
         {"List1", "Label1", "Command1", "Command2", "Command3", "Command4", "Command5"})
        EXPECT_FALSE(control<QWidget>(name)->accessibleName().isEmpty()) << name;
}

// The real dialogs, answered by a timer once they are up.
template <class Dialog, class Check> void whenShown(Check check)
{
    // The zero timer fires only once an event loop runs, which here is the modal dialog's own
    // loop, so the dialog is already active. A failed ASSERT inside the lambda only leaves the
    // lambda.
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        check(dialog);
    });
}

TEST(EditorDialogsTest, AuthorMessageHasItsTitleIconAndFiveLines)
{
    EditorDialogs dialogs;
    // Shown twice, each time from a fresh folder and window, to check that a second click gives
    // the same box.
    for (int click = 0; click < 2; ++click) {
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "O autorze");
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            EXPECT_EQ(box->buttons().size(), 1);
            shown = box->text();
            box->accept();
        });
        ProgramFolderFixture folder;
        Tomvir window(folder.path(), std::make_unique<EditorDialogs>());
        QTest::mouseClick(window.findChild<QPushButton*>("Command4"), Qt::LeftButton);
        // The box's five lines are joined by "\n", with an empty fourth line.
        EXPECT_EQ(shown, "Autorem tego programu jest Bodrik\nhttps://www.example.org/bodrik\n"
                         "bodrik@example.org\n\nŻyczę miłej pracy z moim programem");
    }
}

TEST(EditorDialogsTest, InputDialogAsksWithItsTextsAndCancelGivesNothing)
{
    EditorDialogs dialogs;
    whenShown<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Dodaj Tomvir");
        EXPECT_EQ(dialog->labelText(), "Wpisz tutaj text Tomvir");
        EXPECT_EQ(dialog->textValue(), "");
        dialog->setTextValue("Zażółć");
        dialog->accept();
    });
    EXPECT_EQ(dialogs.askTip(nullptr, QString()), std::optional<QString>("Zażółć"));
    whenShown<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    // Rejecting the dialog gives std::nullopt, not an empty string.
    EXPECT_EQ(dialogs.askTip(nullptr, QString()), std::nullopt);
    whenShown<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Popraw Tomvir");
        EXPECT_EQ(dialog->labelText(), "Wpisz tutaj text Tomvir");
        // The editing dialog opens with the current text already filled in, and accepting it
        // unchanged returns that text.
        EXPECT_EQ(dialog->textValue(), "stara porada");
        dialog->accept();
    });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, "stara porada"),
              std::optional<QString>("stara porada"));
}

} // namespace
