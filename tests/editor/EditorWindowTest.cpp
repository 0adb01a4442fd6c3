// SPDX-License-Identifier: MIT
#include "AddressSpaceLimit.h"
#include "ApplicationLook.h"
#include "Cp1250.h"
#include "EditorDialogs.h"
#include "ErrorReportCapture.h"
#include "ExitSave.h"
#include "FileSizeLimit.h"
#include "FindBar.h"
#include "NoticeLabel.h"
#include "ProgramFolderFixture.h"
#include "TipEditDialog.h"
#include "TipListView.h"
#include "TipText.h"
#include "Tomvir.h"
#include "Twips.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

// Answers the editor's dialogs as the test says and records what they were asked.
class ScriptedDialogs : public EditorDialogs {
public:
    std::deque<std::optional<QString>> typed;
    std::deque<QuitChoice> choices;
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
    void showNotice(QWidget*, const QString& text) override { asked << "notice: " + text; }
    std::optional<QString> importFile;
    std::optional<ExportFile> exportFile;
    std::optional<QString> askImportFile(QWidget*) override
    {
        asked << "import";
        return importFile;
    }
    std::optional<ExportFile> askExportFile(QWidget*) override
    {
        asked << "export";
        return exportFile;
    }
    bool acceptLineBreaksAsSpaces(QWidget*) override
    {
        return answer("line breaks as spaces") == QuitChoice::Save;
    }
    bool acceptUnstorable(QWidget*, const QString& characters) override
    {
        return answer("unstorable: " + characters) == QuitChoice::Save;
    }
    bool acceptUnstorableImport(QWidget*, const QString& question) override
    {
        return answer("unstorable import: " + question) == QuitChoice::Save;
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
    bool offerKeptList(QWidget*, const QString& text) override
    {
        return answer("kept list: " + text) == QuitChoice::Save;
    }
    std::deque<RepeatedChoice> repeatedChoices;
    RepeatedChoice askAboutRepeated(QWidget*, const QString& question) override
    {
        asked << "repeated: " + question;
        const RepeatedChoice choice = repeatedChoices.front();
        repeatedChoices.pop_front();
        return choice;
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
public:
    void start(const QByteArray& tips = QByteArray())
    {
        if (!tips.isNull())
            m_folder.write("zevodu.dat", tips);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_window.reset();
        m_session = std::make_unique<EditorSession>(m_folder.path());
        m_window = std::make_unique<Tomvir>(*m_session, std::move(dialogs));
        m_window->Form_Load();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    template <class Widget = QPushButton> Widget* control(const char* name) const
    {
        auto* widget = m_window->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) { QTest::mouseClick(control(button), Qt::LeftButton); }
    QString label() const { return control<QLabel>("Label1")->text(); }
    QStringList tips() const { return m_session->tips().model().stringList(); }
    // A row as the list box shows it, through the finding's filter.
    QModelIndex shownIndex(int row) const { return m_session->tips().shown().index(row, 0); }

    ProgramFolderFixture m_folder;
    ErrorReportCapture m_errors;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<Tomvir> m_window;
};

TEST_F(EditorWindowTest, StartsWithTheFirstTipSelectedAndShown)
{
    start("\"pierwsza porada, z przecinkiem\"\r\n\"druga\"\r\n");
    EXPECT_EQ(m_window->windowTitle(), "Zavuvar Tomvir");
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
    EXPECT_EQ(tips(), QStringList{"Oto pierwsza zevodu"});
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_TRUE(m_dialogs->asked[0].startsWith("problem: ")) << m_dialogs->asked[0].toStdString();

    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay,
                          EditorDialogs::QuitChoice::QuitWithoutSaving};
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_dialogs->asked[1].contains("„zevodu.dat”"));
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

TEST_F(EditorWindowTest, ClickingATipShowsItAndAddingLeavesTheLabel)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(shownIndex(1)).center());
    EXPECT_EQ(label(), "b");

    m_dialogs->typed = {QString("nowa \"porada\""), QString(), std::nullopt};
    click("Command1");
    click("Command1");
    click("Command1");
    EXPECT_EQ(tips(), QStringList({"a", "b", "nowa „porada”", ""}));
    EXPECT_EQ(label(), "b");
    EXPECT_EQ(m_session->tips().selected(), 1);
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
    for (const bool settled : {false, true}) {
        start(many);
        auto* list = control<QListView>("List1");
        const QModelIndex last = shownIndex(19999);
        if (settled)
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(last).isValid(); }, 20000));
        else
            ASSERT_FALSE(list->visualRect(last).isValid()) << "laid out before it was shown";
        m_dialogs->typed = {QString("nowa")};
        click("Command1");
        const QRect added = list->visualRect(shownIndex(20000));
        EXPECT_TRUE(list->viewport()->rect().contains(added)) << "settled " << settled;
    }
}

// From the start, as after the first key: long tips are cut with "…" at the list's
// edge, and no horizontal scroll bar covers the last row.
TEST_F(EditorWindowTest, NoHorizontalScrollBarCoversTheLastRow)
{
    // Enough tips for a vertical scroll bar, which narrows the rows once it appears.
    start(("\"" + QByteArray("bardzo długa porada, ").repeated(20) + "\"\r\n").repeated(30));
    auto* list = control<QListView>("List1");
    const QModelIndex last = shownIndex(29);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(last).isValid(); }));
    QTest::qWait(50); // the view places its scroll bars after the layout
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << pass;
        QTest::keyClick(list, Qt::Key_Down);
    }
    EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
}

// A tip holding line breaks is one line of the list like any other, first or not.
TEST_F(EditorWindowTest, ATipWithLineBreaksTakesOneRowOfOneLine)
{
    start("\"jedna linia\"\r\n");
    auto* list = control<QListView>("List1");
    const int oneLine = list->visualRect(shownIndex(0)).height();
    start("\"pierwsza\r\ndruga\"\r\n\"trzecia\nczwarta\"\r\n\"pi\xb9"
          "ta\"\r\n");
    list = control<QListView>("List1");
    ASSERT_EQ(tips().size(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = shownIndex(row);
        EXPECT_EQ(list->visualRect(index).height(), oneLine) << row;
        const QString shown = qobject_cast<QStyledItemDelegate*>(list->itemDelegate())
                                  ->displayText(index.data(), QLocale());
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}]"))))
            << shown.toStdString();
    }
    EXPECT_EQ(tips().first(), "pierwsza\r\ndruga");
}

// Keys right after the start reach the end of the list, not just of its part laid out.
TEST_F(EditorWindowTest, EndAtOnceReachesTheLastTipOfALongList)
{
    start(longTipFile(100000));
    auto* list = control<QListView>("List1");
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(m_session->tips().selected(), 99999);
    const QRect last = list->visualRect(shownIndex(99999));
    EXPECT_TRUE(list->viewport()->rect().contains(last));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(m_session->tips().selected(), 0);
}

TEST_F(EditorWindowTest, DeleteTwiceAfterStartRemovesOnlyTheFirstTip)
{
    const std::pair<const char*, std::function<void(EditorWindowTest&)>> ways[] = {
        {"button", [](EditorWindowTest& t) { t.click("Command2"); }},
        {"Delete key",
         [](EditorWindowTest& t) {
             QTest::keyClick(t.control<QListView>("List1"), Qt::Key_Delete);
         }},
    };
    for (const auto& [name, deleteTip] : ways) {
        start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
        deleteTip(*this);
        deleteTip(*this);
        EXPECT_EQ(tips(), QStringList({"b", "c"})) << name;
        EXPECT_EQ(label(), "a") << name;
        EXPECT_TRUE(control<QListView>("List1")->selectionModel()->selectedIndexes().isEmpty());
    }
}

TEST_F(EditorWindowTest, ClearThenQuitEmptiesTheFile)
{
    start("\"a\"\r\n\"b\"\r\n");
    click("Command3");
    EXPECT_EQ(tips(), QStringList());
    EXPECT_EQ(label(), "a");
    click("Command5");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "");
}

TEST_F(EditorWindowTest, EveryWayOutSavesOnceAndTheSame)
{
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](EditorWindowTest& t) { QTest::keyClick(t.m_window.get(), key, modifiers); };
    };
    const std::pair<const char*, std::function<void(EditorWindowTest&)>> ways[] = {
        {"Koniec", [](EditorWindowTest& t) { t.click("Command5"); }},
        {"close box", [](EditorWindowTest& t) { t.m_window->close(); }},
        {"Ctrl+Q", key(Qt::Key_Q, Qt::ControlModifier)},
        {"Ctrl+W", key(Qt::Key_W, Qt::ControlModifier)},
        {"Enter on Koniec",
         [](EditorWindowTest& t) {
             t.control("Command5")->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
    };
    for (const auto& [name, leave] : ways) {
        QFile::remove(m_folder.filePath("zevodu.dat"));
        start();
        m_dialogs->typed = {QString("Żółw")};
        click("Command1");
        leave(*this);
        EXPECT_FALSE(m_window->isVisible()) << name;
        EXPECT_EQ(m_folder.read("zevodu.dat"), "\"Oto pierwsza zevodu\"\r\n\"\xaf\xf3\xb3w\"\r\n")
            << name;
        EXPECT_EQ(label(), "Żółw") << name; // as if the save selected each tip in turn
        // A second close must not save again.
        m_folder.write("zevodu.dat", "changed");
        m_window->close();
        EXPECT_EQ(m_folder.read("zevodu.dat"), "changed") << name;
    }
}

TEST_F(EditorWindowTest, FailedSaveKeepsTheListAndLetsTheUserChoose)
{
    start("\"a\"\r\n");
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay,
                          EditorDialogs::QuitChoice::QuitWithoutSaving};
    {
        FileSizeLimit diskFull(0);
        click("Command5");
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(tips(), QStringList{"a"});
    ASSERT_EQ(m_dialogs->asked.size(), 1);
    EXPECT_TRUE(m_dialogs->asked[0].contains("„zevodu.dat”")) << m_dialogs->asked[0].toStdString();
    {
        FileSizeLimit diskFull(0);
        click("Command5");
    }
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n");
    EXPECT_TRUE(m_errors.messages.isEmpty());
}

TEST_F(EditorWindowTest, EnterOnATipCorrectsItAndTheLabelFollows)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    m_dialogs->typed = {QString("poprawiona \"a\""), std::nullopt};
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(tips(), QStringList({"poprawiona „a”", "b"}));
    EXPECT_EQ(label(), "poprawiona „a”");
    const QPoint second = list->visualRect(shownIndex(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(tips(), QStringList({"poprawiona „a”", "b"}));
    EXPECT_EQ(m_dialogs->asked, QStringList({"edit: a", "edit: b"}));
}

TEST_F(EditorWindowTest, AltArrowsReorderAndTheSaveKeepsTheOrder)
{
    start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    auto* list = control<QListView>("List1");
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier); // already last: stays
    EXPECT_EQ(tips(), QStringList({"b", "c", "a"}));
    EXPECT_EQ(m_session->tips().selected(), 2);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(tips(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
    click("Command5");
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"b\"\r\n\"a\"\r\n\"c\"\r\n");
}

TEST_F(EditorWindowTest, ControlsHaveTheirAccessibleNames)
{
    start();
    const std::pair<const char*, const char*> names[] = {
        {"List1", "Lista porad"},     {"Label1", "Treść zaznaczonej porady"},
        {"Command1", "Dodaj poradę"}, {"Command2", "Usuń poradę"},
        {"Command3", "Czyść"},        {"Command4", "Autor"},
        {"Command5", "Koniec"},
    };
    for (const auto& [control, name] : names)
        EXPECT_EQ(this->control<QWidget>(control)->accessibleName(), name) << control;
}

TEST_F(EditorWindowTest, UndoBringsBackWhatWasClearedAndTheLabelKeepsItsRule)
{
    start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    const auto keys = [this](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QTest::keyClick(m_window.get(), key, modifiers);
    };
    click("Command3");
    keys(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_EQ(tips(), QStringList({"a", "b", "c"}));
    keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    EXPECT_EQ(tips(), QStringList());
    keys(Qt::ControlModifier, Qt::Key_Z);
    keys(Qt::ControlModifier, Qt::Key_Y);
    EXPECT_EQ(tips(), QStringList());
    keys(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_EQ(label(), "a");

    control<QListView>("List1")->setFocus();
    QTest::keyClick(control<QListView>("List1"), Qt::Key_Down);
    EXPECT_EQ(label(), "b");
    click("Command2");
    keys(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_EQ(tips(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(label(), "b");
    click("Command5");
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n\"c\"\r\n");
}

// Two editors on one folder: the second to leave finds the first one's tips in the file.
TEST_F(EditorWindowTest, AFileChangedByAnotherEditorIsReplacedOnlyIfTheUserSaysSo)
{
    using Choice = EditorDialogs::QuitChoice;
    struct Case {
        Choice answer;
        bool ends;
        QByteArray file;
    };
    const QByteArray first = "\"a\"\r\n\"pierwszy\"\r\n";
    const Case cases[] = {
        {Choice::Stay, false, first},
        {Choice::QuitWithoutSaving, true, first},
        {Choice::Save, true, "\"a\"\r\n\"drugi\"\r\n"},
    };
    for (const Case& c : cases) {
        m_folder.write("zevodu.dat", "\"a\"\r\n");
        ScriptedDialogs* firstDialogs = nullptr;
        {
            auto dialogs = std::make_unique<ScriptedDialogs>();
            firstDialogs = dialogs.get();
            EditorSession otherSession(m_folder.path());
            Tomvir other(otherSession, std::move(dialogs));
            other.Form_Load();
            start();
            firstDialogs->typed = {QString("pierwszy")};
            QTest::mouseClick(other.findChild<QPushButton*>("Command1"), Qt::LeftButton);
            other.close();
            EXPECT_TRUE(firstDialogs->asked.filter("replace").isEmpty());
        }
        ASSERT_EQ(m_folder.read("zevodu.dat"), first);
        m_dialogs->typed = {QString("drugi")};
        click("Command1");
        m_dialogs->choices = {c.answer};
        EXPECT_EQ(m_window->close(), c.ends);
        ASSERT_EQ(m_dialogs->asked.filter("replace: ").size(), 1);
        EXPECT_TRUE(m_dialogs->asked.filter("replace: ").first().contains("„zevodu.dat”"));
        EXPECT_EQ(m_folder.read("zevodu.dat"), c.file);
    }
}

TEST_F(EditorWindowTest, CtrlSSavesNowAndLaterChecksAgainstWhatItWrote)
{
    start("\"a\"\r\n");
    m_dialogs->typed = {QString("b")};
    click("Command1");
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n");
    EXPECT_EQ(m_session->tips().selected(), 0); // staying, the user goes on from the same tip
    // Said without a box.
    auto* notice = control<NoticeLabel>("Notice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->wholeText().startsWith("Zapisano")) << notice->wholeText().toStdString();
    EXPECT_TRUE(m_dialogs->asked.filter("problem").isEmpty());
    QTest::keyClick(control<QListView>("List1"), Qt::Key_Down);
    EXPECT_FALSE(notice->isVisible());

    m_folder.write("zevodu.dat", "\"ręcznie\"\r\n");
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay};
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"ręcznie\"\r\n");
    ASSERT_EQ(m_dialogs->asked.filter("replace now: ").size(), 1);
    EXPECT_FALSE(notice->isVisible()); // nothing was saved

    m_dialogs->choices = {EditorDialogs::QuitChoice::Save};
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n");
    click("Command5"); // the file holds what was written last: no question
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_dialogs->asked.filter("replace").size(), 2);
}

TEST_F(EditorWindowTest, AFailedSaveNowIsReportedAndTheListStays)
{
    start("\"a\"\r\n");
    m_dialogs->typed = {QString("b")};
    click("Command1");
    {
        FileSizeLimit diskFull(0);
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(tips(), QStringList({"a", "b"}));
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n");
    ASSERT_EQ(m_dialogs->asked.filter("problem: ").size(), 1);
    EXPECT_TRUE(m_dialogs->asked.filter("problem: ").first().contains("„zevodu.dat”"));
}

// A drop over the middle of a row must not put the dragged tip in its place: the
// rows take no drops, and a drop there moves the tip before or after the row.
TEST_F(EditorWindowTest, ADropOnARowMovesTheTipBetweenRows)
{
    start("\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    auto* list = control<TipListView>("List1");
    const TipModel& model = m_session->tips().model();
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(model.flags(model.index(row)) & Qt::ItemIsDropEnabled) << row;
    EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);

    const auto drop = [&](int from, int onto, int dy) {
        const QRect target = list->visualRect(shownIndex(onto));
        m_session->edits().move(from, list->rowAfterDrop(from, target.center() + QPoint(0, dy)));
    };
    drop(0, 1, -2); // the upper half of "b": before it, where "a" is already
    EXPECT_EQ(tips(), QStringList({"a", "b", "c"}));
    drop(0, 2, +1); // the lower half of "c": after it
    EXPECT_EQ(tips(), QStringList({"b", "c", "a"}));
    drop(2, 0, -1); // the upper half of "b"
    EXPECT_EQ(tips(), QStringList({"a", "b", "c"}));
    drop(0, 1, +1); // the lower half of "b"
    EXPECT_EQ(tips(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(list->rowAfterDrop(1, list->viewport()->rect().bottomLeft()), 2);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tips(), QStringList({"a", "b", "c"}));
}

TEST_F(EditorWindowTest, CharactersTheFileCannotHoldAreNamedBeforeTheTipIsStored)
{
    start("\"a\"\r\n");
    m_dialogs->typed = {QString("Привет, świecie 😀"), QString("Witaj, świecie")};
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay};
    click("Command1");
    EXPECT_EQ(m_dialogs->asked,
              QStringList({"askTip: ", "unstorable: Привет😀", "askTip: Привет, świecie 😀"}));
    EXPECT_EQ(tips(), QStringList({"a", "Witaj, świecie"}));

    m_dialogs->asked.clear();
    m_dialogs->typed = {QString("Ω")};
    m_dialogs->choices = {EditorDialogs::QuitChoice::Save};
    control<QListView>("List1")->setFocus();
    QTest::keyClick(control<QListView>("List1"), Qt::Key_Return);
    EXPECT_EQ(m_dialogs->asked, QStringList({"edit: a", "unstorable: Ω"}));
    EXPECT_EQ(tips(), QStringList({"?", "Witaj, świecie"}));
}

TEST_F(EditorWindowTest, ClicksBesideTheTipsOrOnTheSelectedOneKeepItSelected)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    const QRect second = list->visualRect(shownIndex(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center() + QPoint(0, 40));
    EXPECT_EQ(m_session->tips().selected(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    EXPECT_EQ(m_session->tips().selected(), 1);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(m_session->tips().selected(), 1);
    click("Command2");
    EXPECT_EQ(tips(), QStringList{"a"});
}

TEST_F(EditorWindowTest, EnterOnAFocusedButtonClicksIt)
{
    start("\"a\"\r\n");
    control("Command3")->setFocus();
    QTest::keyClick(control("Command3"), Qt::Key_Return);
    EXPECT_EQ(tips(), QStringList());
    control("Command3")->setFocus();
    QTest::keyClick(control("Command3"), Qt::Key_Enter);
    EXPECT_EQ(m_session->edits().stack().count(), 1); // nothing more to clear
}

TEST_F(EditorWindowTest, TheSaveWithNobodyToAskSavesOnce)
{
    start("\"a\"\r\n");
    m_dialogs->typed = {QString("b")};
    click("Command1");
    EXPECT_TRUE(ExitSave::saveUnattended(*m_session));
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n");
    m_folder.write("zevodu.dat", "changed");
    EXPECT_FALSE(ExitSave::saveUnattended(*m_session));
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "changed");
    EXPECT_TRUE(m_dialogs->asked.filter("replace").isEmpty());
}

// Nothing in the window fixes a colour, so a dark palette keeps its text readable.
TEST_F(EditorWindowTest, TheTipTextIsReadableUnderADarkPalette)
{
    ApplicationPalette dark(darkPalette());
    start("\"WWWWWWWWWWWWWWWWWWWW\"\r\n");
    const QImage shown = control<QLabel>("Label1")->grab().toImage();
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int gray = qGray(shown.pixel(x, y));
            darkest = std::min(darkest, gray);
            lightest = std::max(lightest, gray);
        }
    }
    EXPECT_LT(darkest, 60);   // the dark background
    EXPECT_GT(lightest, 180); // light text on it
}

// Forms laid out in twips grow with the desktop's font: every control keeps its place
// relative to the others, and no caption outgrows its button.
TEST_F(EditorWindowTest, LargerFontsScaleTheWindowAndEveryCaptionFits)
{
    start();
    const std::map<std::string, QRect> base = geometries(
        *m_window, {"List1", "Label1", "Command1", "Command2", "Command3", "Command4", "Command5"});
    for (qreal points : {9.0, 11.0, 12.0, 14.0}) {
        ApplicationFont font(points);
        start();
        const double scale = checkedTwipsScale(points);
        EXPECT_EQ(m_window->size(), QSize(int(4680 * scale / 15), int(3435 * scale / 15)))
            << points;
        expectScaledFrom(*m_window, base, scale, points);
        for (auto* button : m_window->findChildren<QPushButton*>())
            EXPECT_LE(button->sizeHint().width(), button->width())
                << button->objectName().toStdString() << " " << points;
        // The label shows about three lines of a tip at every size.
        auto* label = control<QLabel>("Label1");
        EXPECT_EQ(qRound(double(label->height()) / label->fontMetrics().lineSpacing()), 3)
            << points;
    }
}

// The real dialogs, answered by a timer once they are up.
template <class Dialog, class Check> void whenShown(Check check)
{
    QTimer::singleShot(0, [check] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        check(dialog);
    });
}

TEST(EditorDialogsTest, AuthorMessageHasItsTitleIconAndFiveLines)
{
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
        EditorSession session(folder.path());
        Tomvir window(session, std::make_unique<EditorDialogs>());
        QTest::mouseClick(window.findChild<QPushButton*>("Command4"), Qt::LeftButton);
        EXPECT_EQ(shown, "Autorem tego programu jest Bodrik\nhttps://www.example.org/bodrik\n"
                         "bodrik@example.org\n\nŻyczę miłej pracy z moim programem");
    }
}

// Fortune files have no extension: every file is offered first. Each file dialog opens
// where the last import or export of the run was.
TEST(EditorDialogsTest, FileDialogsOfferEveryFileFirstAndOpenWhereTheLastOneWas)
{
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkpath("fortunes") && QDir(files.path()).mkpath("eksport"));
    const QString fortune = files.filePath("fortunes/polskie");
    QFile(fortune).open(QIODevice::WriteOnly);
    EditorDialogs dialogs;
    const auto choose = [](const QString& file, QString& openedIn) {
        whenShown<QFileDialog>([file, &openedIn](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            if (dialog->acceptMode() == QFileDialog::AcceptOpen) {
                EXPECT_EQ(dialog->nameFilters().value(0), "Wszystkie pliki (*)");
            }
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    QString openedIn;
    choose(fortune, openedIn);
    EXPECT_EQ(dialogs.askImportFile(nullptr), std::optional<QString>(fortune));
    EXPECT_EQ(openedIn, QDir(QDir::homePath()).absolutePath());

    const QString exported = files.filePath("eksport/porady.txt");
    choose(exported, openedIn);
    const std::optional<EditorDialogs::ExportFile> chosen = dialogs.askExportFile(nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, exported);
    EXPECT_EQ(openedIn, files.filePath("fortunes"));

    choose(fortune, openedIn);
    EXPECT_EQ(dialogs.askImportFile(nullptr), std::optional<QString>(fortune));
    EXPECT_EQ(openedIn, files.filePath("eksport"));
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
    EXPECT_EQ(dialogs.askTip(nullptr, QString()), std::nullopt);
}

// The add dialog keeps its title, prompt, single line and empty text, and a sentence
// typed into it stays in sight at any font size.
TEST(EditorDialogsTest, TheAddDialogShowsASentenceWholeAtAnyFontSize)
{
    const QString sentence = "Kto rano wstaje, temu Pan Bóg daje, a kto późno – ten się spóźni.";
    for (const qreal points : {9.0, 14.0}) {
        ApplicationFont font(points);
        EditorDialogs dialogs;
        whenShown<QInputDialog>([&](QInputDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Dodaj Tomvir");
            EXPECT_EQ(dialog->labelText(), "Wpisz tutaj text Tomvir");
            EXPECT_EQ(dialog->textValue(), "");
            auto* line = dialog->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            line->setText(sentence);
            const QRect shown = line->contentsRect().marginsRemoved(line->textMargins());
            EXPECT_GE(shown.width(), line->fontMetrics().horizontalAdvance(sentence) + 4) << points;
            EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width()) << points;
            dialog->accept();
        });
        EXPECT_EQ(dialogs.askTip(nullptr, QString()), std::optional<QString>(sentence)) << points;
    }
}

// The export offers one tip a line in UTF-8 or Windows-1250 and a fortune file; the
// name offered follows the form chosen, keeping what the user typed of it.
TEST(EditorDialogsTest, TheExportsNameFollowsTheFormChosen)
{
    QTemporaryDir files;
    EditorDialogs dialogs;
    // Where a file was dropped onto the list: the first export opens there.
    dialogs.rememberFolderOf(files.filePath("wrzucony.txt"));
    QString openedIn;
    QStringList names;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        openedIn = dialog->directory().absolutePath();
        const QStringList filters = dialog->nameFilters();
        ASSERT_EQ(filters.size(), 3);
        EXPECT_TRUE(filters[1].contains("Windows-1250")) << filters[1].toStdString();
        const auto name = [dialog] {
            return QFileInfo(dialog->selectedFiles().value(0)).fileName();
        };
        names << name();
        emit dialog->filterSelected(filters[2]);
        names << name();
        emit dialog->filterSelected(filters[1]);
        names << name();
        dialog->selectFile("lista");
        emit dialog->filterSelected(filters[0]);
        names << name();
        dialog->selectFile("lista.csv");
        emit dialog->filterSelected(filters[0]);
        names << name();
        dialog->selectFile("lista.txt");
        dialog->selectNameFilter(filters[1]);
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<EditorDialogs::ExportFile> chosen = dialogs.askExportFile(nullptr);
    EXPECT_EQ(openedIn, QDir(files.path()).absolutePath());
    EXPECT_EQ(names, QStringList({"porady.txt", "porady", "porady.txt", "lista.txt", "lista.csv"}));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, files.filePath("lista.txt"));
    EXPECT_EQ(chosen->form, TextTips::Form::Lines);
    EXPECT_EQ(chosen->encoding, TextEncoding::Encoding::Windows1250);
}

// A tip is corrected in a field of several lines, its breaks shown as breaks; the
// ones left alone come back as the tip had them, a new one as the file's CR LF.
TEST(EditorDialogsTest, ACorrectionShowsTheTipsLinesAndCtrlEnterAcceptsIt)
{
    EditorDialogs dialogs;
    whenShown<TipEditDialog>([](TipEditDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Popraw Tomvir");
        EXPECT_EQ(dialog->text(), "pierwszy wiersz\ndrugi");
        auto* field = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, " i");
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "trzeci");
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, "pierwszy wiersz\r\ndrugi"),
              std::optional<QString>("pierwszy wiersz\r\ndrugi i\r\ntrzeci"));
    whenShown<TipEditDialog>([](TipEditDialog* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(), "zmiana");
        QTest::keyClick(dialog->findChild<QPlainTextEdit*>(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, "stara porada"), std::nullopt);
}

// A no-break space, which Polish text keeps after a one-letter word, comes back as the
// tip had it; a break typed with Shift is a break like one typed without.
TEST(EditorDialogsTest, ACorrectionKeepsTheTipsOwnCharacters)
{
    EditorDialogs dialogs;
    const QString tip = QString("Mieszkam w\u00A0domu z\u00A0ogrodem");
    whenShown<TipEditDialog>([](TipEditDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, tip), std::optional<QString>(tip));
    whenShown<TipEditDialog>([](TipEditDialog* dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* field = dialog->findChild<QPlainTextEdit*>();
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field, "i sadem");
        dialog->accept();
    });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, tip), std::optional<QString>(tip + "\r\ni sadem"));
}

// Eight lines of the current font at least, and the user may make it larger.
TEST(EditorDialogsTest, TheCorrectionDialogIsSizedForReadingAndGrowsWithTheFont)
{
    for (qreal points : {9.0, 14.0}) {
        ApplicationFont font(points);
        TipEditDialog dialog;
        dialog.show();
        auto* field = dialog.findChild<QPlainTextEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_GE(field->viewport()->height(), 8 * field->fontMetrics().lineSpacing()) << points;
        EXPECT_GE(field->viewport()->width(), 50 * field->fontMetrics().averageCharWidth())
            << points;
        EXPECT_GT(dialog.maximumHeight(), dialog.height()) << points;
        EXPECT_GT(dialog.maximumWidth(), dialog.width()) << points;
    }
}

// A long tip with line breaks, opened and closed unchanged, comes back whole; a long
// text pasted into the add dialog is not cut either.
TEST(EditorDialogsTest, InputDialogsKeepLongTextsWhole)
{
    EditorDialogs dialogs;
    const QString longTip = QString("wiersz\r\ndrugi wiersz, ").repeated(2000);
    ASSERT_GT(longTip.size(), 32767);
    whenShown<TipEditDialog>([](TipEditDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(dialogs.askEditedTip(nullptr, longTip), std::optional<QString>(longTip));

    const QString pasted = QString("wklejona porada ").repeated(3000);
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        dialog->findChild<QLineEdit*>()->insert(pasted);
        dialog->accept();
    });
    EXPECT_EQ(dialogs.askTip(nullptr, QString()), std::optional<QString>(pasted));
}

} // namespace

namespace {

const QByteArray tipsToFind = "\"\xaf\xf3\xb3w idzie powoli\"\r\n"
                              "\"Zebra w paski\"\r\n"
                              "\"\xaf\xd3\xa3W p\xb3ywa\"\r\n"
                              "\"Kot i pies\"\r\n"
                              "\"zolwie jajo\"\r\n";

class EditorFindTest : public EditorWindowTest {
protected:
    QLineEdit* field() const { return control<QLineEdit>("FindField"); }
    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel* model = control<QListView>("List1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }
    QString count() const { return control<QLabel>("FindCount")->text(); }
    void find(const QString& text)
    {
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        field()->setText(text);
    }
};

// The count reads as a count, its thousands grouped the Polish way.
TEST(FindBarTest, TheCountIsSaidAsACountWithThousandsGrouped)
{
    FindBar bar(nullptr);
    bar.showCount(14, 3163);
    EXPECT_EQ(bar.findChild<QLabel*>("FindCount")->text(), "Znaleziono: 14 z 3\u00a0163");
}

TEST_F(EditorFindTest, FindsTipsThatHoldTheTextWhateverTheCaseAndDiacritics)
{
    start(tipsToFind);
    struct Case {
        QString text;
        QStringList found;
    };
    const QString turtle = "Żółw idzie powoli";
    const QString capitalTurtle = "ŻÓŁW pływa";
    const Case cases[] = {
        {"zolw", {turtle, capitalTurtle, "zolwie jajo"}},
        {"ZÓŁW", {turtle, capitalTurtle, "zolwie jajo"}},
        {"żółw", {turtle, capitalTurtle, "zolwie jajo"}},
        {"PŁYWA", {capitalTurtle}},
        {"w p", {"Zebra w paski", capitalTurtle}},
        {"pies", {"Kot i pies"}},
        {"xyz", {}},
        {"", {turtle, "Zebra w paski", capitalTurtle, "Kot i pies", "zolwie jajo"}},
    };
    for (const Case& c : cases) {
        find(c.text);
        EXPECT_EQ(shown(), c.found) << c.text.toStdString();
        EXPECT_EQ(count(), QStringLiteral("Znaleziono: %1 z 5").arg(c.found.size()))
            << c.text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), field());
    }
    EXPECT_EQ(tips().size(), 5);
}

TEST_F(EditorFindTest, ChangesWhileFindingActOnTheFoundTipOfTheWholeList)
{
    start(tipsToFind);
    find("zolw");
    // Down in the field moves to the second tip found: the third of the list.
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(m_session->tips().selected(), 2);
    EXPECT_EQ(label(), "ŻÓŁW pływa");

    QTest::keyClick(field(), Qt::Key_Return);
    auto* list = control<QListView>("List1");
    EXPECT_EQ(QApplication::focusWidget(), list);
    m_dialogs->typed = {std::nullopt, QString("ŻÓŁW pływa szybko")};
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_dialogs->asked.last(), "edit: ŻÓŁW pływa");
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(m_dialogs->asked.last(), "edit: ŻÓŁW pływa");
    EXPECT_EQ(tips().at(2), "ŻÓŁW pływa szybko");

    QTest::keyClick(control<QListView>("List1"), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(tips(), QStringList({"Żółw idzie powoli", "ŻÓŁW pływa szybko", "Zebra w paski",
                                   "Kot i pies", "zolwie jajo"}));
    EXPECT_EQ(m_session->tips().selected(), 1);

    QTest::keyClick(control<QListView>("List1"), Qt::Key_Delete);
    EXPECT_EQ(tips(),
              QStringList({"Żółw idzie powoli", "Zebra w paski", "Kot i pies", "zolwie jajo"}));
    EXPECT_EQ(shown(), QStringList({"Żółw idzie powoli", "zolwie jajo"}));
    EXPECT_EQ(count(), "Znaleziono: 2 z 4");

    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tips().at(1), "ŻÓŁW pływa szybko");
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(EditorFindTest, EscShowsTheWholeListWithTheTipLastSelected)
{
    start(tipsToFind);
    find("pies");
    EXPECT_EQ(m_session->tips().selected(), 3);
    find("nic takiego");
    EXPECT_EQ(shown(), QStringList());
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(shown().size(), 5);
    EXPECT_EQ(m_session->tips().selected(), 3);
    EXPECT_EQ(control<QListView>("List1")->currentIndex().row(), 3);
    EXPECT_EQ(QApplication::focusWidget(), control<QListView>("List1"));
    EXPECT_EQ(label(), "Kot i pies");
    // The window keeps its size while finding.
    EXPECT_EQ(m_window->size(), QSize(312, 229));
}

// The find field goes under the list, which gives up its foot to it, so that the
// selected tip's text stays in sight under both; at a large font as at the plain one.
TEST_F(EditorFindTest, TheSelectedTipsTextStaysInSightWhileFinding)
{
    for (const qreal points : {9.0, 14.0}) {
        ApplicationFont font(points);
        start(tipsToFind + longTipFile(15));
        auto* list = control<QListView>("List1");
        const QRect listPlace = list->geometry();
        // A tip at the foot of the whole list stays in view in the shorter one.
        m_session->tips().select(9);
        ASSERT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
        find("");
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())))
            << points;
        find("zolw");
        QTest::keyClick(field(), Qt::Key_Down);
        const auto* bar = control<QWidget>("FindBar");
        const auto* text = control<QLabel>("Label1");
        EXPECT_TRUE(text->isVisible()) << points;
        EXPECT_EQ(label(), "ŻÓŁW pływa") << points;
        EXPECT_FALSE(bar->geometry().intersects(text->geometry())) << points;
        EXPECT_FALSE(bar->geometry().intersects(list->geometry())) << points;
        for (const char* button : {"Command1", "Command2", "Command3", "Command4", "Command5"})
            EXPECT_FALSE(bar->geometry().intersects(control(button)->geometry()))
                << button << " " << points;
        EXPECT_TRUE(m_window->rect().contains(bar->geometry())) << points;
        // The field and the count each as tall as their text needs.
        EXPECT_GE(field()->height(), field()->sizeHint().height()) << points;
        const auto* found = control<QLabel>("FindCount");
        EXPECT_GE(found->height(), found->sizeHint().height()) << points;
        EXPECT_GE(found->width(), found->sizeHint().width()) << points;
        QTest::keyClick(field(), Qt::Key_Escape);
        EXPECT_EQ(list->geometry(), listPlace) << points;
        EXPECT_EQ(m_window->size(), twips(0, 0, 4680, 3435).size()) << points;
        m_window.reset();
    }
}

// The tip selected before a find stays in view among those found, in a long list still
// being laid out a part at a time.
TEST_F(EditorFindTest, TheSelectedTipStaysInViewInALongListStillBeingLaidOut)
{
    start(longTipFile(20000));
    auto* list = control<QListView>("List1");
    // Nothing done on the list itself, which would lay out all of it: the tip selected
    // as the program selects one, the field opened from a button.
    control("Command1")->setFocus();
    m_session->tips().select(19990);
    ASSERT_FALSE(list->visualRect(shownIndex(19990)).isValid()) << "laid out already";
    find("porada 1");
    // 1, 10 to 19, 100 to 199, 1000 to 1999 and 10000 to 19999: the selected tip is the
    // 11,102nd found, past the first part laid out.
    ASSERT_EQ(m_session->tips().selected(), 19990);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
}

// A found tip's text under the list shows the match wherever it stands in the tip: near
// its start, a few lines down, or past what a view lays out of a tip at all.
TEST_F(EditorFindTest, TheTextUnderTheListShowsTheMatchWhereverItStands)
{
    const auto opening = [](int length) {
        return QString("Długi wstęp, ").repeated(length / 13) + QString(length % 13, u' ');
    };
    const QStringList tips = {
        "Zapałki w ręku dziecka to nie zabawka.",
        opening(300) + " zapałki w połowie porady.",
        opening(2383) + "ZAPAŁKI daleko w poradzie.",
    };
    QByteArray file;
    for (const QString& tip : tips)
        file += '"' + Cp1250::encode(tip) + "\"\r\n";
    start(file);
    const auto* text = control<QLabel>("Label1");
    find("zapalki");
    for (int row = 0; row < int(tips.size()); ++row) {
        m_session->tips().select(row);
        const QString shown = label();
        const qsizetype end = TipText::foundIn(shown, TipText::folded(u"zapalki")).start + 7;
        ASSERT_GE(end, 7) << row << ": " << shown.left(40).toStdString();
        // The lines the label shows hold the whole match.
        const QRect needed = text->fontMetrics().boundingRect(
            QRect(0, 0, text->contentsRect().width(), 100000),
            int(text->alignment()) | Qt::TextWordWrap, shown.left(end));
        EXPECT_LE(needed.height(), text->contentsRect().height()) << row;
        // Cut before the match only where its start would hide it.
        EXPECT_EQ(shown.startsWith(u'…'), row > 0) << row;
        EXPECT_TRUE(tips[row].contains(shown.mid(row > 0 ? 1 : 0, 40))) << row;
    }
    // The whole list again: each tip from its start.
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_TRUE(tips[2].startsWith(label()));
}

} // namespace

namespace {

QByteArray hundredTips()
{
    QByteArray file;
    for (int i = 1; i <= 100; ++i)
        file += "\"porada " + QByteArray::number(i) + "\"\r\n";
    return file;
}

// The darkest grey of a row's pixels: its text, on a row that is not selected.
int darkestGrey(QListView* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QImage shown = list->viewport()->grab(list->visualRect(index)).toImage();
    int darkest = 255;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    return darkest;
}

TEST_F(EditorWindowTest, TipsPastTheViewersHundredAreMutedAndTheFirstAddedThereIsTold)
{
    start(hundredTips());
    auto* list = control<QListView>("List1");
    auto* notice = control<QLabel>("Notice");
    m_dialogs->typed = {QString("sto pierwsza"), QString("sto druga")};
    click("Command1");
    ASSERT_EQ(tips().size(), 101);
    EXPECT_TRUE(list->model()->index(99, 0).data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(list->model()->index(100, 0).data(Qt::ToolTipRole).toString().contains("100"));
    EXPECT_GT(darkestGrey(list, 100), darkestGrey(list, 99) + 40);
    // A muted row's tool tip holds the tip, as written, and why it is muted.
    list->model()->setData(list->model()->index(100, 0), "sto <b>pierwsza</b>");
    const QRect muted = list->visualRect(list->model()->index(100, 0));
    QHelpEvent ask(QEvent::ToolTip, muted.center(), list->viewport()->mapToGlobal(muted.center()));
    QApplication::sendEvent(list->viewport(), &ask);
    QTextDocument tooltip;
    tooltip.setHtml(QToolTip::text());
    EXPECT_TRUE(tooltip.toPlainText().startsWith("sto <b>pierwsza</b>"))
        << tooltip.toPlainText().toStdString();
    EXPECT_TRUE(tooltip.toPlainText().contains("pierwsze 100"))
        << tooltip.toPlainText().toStdString();
    QToolTip::hideText();
    list->model()->setData(list->model()->index(100, 0), "sto pierwsza");

    // The notice names the new tip, which is not the selected one, and says how many the
    // viewer never shows.
    EXPECT_TRUE(notice->isVisible());
    const auto* told = static_cast<NoticeLabel*>(notice);
    EXPECT_TRUE(told->wholeText().contains("nr 101")) << told->wholeText().toStdString();
    EXPECT_TRUE(told->wholeText().contains("a 1 dalszej nie")) << told->wholeText().toStdString();
    EXPECT_EQ(label(), "porada 1"); // the label still follows only the selection
    // The step it offers first takes the new tip to the top in one change, selected and
    // seen; the keys are the list's again.
    EXPECT_TRUE(notice->text().contains(">Przenieś ją na początek<"))
        << notice->text().toStdString();
    list->scrollToBottom();
    notice->setFocus();
    emit notice->linkActivated(QStringLiteral("step0"));
    EXPECT_EQ(tips().first(), "sto pierwsza");
    EXPECT_EQ(tips().size(), 101);
    EXPECT_EQ(m_session->tips().selected(), 0);
    EXPECT_EQ(label(), "sto pierwsza");
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    EXPECT_EQ(QApplication::focusWidget(), list);
    // The move is told in turn, with the way back.
    EXPECT_TRUE(told->wholeText().startsWith("Przeniesiono poradę nr 101 na miejsce nr 1."))
        << told->wholeText().toStdString();
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tips().last(), "sto pierwsza");
    EXPECT_FALSE(notice->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(notice->isVisible());
    // Every tip added there is told of, with the count of those the viewer never shows.
    click("Command1");
    EXPECT_EQ(tips().size(), 102);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(told->wholeText().contains("nr 102")) << told->wholeText().toStdString();
    EXPECT_TRUE(told->wholeText().contains("a 2 dalszych nie")) << told->wholeText().toStdString();
}

} // namespace

namespace {

// A tip file a text editor saved as UTF-8: read with the right letters, said once at
// start, and saved in Windows-1250 as always, the characters it lacks as "?".
// A tip file in UTF-8 is told of at start, and saved in Windows-1250; a character it
// cannot hold becomes "?" only once the user says so on leaving: otherwise the file
// keeps its own bytes.
TEST_F(EditorWindowTest, ATipFileSavedAsUtf8IsToldOfAndSavedInWindows1250OnTheUsersWord)
{
    using Choice = EditorDialogs::QuitChoice;
    const QByteArray utf8 = QString("\"Żółw idzie\"\r\n\"Znak 語\"\r\n").toUtf8();
    const struct {
        Choice answer;
        bool closes;
        QByteArray file;
    } cases[] = {
        {Choice::Stay, false, utf8},
        {Choice::QuitWithoutSaving, true, utf8},
        {Choice::Save, true, "\"\xaf\xf3\xb3w idzie\"\r\n\"Znak ?\"\r\n"},
    };
    for (const auto& c : cases) {
        start(utf8);
        EXPECT_EQ(tips(), QStringList({"Żółw idzie", "Znak 語"}));
        ASSERT_EQ(m_dialogs->asked.size(), 1);
        EXPECT_TRUE(m_dialogs->asked[0].contains("UTF-8")) << m_dialogs->asked[0].toStdString();
        EXPECT_TRUE(m_dialogs->asked[0].contains("Windows-1250"));
        EXPECT_TRUE(m_dialogs->asked[0].endsWith("語")) << m_dialogs->asked[0].toStdString();
        m_dialogs->choices = {c.answer};
        EXPECT_EQ(m_window->close(), c.closes);
        ASSERT_EQ(m_dialogs->asked.size(), 2);
        EXPECT_TRUE(m_dialogs->asked[1].startsWith("replace: "))
            << m_dialogs->asked[1].toStdString();
        EXPECT_TRUE(m_dialogs->asked[1].contains(":\n語\n")) << m_dialogs->asked[1].toStdString();
        EXPECT_EQ(m_folder.read("zevodu.dat"), c.file);
    }
}

} // namespace

namespace {

// Tips come in after the selected one, as one change, the first of them selected; the
// characters the file cannot hold are named first, with the way back.
TEST_F(EditorWindowTest, ImportedTipsComeInAfterTheSelectedTipAsOneChange)
{
    start("\"pierwsza\"\r\n\"druga\"\r\n");
    m_folder.write("porady%2Cczesci.txt", QString("Żółw idzie\n\nZnak 語\n").toUtf8());
    m_dialogs->importFile = m_folder.filePath("porady%2Cczesci.txt");
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay};
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs->asked.size(), 2);
    EXPECT_EQ(m_dialogs->asked[0], "import");
    // The question names the file (its "%2" no place for a number), the characters and
    // the tips that hold them.
    const QString question = m_dialogs->asked[1];
    for (const char* part :
         {"unstorable import: ", "„porady%2Cczesci.txt”", "語", "porady nr 2 (z 2 "})
        EXPECT_TRUE(question.contains(QString::fromUtf8(part))) << question.toStdString();
    EXPECT_EQ(tips(), QStringList({"pierwsza", "druga"}));
    // Turning back brings nothing in, and says so.
    EXPECT_TRUE(control<NoticeLabel>("Notice")->isVisible());
    EXPECT_TRUE(control<NoticeLabel>("Notice")->wholeText().startsWith("Nie zaimportowano"));

    m_dialogs->choices = {EditorDialogs::QuitChoice::Save};
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(tips(), QStringList({"pierwsza", "Żółw idzie", "Znak ?", "druga"}));
    EXPECT_EQ(m_session->tips().selected(), 2);
    auto* notice = control<QLabel>("Notice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("2 porady")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("„porady%2Cczesci.txt”")) << notice->text().toStdString();

    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tips(), QStringList({"pierwsza", "druga"}));
}

// Quotes and tabs need no question, but come in stored as the file will read them back.
TEST_F(EditorWindowTest, ImportedQuotesAndTabsAreStoredAsTheFileHoldsThem)
{
    start("\"pierwsza\"\r\n");
    m_folder.write("import.txt", "zwyk\xc5\x82\x61\n\"cytat\"\tpo nim\n");
    m_dialogs->importFile = m_folder.filePath("import.txt");
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs->asked, QStringList({"import"}));
    EXPECT_EQ(tips(), QStringList({"pierwsza", "zwykła", "„cytat” po nim"}));
}

// A list the editor had to keep in the recovery folder, in a hidden folder the user
// would hardly look in, is offered at the next start; brought in, it is one change.
TEST_F(EditorWindowTest, TheStartOffersToImportAListKeptInTheRecoveryFolder)
{
    const auto keepList = [this](const QString& tip) {
        EditorSession earlier(m_folder.path());
        earlier.start();
        earlier.edits().clear();
        earlier.add(tip);
        m_folder.write("zevodu.dat", "\"inny edytor " + tip.toUtf8() + "\"\r\n");
        ASSERT_TRUE(earlier.saveUnattended().notSaved.has_value());
    };
    struct Case {
        const char* name;
        EditorDialogs::QuitChoice answer;
        QString kept;
        QStringList tips;
    };
    const Case cases[] = {
        {"not now", EditorDialogs::QuitChoice::Stay, "zachowana", {"inny edytor zachowana"}},
        {"imported", EditorDialogs::QuitChoice::Save, "druga", {"inny edytor druga", "druga"}},
    };
    for (const Case& c : cases) {
        keepList(c.kept);
        m_window.reset();
        m_session = std::make_unique<EditorSession>(m_folder.path());
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_dialogs->choices = {c.answer};
        m_window = std::make_unique<Tomvir>(*m_session, std::move(dialogs));
        m_window->Form_Load();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_EQ(m_dialogs->asked.size(), 1) << c.name;
        const QString offer = m_dialogs->asked.first();
        for (const char* part :
             {"kept list: W folderze", "jest plik", "Zaimportować porady z tego pliku", "Ctrl+Z"})
            EXPECT_TRUE(offer.contains(QString::fromUtf8(part)))
                << c.name << ": " << offer.toStdString();
        EXPECT_EQ(tips(), c.tips) << c.name;
        if (c.answer != EditorDialogs::QuitChoice::Save)
            continue;
        EXPECT_TRUE(control<NoticeLabel>("Notice")->wholeText().startsWith(
            "Zaimportowano 1 poradę z pliku „zevodu-"))
            << control<NoticeLabel>("Notice")->wholeText().toStdString();
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(tips(), QStringList{"inny edytor druga"}) << c.name;
    }
}

// An import says which encoding it took where the file's bytes left a choice.
TEST_F(EditorWindowTest, AnImportSaysWhichEncodingItTookWhereTheBytesLeftAChoice)
{
    struct Case {
        QByteArray bytes;
        QString tip;
        QString said;
    };
    const Case cases[] = {
        {"sze\xb6\xe6 \xb1 \xbc\n", "sześć ą ź", "ISO-8859-2"},
        {"\xc5\xbc\xc3\xb3\xc5\x82w\n\xc5\xbc\xc3\xb3\xc5\x82w\n\xbf\xf3\xb3w\n", "żółw",
         "Windows-1250"},
        {"\xc5\xbc\xc3\xb3\xc5\x82w\n", "żółw", QString()},
    };
    for (const Case& c : cases) {
        start("\"pierwsza\"\r\n");
        m_folder.write("import.txt", c.bytes);
        m_dialogs->importFile = m_folder.filePath("import.txt");
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        ASSERT_GE(tips().size(), 2) << c.said.toStdString();
        EXPECT_EQ(tips().at(1), c.tip);
        const QString told = control<NoticeLabel>("Notice")->wholeText();
        if (c.said.isEmpty())
            EXPECT_FALSE(told.contains("odczytano")) << told.toStdString();
        else
            EXPECT_TRUE(told.contains(c.said)) << told.toStdString();
        m_window.reset();
    }
}

// A text file dropped onto the list from a file manager comes in as by Ctrl+I.
TEST_F(EditorWindowTest, AFileDroppedOntoTheListIsImported)
{
    start("\"pierwsza\"\r\n");
    m_folder.write("fortunes", "Jedna\nmysl\n%\nDruga\n");
    auto* list = control<QListView>("List1");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_folder.filePath("fortunes"))});
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_EQ(tips(), QStringList({"pierwsza", "Jedna\r\nmysl", "Druga"}));
    // The next file dialog opens where the dropped file was.
    EXPECT_EQ(m_dialogs->startFolder(), QFileInfo(m_folder.filePath("fortunes")).absolutePath());
}

TEST_F(EditorWindowTest, ExportWritesTheListAsTheUserChoseAndSaysSoFirstForLineBreaks)
{
    start("\"pierwsza\r\nz dwoma wierszami\"\r\n\"\xbf\xf3\xb3w\"\r\n");
    const QString path = m_folder.filePath("out.txt");
    m_dialogs->exportFile = EditorDialogs::ExportFile{path, TextTips::Form::Lines};
    m_dialogs->choices = {EditorDialogs::QuitChoice::Stay, EditorDialogs::QuitChoice::Save};
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("out.txt"), "<missing>");
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("out.txt"), QString("pierwsza z dwoma wierszami\nżółw\n").toUtf8());

    m_dialogs->exportFile = EditorDialogs::ExportFile{path, TextTips::Form::Fortune};
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("out.txt"),
              QString("pierwsza\nz dwoma wierszami\n%\nżółw\n%\n").toUtf8());
    m_dialogs->exportFile =
        EditorDialogs::ExportFile{path, TextTips::Form::Lines, TextEncoding::Encoding::Windows1250};
    m_dialogs->choices = {EditorDialogs::QuitChoice::Save};
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_folder.read("out.txt"), "pierwsza z dwoma wierszami\r\n\xbf\xf3\xb3w\r\n");
    EXPECT_EQ(m_dialogs->asked,
              QStringList({"export", "line breaks as spaces", "export", "line breaks as spaces",
                           "export", "export", "line breaks as spaces"}));
    EXPECT_EQ(m_folder.fileNames(), QStringList({"out.txt", "zevodu.dat"}));
}

// The program folder's data files are no export's to replace, by any name: one tip
// a line over "zevodu.dat" would split a tip at each comma for the viewer and the next
// start, and the list would then replace it only after a question about a change that
// the user made.
TEST_F(EditorWindowTest, ExportNeverReplacesTheProgramFoldersDataFiles)
{
    const QByteArray tips = "\"\xaf\xf3\xb3w idzie, powoli\"\r\n";
    // No "zevodu.ini" yet: its name is the viewer's all the same.
    start(tips);
    ASSERT_TRUE(QFile::link(m_folder.filePath("zevodu.dat"), m_folder.filePath("link.txt")));
    for (const char* name : {"zevodu.dat", "zevodu.ini", "link.txt", "./zevodu.dat"}) {
        m_dialogs->asked.clear();
        m_dialogs->exportFile =
            EditorDialogs::ExportFile{m_folder.filePath(name), TextTips::Form::Lines};
        QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(m_dialogs->asked.size(), 2) << name;
        EXPECT_TRUE(m_dialogs->asked[1].startsWith("problem: ")) << name;
        EXPECT_TRUE(m_dialogs->asked[1].contains(QString(name) == "zevodu.ini" ? "„zevodu.ini”"
                                                                               : "„zevodu.dat”"))
            << m_dialogs->asked[1].toStdString();
    }
    EXPECT_EQ(m_folder.read("zevodu.dat"), tips);
    EXPECT_EQ(m_folder.read("zevodu.ini"), "<missing>");
    m_dialogs->asked.clear();
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_dialogs->asked.isEmpty()) << m_dialogs->asked.join(", ").toStdString();
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// An export writes nothing over a program, anything the install put in the program
// folder, or a file its user write-protected: a replacement would take the old file's
// mode, and the tips would run as commands. A new file gets the mode new files get.
TEST_F(EditorWindowTest, ExportNeverReplacesAProgramAnInstalledFileOrAProtectedFile)
{
    start("\"echo tip\"\r\n");
    QDir folder(m_folder.path());
    ASSERT_TRUE(folder.mkpath("share/zevodu"));
    m_folder.write("share/zevodu/manifest", "file zavuvar\nfile share/zevodu/listed.txt\n");
    struct Case {
        const char* name;
        QFile::Permissions permissions;
        const char* because;
    };
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner;
    const Case cases[] = {
        {"zavuvar", readWrite, "należy do instalacji"},
        {"zevodu-at-login", readWrite, "należy do instalacji"},
        {"install.sh", readWrite, "należy do instalacji"},
        {"share/zevodu/manifest", readWrite, "należy do instalacji"},
        {"share/zevodu/listed.txt", readWrite, "należy do instalacji"},
        {"script.sh", readWrite | QFile::ExeOwner, "ma prawo wykonywania"},
        {"shared.sh", readWrite | QFile::ExeOther, "ma prawo wykonywania"},
        {"read-only.txt", QFile::ReadOwner, "chroniony przed zapisem"},
    };
    for (const Case& c : cases) {
        if (QString(c.name) != "share/zevodu/manifest")
            m_folder.write(c.name, "old\n");
        ASSERT_TRUE(QFile::setPermissions(m_folder.filePath(c.name), c.permissions));
        const QByteArray before = m_folder.read(c.name);
        m_dialogs->asked.clear();
        m_dialogs->exportFile =
            EditorDialogs::ExportFile{m_folder.filePath(c.name), TextTips::Form::Lines};
        QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(m_dialogs->asked.size(), 2) << c.name;
        EXPECT_TRUE(m_dialogs->asked[1].startsWith("problem: ")) << c.name;
        EXPECT_TRUE(m_dialogs->asked[1].contains(c.because)) << m_dialogs->asked[1].toStdString();
        EXPECT_TRUE(m_dialogs->asked[1].contains(QFileInfo(c.name).fileName()))
            << m_dialogs->asked[1].toStdString();
        EXPECT_EQ(m_folder.read(c.name), before) << c.name;
    }

    const mode_t mask = ::umask(027);
    m_dialogs->exportFile =
        EditorDialogs::ExportFile{m_folder.filePath("new.txt"), TextTips::Form::Lines};
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    ::umask(mask);
    EXPECT_EQ(m_folder.read("new.txt"), "echo tip\n");
    EXPECT_EQ(modeOf(m_folder.filePath("new.txt")), 0640u);
}

// Told once to replace a write-protected tip file, the editor does not ask again at
// the next save, which finds the file as it wrote it, still protected.
TEST_F(EditorWindowTest, ASecondCtrlSAfterTheUserSaidReplaceAsksNothing)
{
    start("\"a\"\r\n");
    ASSERT_TRUE(QFile::setPermissions(m_folder.filePath("zevodu.dat"), QFile::ReadOwner));
    m_dialogs->typed = {QString("b"), QString("c")};
    click("Command1");
    m_dialogs->choices = {EditorDialogs::QuitChoice::Save};
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs->asked.filter("replace now: ").size(), 1);
    EXPECT_TRUE(
        m_dialogs->asked.filter("replace now: ").first().contains("chroniony przed zapisem"));
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n");

    click("Command1");
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs->asked.filter("replace").size(), 1);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    EXPECT_EQ(modeOf(m_folder.filePath("zevodu.dat")), 0400u);
}

// Every action is in the list's context menu with its keys, greyed where it cannot act.
TEST_F(EditorWindowTest, TheContextMenuHoldsEveryActionWithItsKeys)
{
    start("\"a\"\r\n\"b\"\r\n");
    auto* list = control<QListView>("List1");
    EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    const auto action = [list](const QString& text) -> QAction* {
        for (QAction* candidate : list->actions())
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    };
    const std::pair<QString, QKeySequence> keys[] = {
        {"Popraw…", QKeySequence(Qt::Key_Return)},
        {"Przenieś wyżej", QKeySequence(Qt::ALT | Qt::Key_Up)},
        {"Przenieś niżej", QKeySequence(Qt::ALT | Qt::Key_Down)},
        {"Przenieś na początek", QKeySequence(Qt::ALT | Qt::Key_Home)},
        {"Przenieś na koniec", QKeySequence(Qt::ALT | Qt::Key_End)},
        {"Przenieś pierwsze 100 na koniec", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Usuń", QKeySequence(Qt::Key_Delete)},
        {"Cofnij", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Ponów", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"Znajdź…", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Importuj…", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"Eksportuj…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Zapisz", QKeySequence(Qt::CTRL | Qt::Key_S)},
    };
    for (const auto& [text, key] : keys) {
        if (QAction* found = action(text)) {
            EXPECT_EQ(found->shortcut(), key) << text.toStdString();
        }
    }
    const auto enabled = [&](const QString& text) {
        const QAction* found = action(text);
        return found && found->isEnabled();
    };
    // The first tip selected: it cannot go up, and nothing is there to undo.
    EXPECT_TRUE(enabled("Popraw…") && enabled("Usuń") && enabled("Przenieś niżej") &&
                enabled("Przenieś na koniec"));
    EXPECT_FALSE(enabled("Przenieś wyżej") || enabled("Przenieś na początek") ||
                 enabled("Cofnij") || enabled("Ponów"));
    // The viewer shows both tips: nothing to take round.
    EXPECT_FALSE(enabled("Przenieś pierwsze 100 na koniec"));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_FALSE(enabled("Popraw…") || enabled("Usuń") || enabled("Przenieś niżej"));
    EXPECT_TRUE(enabled("Cofnij") && enabled("Znajdź…") && enabled("Zapisz"));
    action("Cofnij")->trigger();
    EXPECT_EQ(tips(), QStringList({"a", "b"}));
    EXPECT_TRUE(enabled("Ponów"));

    // Shift+F10 opens it at the selected tip, as the Menu key does.
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* item : menu->actions())
                shown << item->text();
            menu->close();
        }
    });
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(shown.contains("Popraw…") && shown.contains("Zapisz"))
        << shown.join(", ").toStdString();
}

// A tip goes to the top or the bottom of a long list in one step, stays selected and in
// sight, and so does a tip moved one row at a time; each move is undone alone.
TEST_F(EditorWindowTest, ATipMovesToTheTopOrTheBottomInOneStepAndStaysInSight)
{
    QByteArray file;
    for (int i = 1; i <= 3000; ++i)
        file += "\"porada " + QByteArray::number(i) + "\"\r\n";
    start(file);
    auto* list = control<QListView>("List1");
    const auto seen = [list] {
        return list->viewport()->rect().contains(list->visualRect(list->currentIndex()));
    };
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {2999, Qt::Key_Home, 0},
        {0, Qt::Key_End, 2999},
        {1500, Qt::Key_Home, 0},
        {1500, Qt::Key_Up, 1499},
    };
    for (const Case& c : cases) {
        const QString moved = tips().at(c.from);
        m_session->tips().select(c.from);
        // The list shows rows far from where the tip goes.
        if (c.to < 1500)
            list->scrollToBottom();
        else
            list->scrollToTop();
        QTest::keyClick(list, c.key, Qt::AltModifier);
        EXPECT_EQ(tips().at(c.to), moved) << c.from << " " << c.key;
        EXPECT_EQ(m_session->tips().selected(), c.to) << c.from << " " << c.key;
        EXPECT_TRUE(seen()) << c.from << " " << c.key;
        // Undone, the tip is back where it was, selected and in sight again.
        list->scrollToTop();
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(tips().at(c.from), moved) << c.from << " " << c.key;
        EXPECT_EQ(m_session->tips().selected(), c.from) << c.from << " " << c.key;
        EXPECT_TRUE(seen()) << c.from << " " << c.key;
        EXPECT_EQ(tips().size(), 3000);
    }
}

// The text under the list holds any notice at any font size: whole where it fits, and
// otherwise cut at a word with a link that opens it whole.
TEST_F(EditorWindowTest, EveryNoticeCanBeReadWholeAtAnyFontSize)
{
    for (const qreal points : {9.0, 14.0}) {
        const ApplicationFont font(points);
        start(hundredTips());
        const QString name = "porady z dawnych lat, zebrane przez babcię i dziadka.txt";
        m_folder.write(name, "pierwsza\ndruga\ntrzecia\n");
        m_dialogs->importFile = m_folder.filePath(name);
        m_session->tips().select(99);
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(tips().size(), 103) << points;
        auto* notice = control<NoticeLabel>("Notice");
        ASSERT_TRUE(notice->isVisible()) << points;
        const QString whole = notice->wholeText();
        EXPECT_TRUE(whole.contains("„" + name + "”") && whole.contains("pierwsze 100"))
            << whole.toStdString();
        // What is shown fits the place it has.
        EXPECT_LE(notice->heightForWidth(notice->width()), notice->height()) << points;
        if (!notice->showsWholeText()) {
            EXPECT_TRUE(notice->text().contains("href=\"whole\"")) << notice->text().toStdString();
            notice->setFocus();
            emit notice->linkActivated(QStringLiteral("whole"));
            EXPECT_EQ(m_dialogs->asked.filter("notice: "), QStringList("notice: " + whole));
            // Read, the notice gives the keys back to the list.
            EXPECT_EQ(QApplication::focusWidget(), control<QListView>("List1")) << points;
        }
        m_window.reset();
    }
}

// A file too large to hold leaves the list as it was and the editor running.
TEST_F(EditorWindowTest, AFileTooLargeToImportIsReportedAndTheEditorGoesOn)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "a sanitizer's reserved address space leaves no room to limit";
#else
    start("\"pierwsza\"\r\n");
    // A gigabyte of nothing, which takes no room on the disk.
    QFile huge(m_folder.filePath("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    m_dialogs->importFile = huge.fileName();
    {
        const AddressSpaceLimitKept kept;
        limitAddressSpaceToMore(256 * 1024 * 1024);
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    }
    EXPECT_TRUE(m_errors.messages.isEmpty()) << m_errors.messages.join(' ').toStdString();
    ASSERT_EQ(m_dialogs->asked.size(), 2);
    EXPECT_TRUE(m_dialogs->asked.last().contains("Brak pamięci"))
        << m_dialogs->asked.last().toStdString();
    EXPECT_EQ(tips(), QStringList{"pierwsza"});
#endif
}

// While finding, a new tip goes into the whole list, which is shown again with it
// selected: no change may act on a tip the found list does not show.
TEST_F(EditorFindTest, TipsBroughtInEndTheFindingAndAreShownSelected)
{
    start(tipsToFind);
    m_folder.write("new.txt", "Nowa porada\n");
    m_dialogs->importFile = m_folder.filePath("new.txt");
    find("pies");
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(shown().size(), 6);
    EXPECT_EQ(m_session->tips().selected(), 4);
    EXPECT_EQ(control<QListView>("List1")->currentIndex().row(), 4);
    EXPECT_TRUE(control<QLabel>("Notice")->isVisible());
}

// Leaving while a find hides the last tip, the label still ends on it.
TEST_F(EditorFindTest, LeavingWhileFindingEndsOnTheLastTip)
{
    start(tipsToFind);
    find("pies");
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(label(), tips().last());
}

// The tip selected stays the one to act on while it is found; another is taken only
// when it is not.
TEST_F(EditorFindTest, TheSelectedTipStaysWhileItIsFound)
{
    start(tipsToFind);
    m_session->tips().select(2);
    find("zolw");
    EXPECT_EQ(m_session->tips().selected(), 2);
    find("zolwie");
    EXPECT_EQ(m_session->tips().selected(), 4);
}

// A longer text finds among what the shorter one found; a key taken back finds in the
// whole list again.
TEST_F(EditorFindTest, BackspaceFindsTheWiderSetAgain)
{
    start(tipsToFind);
    find("");
    const QStringList turtles = {"Żółw idzie powoli", "ŻÓŁW pływa", "zolwie jajo"};
    struct Step {
        std::function<void()> keys;
        QStringList found;
    };
    const Step steps[] = {
        {[&] { QTest::keyClicks(field(), "zolwi"); }, {"zolwie jajo"}},
        {[&] { QTest::keyClick(field(), Qt::Key_Backspace); }, turtles},
        {[&] { QTest::keyClick(field(), Qt::Key_Backspace); }, turtles},
        {[&] {
             field()->clear();
             QTest::keyClicks(field(), "w pa");
         },
         {"Zebra w paski"}},
        {[&] { QTest::keyClick(field(), Qt::Key_Backspace); }, {"Zebra w paski", "ŻÓŁW pływa"}},
        {[&] { QTest::keyClick(field(), Qt::Key_Backspace); },
         {"Żółw idzie powoli", "Zebra w paski", "ŻÓŁW pływa"}},
    };
    for (const Step& step : steps) {
        step.keys();
        EXPECT_EQ(shown(), step.found) << field()->text().toStdString();
        EXPECT_EQ(count(), QStringLiteral("Znaleziono: %1 z 5").arg(step.found.size()));
    }
}

} // namespace

namespace {

// The line under the list, and what the user does with its links.
class EditorNoticeTest : public EditorWindowTest {
public:
    NoticeLabel* notice() const { return control<NoticeLabel>("Notice"); }
    QListView* list() const { return control<QListView>("List1"); }
    // What the line says, whole; nothing while it is hidden.
    QString told() const { return notice()->isVisible() ? notice()->wholeText() : QString(); }
    // The target of the link with that caption; empty where the line has none.
    QString linkTo(const QString& caption) const
    {
        static const QRegularExpression link(
            QStringLiteral("<a href=\"([^\"]+)\"[^>]*>([^<]*)</a>"));
        for (auto links = link.globalMatch(notice()->text()); links.hasNext();) {
            const QRegularExpressionMatch found = links.next();
            if (found.captured(2) == caption.toHtmlEscaped())
                return found.captured(1);
        }
        return QString();
    }
    // Clicks the link, which takes the keyboard as a click does.
    void follow(const QString& caption)
    {
        const QString target = linkTo(caption);
        ASSERT_FALSE(target.isEmpty())
            << caption.toStdString() << " in: " << notice()->text().toStdString();
        notice()->setFocus();
        emit notice()->linkActivated(target);
    }
    void import(const QString& name, const QByteArray& bytes)
    {
        m_folder.write(name, bytes);
        m_dialogs->importFile = m_folder.filePath(name);
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    }
    bool inView(int row) const
    {
        return list()->viewport()->rect().contains(list()->visualRect(shownIndex(row)));
    }
    static QStringList numbered(int count)
    {
        QStringList tips;
        for (int i = 0; i < count; ++i)
            tips << QStringLiteral("porada %1").arg(i);
        return tips;
    }

    const QString step = QStringLiteral("Przenieś pierwsze 100 na koniec");
};

// Whatever leaves tips past the hundred the viewer shows says how many, and offers the
// step that brings the next ones on; an import is told of by its last row, not its first.
TEST_F(EditorNoticeTest, EveryChangeLeavingTipsPastTheViewersHundredSaysHowMany)
{
    struct Case {
        const char* name;
        int tips;
        int selected;
        std::function<void(EditorNoticeTest&)> change;
        // What the line says of the viewer; empty where it shows every tip.
        QString said;
    };
    const Case cases[] = {
        {"an import of 10 at row 95", 95, 94,
         [](EditorNoticeTest& t) { t.import("dziesiec.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"); },
         "a 5 dalszych nie"},
        {"an add", 150, 0,
         [](EditorNoticeTest& t) {
             t.m_dialogs->typed = {QString("nowa")};
             t.click("Command1");
         },
         "a 51 dalszych nie"},
        {"a move", 150, 3,
         [](EditorNoticeTest& t) { QTest::keyClick(t.list(), Qt::Key_Down, Qt::AltModifier); },
         "a 50 dalszych nie"},
        {"a drop", 150, 3,
         [](EditorNoticeTest& t) { emit t.control<TipListView>("List1")->tipDropped(3, 120); },
         "a 50 dalszych nie"},
        {"a delete", 150, 3, [](EditorNoticeTest& t) { t.click("Command2"); }, "a 49 dalszych nie"},
        {"a delete that leaves a hundred", 101, 3, [](EditorNoticeTest& t) { t.click("Command2"); },
         QString()},
    };
    for (const Case& c : cases) {
        start(longTipFile(c.tips));
        m_session->tips().select(c.selected);
        c.change(*this);
        ASSERT_TRUE(notice()->isVisible()) << c.name;
        if (c.said.isEmpty()) {
            EXPECT_FALSE(told().contains("Przeglądarka")) << c.name << ": " << told().toStdString();
            EXPECT_TRUE(linkTo(step).isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(told().contains("pokaże tylko pierwsze 100 porad, " + c.said))
            << c.name << ": " << told().toStdString();
        EXPECT_FALSE(linkTo(step).isEmpty()) << c.name << ": " << notice()->text().toStdString();
    }
}

// The step takes the hundred the viewer shows to the end, the order otherwise kept: the
// list's new top is selected and in sight, and the way back is offered.
TEST_F(EditorNoticeTest, TheStepTakesTheViewersHundredToTheEndAndBack)
{
    const QStringList before = numbered(250);
    const QStringList after = before.mid(100) + before.mid(0, 100);
    start(longTipFile(250));
    m_session->tips().select(180);
    list()->scrollToBottom();
    QTest::keyClick(m_window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(tips(), after);
    EXPECT_EQ(m_session->tips().selected(), 0);
    EXPECT_TRUE(inView(0));
    EXPECT_TRUE(told().startsWith("Pierwsze 100 porad przeniesiono na koniec listy"))
        << told().toStdString();
    EXPECT_TRUE(told().contains("a 150 dalszych nie")) << told().toStdString();

    follow("Cofnij");
    EXPECT_EQ(tips(), before);
    EXPECT_EQ(m_session->tips().selected(), 0);
    EXPECT_TRUE(inView(0));
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_FALSE(notice()->isVisible());

    // Offered after another change, the step is taken from the line's link.
    m_session->tips().select(5);
    QTest::keyClick(list(), Qt::Key_Down, Qt::AltModifier);
    follow(step);
    EXPECT_EQ(tips().mid(0, 150), before.mid(100));
    EXPECT_EQ(tips().size(), 250);
    EXPECT_EQ(QApplication::focusWidget(), list());
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tips(), before);
    list()->scrollToBottom();
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_session->tips().selected(), 6);
    EXPECT_TRUE(inView(6));
}

// After Clear, a deletion, an import, a move and the step, the line says what happened
// and offers "Cofnij"; its link undoes it, selects the tip it concerns and gives the keys
// back to the list.
TEST_F(EditorNoticeTest, EachChangeSaysWhatHappenedAndItsLinkUndoesIt)
{
    struct Case {
        const char* name;
        std::function<void(EditorNoticeTest&)> change;
        QString said;
        // The tip selected and in view once it is undone.
        int concerned;
    };
    const Case cases[] = {
        {"clear", [](EditorNoticeTest& t) { t.click("Command3"); },
         "Wyczyszczono listę: usunięto 150 porad.", 0},
        {"delete", [](EditorNoticeTest& t) { t.click("Command2"); }, "Usunięto poradę nr 6.", 5},
        {"import", [](EditorNoticeTest& t) { t.import("dwie.txt", "jedna\ndruga\n"); },
         "Zaimportowano 2 porady z pliku „dwie.txt”; są teraz na miejscach nr 7–8.", 5},
        {"move",
         [](EditorNoticeTest& t) { QTest::keyClick(t.list(), Qt::Key_End, Qt::AltModifier); },
         "Przeniesiono poradę nr 6 na miejsce nr 150.", 5},
        {"the step",
         [](EditorNoticeTest& t) {
             QTest::keyClick(t.m_window.get(), Qt::Key_R, Qt::ControlModifier);
         },
         "Pierwsze 100 porad przeniesiono na koniec listy", 0},
    };
    for (const Case& c : cases) {
        start(longTipFile(150));
        m_session->tips().select(5);
        c.change(*this);
        EXPECT_TRUE(told().startsWith(c.said)) << c.name << ": " << told().toStdString();
        list()->scrollToBottom();
        follow("Cofnij");
        EXPECT_EQ(tips(), numbered(150)) << c.name;
        EXPECT_EQ(m_session->tips().selected(), c.concerned) << c.name;
        EXPECT_TRUE(inView(c.concerned)) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), list()) << c.name;
        EXPECT_FALSE(notice()->isVisible()) << c.name;
    }
}

// A later change leaves the line's link nothing of its own to undo: the line goes.
TEST_F(EditorNoticeTest, TheLineGoesWhenTheListChangesAgain)
{
    start(longTipFile(5));
    m_session->tips().select(2);
    click("Command2");
    ASSERT_TRUE(notice()->isVisible());
    m_session->tips().select(-1);
    m_session->edits().add("nowa"); // as the correction of a tip would
    EXPECT_FALSE(notice()->isVisible());
}

// Each file comes in whole after the one before it, and the list shows where it went;
// a fortune file's entry of several lines is one tip, which the file keeps on as many.
TEST_F(EditorNoticeTest, SuccessiveImportsKeepEachFileWholeAndInOrder)
{
    start("\"a\"\r\n\"b\"\r\n");
    import("pierwszy.txt", "p1\np2\np3\n");
    EXPECT_EQ(tips(), QStringList({"a", "p1", "p2", "p3", "b"}));
    EXPECT_EQ(m_session->tips().selected(), 3);
    EXPECT_TRUE(told().contains("na miejscach nr 2–4")) << told().toStdString();
    import("fortunes",
           QString("Jak wymienić żarówkę\n2. Sposób sycylijski\n%\nKrótka\n%\n").toUtf8());
    EXPECT_EQ(tips(), QStringList({"a", "p1", "p2", "p3",
                                   "Jak wymienić żarówkę\r\n2. Sposób sycylijski", "Krótka", "b"}));
    EXPECT_EQ(m_session->tips().selected(), 5);
    EXPECT_TRUE(inView(4) && inView(5));
    EXPECT_TRUE(told().contains("na miejscach nr 5–6")) << told().toStdString();
    click("Command5");
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"p1\"\r\n\"p2\"\r\n\"p3\"\r\n"
                                           "\"Jak wymieni\xe6 \xbf"
                                           "ar\xf3wk\xea\r\n2. Spos\xf3"
                                           "b sycylijski\"\r\n\"Kr\xf3tka\"\r\n\"b\"\r\n");
}

// Tips the list holds already, as the file will hold them, are counted in one question,
// which leaves them out, brings them all in or brings nothing.
TEST_F(EditorNoticeTest, TipsAlreadyInTheListAreCountedAndLeftOutOnOneQuestion)
{
    using Choice = EditorDialogs::RepeatedChoice;
    struct Case {
        Choice choice;
        QStringList tips;
        QStringList said;
    };
    const QStringList held = {"a", "b", "c", "„cytat”"};
    const Case cases[] = {
        {Choice::LeaveOut,
         {"a", "x", "y", "b", "c", "„cytat”"},
         {"Zaimportowano 2 porady", "Pominięto 3 porady, które były już na liście."}},
        {Choice::ImportAll,
         {"a", "b", "x", "c", "y", "„cytat”", "b", "c", "„cytat”"},
         {"Zaimportowano 5 porad"}},
        {Choice::ImportNothing, held, {"Nie zaimportowano porad z pliku „znowu.txt”."}},
    };
    for (const Case& c : cases) {
        start("\"a\"\r\n\"b\"\r\n\"c\"\r\n\"\x84"
              "cytat\x94\"\r\n");
        m_dialogs->repeatedChoices = {c.choice};
        import("znowu.txt", "b\nx\nc\ny\n\"cytat\"\n");
        EXPECT_EQ(tips(), c.tips) << int(c.choice);
        const QStringList questions = m_dialogs->asked.filter("repeated: ");
        ASSERT_EQ(questions.size(), 1) << int(c.choice);
        EXPECT_TRUE(questions.first().contains("3 z 5 porad z pliku „znowu.txt” są już na liście"))
            << questions.first().toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(told().contains(part)) << told().toStdString();
    }
    m_dialogs->repeatedChoices = {Choice::LeaveOut};
    import("te-same.txt", "c\na\n");
    EXPECT_EQ(tips(), held);
    EXPECT_TRUE(told().contains("wszystkie już są na liście")) << told().toStdString();
    // Nothing repeated, nothing asked.
    m_dialogs->asked.clear();
    import("nowe.txt", "z\n");
    EXPECT_TRUE(m_dialogs->asked.filter("repeated: ").isEmpty());
}

// The list's own keys move the selection as in any list and change no tip.
TEST_F(EditorNoticeTest, NavigationKeysMoveTheSelectionAsInAnyList)
{
    const QStringList all = numbered(3000);
    start(longTipFile(3000));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from;
        std::function<bool(int)> reached;
    };
    const Case cases[] = {
        {Qt::Key_Home, Qt::ControlModifier, 1500, [](int row) { return row == 0; }},
        {Qt::Key_End, Qt::ControlModifier, 10, [](int row) { return row == 2999; }},
        {Qt::Key_Home, Qt::NoModifier, 1500, [](int row) { return row == 0; }},
        {Qt::Key_End, Qt::NoModifier, 10, [](int row) { return row == 2999; }},
        {Qt::Key_PageDown, Qt::NoModifier, 0, [](int row) { return row > 1; }},
        {Qt::Key_PageUp, Qt::NoModifier, 2999, [](int row) { return row < 2998; }},
        {Qt::Key_Up, Qt::ControlModifier, 5, [](int row) { return row == 4; }},
        {Qt::Key_Down, Qt::ControlModifier, 5, [](int row) { return row == 6; }},
    };
    for (const Case& c : cases) {
        m_session->tips().select(c.from);
        list()->scrollTo(shownIndex(c.from));
        QTest::keyClick(list(), c.key, c.modifiers);
        const int row = m_session->tips().selected();
        EXPECT_TRUE(c.reached(row)) << c.key << " from " << c.from << ": " << row;
        EXPECT_TRUE(inView(row)) << c.key << " from " << c.from;
    }
    EXPECT_EQ(m_session->edits().stack().count(), 0);
    EXPECT_TRUE(tips() == all);
}

// WCAG's relative luminance and contrast, from the pixels alone.
double luminanceOf(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

double contrastOf(QRgb one, QRgb other)
{
    const double a = luminanceOf(one);
    const double b = luminanceOf(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The inks of a picture of text against its ground, the picture's most common colour.
// Smoothed edges lie between the ground and their ink: the pixels are grouped by their
// direction from the ground, and each group's ink is the one farthest from it.
struct Inks {
    int count = 0;
    double leastContrast = 0;
};

Inks inksOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> frequency;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++frequency[image.pixel(x, y) & 0xFFFFFF];
    const QRgb ground = std::max_element(frequency.begin(), frequency.end(), [](auto a, auto b) {
                            return a.second < b.second;
                        })->first;
    struct Ink {
        QRgb colour = 0;
        double distance = 0;
        int pixels = 0;
    };
    std::map<std::tuple<int, int, int>, Ink> byDirection;
    for (const auto& [colour, pixels] : frequency) {
        const int red = qRed(colour) - qRed(ground);
        const int green = qGreen(colour) - qGreen(ground);
        const int blue = qBlue(colour) - qBlue(ground);
        const double distance = std::sqrt(double(red * red + green * green + blue * blue));
        // The faintest edges say little of their direction.
        if (distance < 60)
            continue;
        Ink& ink = byDirection[{qRound(4 * red / distance), qRound(4 * green / distance),
                                qRound(4 * blue / distance)}];
        ink.pixels += pixels;
        if (distance > ink.distance) {
            ink.distance = distance;
            ink.colour = colour;
        }
    }
    Inks inks;
    inks.leastContrast = 21;
    for (const auto& [direction, ink] : byDirection) {
        if (ink.pixels < 15)
            continue;
        ++inks.count;
        inks.leastContrast = std::min(inks.leastContrast, contrastOf(ink.colour, ground));
    }
    return inks;
}

// Every text and link under the list reads at 4.5:1 against its ground, measured from a
// picture of it: in a light theme, a dark one, a dark one whose links are meant for a
// dark ground (a light blue, unreadable on the notice's light one), and one whose tool
// tips are hard to read.
TEST_F(EditorNoticeTest, EveryTextAndLinkUnderTheListReadsInLightAndDarkThemes)
{
    QPalette darkLinks = darkPalette();
    darkLinks.setColor(QPalette::Link, QColor(0x3F, 0x94, 0xC8));
    darkLinks.setColor(QPalette::ToolTipBase, QColor(0xFC, 0xFD, 0xDC));
    darkLinks.setColor(QPalette::ToolTipText, QColor(0x00, 0x00, 0x00));
    QPalette dimTips = darkPalette();
    dimTips.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    dimTips.setColor(QPalette::ToolTipText, QColor(0x55, 0x55, 0x55));
    const std::pair<const char*, QPalette> themes[] = {
        {"light", QApplication::palette()},
        {"dark", darkPalette()},
        {"dark, links for a dark ground", darkLinks},
        {"tool tips hard to read", dimTips},
    };
    for (const auto& [name, palette] : themes) {
        ApplicationPalette theme(palette);
        start(longTipFile(150));
        m_dialogs->typed = {QString("nowa")};
        click("Command1");
        ASSERT_TRUE(notice()->isVisible()) << name;
        ASSERT_FALSE(linkTo(step).isEmpty()) << name;
        const Inks line = inksOf(notice()->grab().toImage());
        EXPECT_GE(line.count, 1) << name;
        EXPECT_GE(line.leastContrast, 4.5) << name;
        const Inks tip = inksOf(control<QLabel>("Label1")->grab().toImage());
        EXPECT_GE(tip.count, 1) << name;
        EXPECT_GE(tip.leastContrast, 4.5) << name;
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        control<QLineEdit>("FindField")->setText("porada 1");
        const Inks found = inksOf(control<QLabel>("FindCount")->grab().toImage());
        EXPECT_GE(found.count, 1) << name;
        EXPECT_GE(found.leastContrast, 4.5) << name;
        m_window.reset();
    }
}

} // namespace
