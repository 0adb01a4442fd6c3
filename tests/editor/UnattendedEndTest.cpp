// SPDX-License-Identifier: MIT
#include "UnattendedEnd.h"
#include "EditorProgram.h"
#include "EditorSession.h"
#include "ErrorReportCapture.h"
#include "ExitSave.h"
#include "ProgramFolderFixture.h"
#include "RuntimeErrorReport.h"
#include "SaveCalls.h"
#include "TerminationSignals.h"
#include "Tomvir.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <xcb/xproto.h>

namespace {

const QByteArray twoTips = "\"pierwsza\"\r\n\"druga\"\r\n";
const QByteArray threeTips = twoTips + "\"dopisana: \xbf\xf3\xb3w\"\r\n";

// The editor as main() puts it together, with the real dialogs unless a test brings its
// own.
class UnattendedEndTest : public ::testing::Test {
protected:
    void start(std::unique_ptr<EditorDialogs> dialogs = nullptr,
               const ProgramFolderFixture* folder = nullptr)
    {
        m_end.reset();
        m_window.reset();
        m_session = std::make_unique<EditorSession>((folder ? folder : &m_folder)->path());
        m_window = std::make_unique<Tomvir>(*m_session, std::move(dialogs));
        m_end = std::make_unique<UnattendedEnd>(*m_session, *m_window);
        QObject::connect(&m_signals, &TerminationSignals::received, m_end.get(),
                         &UnattendedEnd::end);
        m_window->Form_Load();
        if (ending().hasEnded())
            return;
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_end->watchShownWindow();
    }
    void SetUp() override
    {
        // Should the end not come, a dialog or the event loop would wait forever: every
        // running loop is ended after five seconds, and the test fails on what it finds.
        QTimer::singleShot(5000, &m_steps, [] { QCoreApplication::exit(99); });
    }
    void TearDown() override
    {
        ExitSave::disarm();
        // An end outside exec() leaves the event loops told to quit; a run of exec()
        // clears that for the next test.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }

    EditorEnd& ending() { return m_session->end(); }
    QList<QWidget*> visibleDialogs() const
    {
        QList<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                shown << widget;
        }
        return shown;
    }
    // Once the first dialog of that kind is up, runs the step.
    template <class Dialog> void whenShown(std::function<void(Dialog*)> step)
    {
        auto* timer = new QTimer(&m_steps);
        QObject::connect(timer, &QTimer::timeout, [this, timer, step] {
            for (QWidget* widget : visibleDialogs()) {
                if (auto* dialog = qobject_cast<Dialog*>(widget)) {
                    timer->stop();
                    step(dialog);
                    return;
                }
            }
        });
        timer->start(10);
    }

    QObject m_steps;
    ProgramFolderFixture m_folder;
    ErrorReportCapture m_errors;
    TerminationSignals m_signals;
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<Tomvir> m_window;
    std::unique_ptr<UnattendedEnd> m_end;
};

TEST_F(UnattendedEndTest, ASignalWithTheInputDialogOpenSavesOnceAndCancelsTheDialog)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    m_session->edits().add(QStringLiteral("dopisana: żółw"));
    EXPECT_FALSE(ending().hasEnded());
    whenShown<QInputDialog>([](QInputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("nie dodana"));
        std::raise(SIGTERM);
    });
    QTimer::singleShot(0, m_window->findChild<QPushButton*>("Command1"), &QPushButton::click);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(ending().exitStatus(), 0);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
    EXPECT_EQ(m_session->tips().count(), 3);

    // Saved once: neither a second signal nor the close box writes again.
    m_folder.write("zevodu.dat", "changed since");
    std::raise(SIGHUP);
    QTest::qWait(50);
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "changed since");
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(UnattendedEndTest, TheSessionManagersRequestSavesAndEnds)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    m_session->edits().add(QStringLiteral("dopisana: żółw"));
    // The application's own manager, the one its platform hands to the request.
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr);
    QTimer::singleShot(0, qApp, [manager] { emit qApp->commitDataRequest(*manager); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
}

TEST_F(UnattendedEndTest, ASignalDuringTheStartMessageLeavesAnUnreadFileAndFails)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    std::raise(SIGTERM);
    testing::internal::CaptureStderr();
    QElapsedTimer clock;
    clock.start();
    start();
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_LT(clock.elapsed(), 2000) << "the message stayed up until the test's guard";
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(ending().exitStatus(), 1);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_TRUE(said.contains("plik „zevodu.dat” nie został wczytany w całości"))
        << said.toStdString();
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

TEST_F(UnattendedEndTest, ASignalAtTheReplaceQuestionRefusesTheSaveAndEnds)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    whenShown<QMessageBox>([](QMessageBox* box) { box->accept(); });
    start();
    // Running all the same: at exit a file not read in full is left as it is.
    ASSERT_FALSE(ending().hasEnded());

    testing::internal::CaptureStderr();
    whenShown<QMessageBox>([](QMessageBox*) { std::raise(SIGINT); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_window->close());
    testing::internal::GetCapturedStderr();
    EXPECT_LT(clock.elapsed(), 2000) << "the question stayed up until the test's guard";
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(ending().exitStatus(), 1);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

TEST_F(UnattendedEndTest, AfterTheWindowClosedASignalHasNothingToDo)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    m_session->edits().add(QStringLiteral("dopisana: żółw"));
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
    EXPECT_TRUE(ending().hasEnded());

    m_folder.write("zevodu.dat", "changed since");
    std::raise(SIGTERM);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "changed since");
}

TEST_F(UnattendedEndTest, ARunTimeErrorIsReportedAsBeforeAndDisarmsTheExitSave)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    ASSERT_FALSE(ending().hasEnded());
    RuntimeErrorReport::report(QStringLiteral("Brak pamięci."));
    ASSERT_EQ(m_errors.messages.size(), 1);
    EXPECT_TRUE(m_errors.messages[0].startsWith("Brak pamięci.\n"))
        << m_errors.messages[0].toStdString();
    EXPECT_TRUE(ending().hasEnded());
}

// As a message box fails when memory is out.
class FailingAbout : public EditorDialogs {
public:
    void showAbout(QWidget*, const QString&) override { throw std::bad_alloc(); }
};

QStringList recoveryFiles(const QString& stateFolder)
{
    QStringList found;
    QDirIterator files(stateFolder, {"zevodu-*.dat"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

// A run-time error ends the program without writing "zevodu.dat" with the list that met
// it; the list as it stood goes to a recovery file instead, beside the tip file where
// the state folder is blocked, which the report names. Nothing saves the list after
// that.
TEST_F(UnattendedEndTest, ARunTimeErrorKeepsTheListInARecoveryFileThatTheReportNames)
{
    const struct {
        const char* name;
        bool stateFolderBlocked;
    } rows[] = {{"kept", false}, {"state folder blocked", true}};
    for (const auto& row : rows) {
        ProgramFolderFixture folder;
        if (row.stateFolderBlocked) {
            QFile blocker(folder.statePath() + "/zevodu");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        folder.write("zevodu.dat", threeTips);
        start(std::make_unique<FailingAbout>(), &folder);
        m_errors.messages.clear();

        m_window->findChild<QPushButton*>("Command2")->click();
        m_window->findChild<QPushButton*>("Command4")->click();
        ASSERT_EQ(m_errors.messages.size(), 1) << row.name;
        const QString message = m_errors.messages[0];
        const QString keptIn = row.stateFolderBlocked ? folder.path() : folder.statePath();
        const QStringList kept = recoveryFiles(keptIn);
        EXPECT_TRUE(message.startsWith("Brak pamięci.\nNie zapisano porad: "))
            << message.toStdString();
        ASSERT_EQ(kept.size(), 1) << row.name;
        EXPECT_TRUE(message.contains(kept[0])) << message.toStdString();
        QFile keptFile(kept[0]);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), "\"druga\"\r\n\"dopisana: \xbf\xf3\xb3w\"\r\n");
        EXPECT_EQ(ending().exitStatus(), 1) << row.name;

        // Neither a signal nor the exit hook saves the list, nor keeps it again.
        std::raise(SIGTERM);
        EXPECT_EQ(QApplication::exec(), 1) << row.name;
        EXPECT_FALSE(ExitSave::saveNow()) << row.name;
        EXPECT_EQ(folder.read("zevodu.dat"), threeTips) << row.name;
        EXPECT_EQ(recoveryFiles(keptIn), kept) << row.name;
        m_end.reset();
        m_window.reset();
    }
}

TEST_F(UnattendedEndTest, OnlyTheWindowsOwnDestructionEndsTheProgram)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    m_session->edits().add(QStringLiteral("dopisana: żółw"));
    const auto deliver = [](std::uint8_t type, WId window) {
        xcb_destroy_notify_event_t event{};
        event.response_type = type;
        event.event = event.window = static_cast<xcb_window_t>(window);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event,
                                                                &result);
        QTest::qWait(20);
    };
    const WId own = m_window->winId();
    deliver(XCB_DESTROY_NOTIFY, own + 1);
    deliver(XCB_UNMAP_NOTIFY, own);
    EXPECT_FALSE(ending().hasEnded());
    EXPECT_EQ(m_folder.read("zevodu.dat"), twoTips);

    // Sent by another client, the event has its top bit set.
    deliver(XCB_DESTROY_NOTIFY | 0x80, own);
    EXPECT_TRUE(ending().hasEnded());
    EXPECT_EQ(ending().exitStatus(), 0);
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
}

// Whatever escapes the save where nobody can be asked ends in the report on standard
// error and the status that says the list was not saved, never in a crash.
TEST_F(UnattendedEndTest, AnyFailureOfTheUnattendedSaveIsSaidAndTheProgramEnds)
{
    m_folder.write("zevodu.dat", twoTips);
    start();
    m_session->edits().add(QStringLiteral("dopisana: żółw"));
    struct SystemCallsBack {
        ~SystemCallsBack() { SaveCalls::inUse = SaveCalls::system; }
    } back;
    SaveCalls::inUse.write = [](int, const void*, size_t) -> ssize_t {
        throw std::logic_error("zepsuty zapis");
    };
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    const int status = QApplication::exec();
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(said.contains("Nie zapisano porad: zepsuty zapis.")) << said.toStdString();
    EXPECT_EQ(m_folder.read("zevodu.dat"), twoTips);
}

} // namespace

namespace {

// The editor as its main() runs it: a terminal's SIGTERM, with a tip just added, saves
// that tip and ends the program with status 0.
TEST(EditorProgramTest, SigtermWithAnAddedTipSavesItAndEnds)
{
    ProgramFolderFixture folder;
    folder.write("zevodu.dat", twoTips);
    QObject steps;
    QTimer::singleShot(5000, &steps, [] { QCoreApplication::exit(99); });
    // The tip is typed into the real dialog; the signal comes once it is in the list.
    QTimer::singleShot(0, &steps, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* add = widget->findChild<QPushButton*>("Command1"))
                add->click();
        }
    });
    auto* typing = new QTimer(&steps);
    QObject::connect(typing, &QTimer::timeout, [typing] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                dialog->setTextValue(QStringLiteral("dopisana: żółw"));
                dialog->accept();
            }
            auto* list = widget->findChild<QListView*>("List1");
            if (list && list->model()->rowCount() == 3) {
                typing->stop();
                std::raise(SIGTERM);
            }
        }
    });
    typing->start(10);
    EXPECT_EQ(EditorProgram::run(folder.path()), 0);
    EXPECT_EQ(folder.read("zevodu.dat"), threeTips);
}

} // namespace
