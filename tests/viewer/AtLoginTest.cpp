// SPDX-License-Identifier: MIT
#include "ProgramFolderFixture.h"
#include "ViewerWarnings.h"
#include "frmTip.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Discards every warning, so loading a viewer window in these tests never opens a dialog.
class SilentWarnings : public ViewerWarnings {
public:
    void showWarning(QWidget*, const QString&) override {}
};

// The autostart entry and the viewer read one zevodu.ini alike: for each content,
// zevodu-at-login answers yes exactly when the viewer shows its box ticked or greyed.
class AtLoginTest : public ::testing::Test {
protected:
    // Gives each test its own program folder holding a tip file and a private, owner-executable
    // copy of zevodu-at-login. The tool then finds zevodu.ini beside itself.
    void SetUp() override
    {
        // viewerBox expects Form_Load to succeed, so the folder needs a tip file holding one tip.
        m_folder.write("zevodu.dat", "\"porada\"\r\n");
        m_question = m_folder.filePath("zevodu-at-login");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEVODU_AT_LOGIN), m_question));
        ASSERT_TRUE(QFile::setPermissions(m_question, QFile::ReadOwner | QFile::ExeOwner));
    }

    // Started from another folder: the answer comes from the program's own folder.
    bool atLoginSaysYes()
    {
        // Runs the copied tool from an unrelated working directory, waiting up to ten seconds.
        // Exit code 0 means yes and 1 means no; any other code, a crash or a timeout fails the
        // test.
        QProcess process;
        process.setWorkingDirectory(m_elsewhere.path());
        process.start(m_question, {});
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        const int status = process.exitCode();
        EXPECT_TRUE(status == 0 || status == 1) << status;
        return status == 0;
    }

    Qt::CheckState viewerBox()
    {
        // A new window on each call, so it reads the zevodu.ini written just before. The clock
        // always returns 0.0.
        frmTip window(
            m_folder.path(), nullptr, [] { return 0.0; }, std::make_unique<SilentWarnings>());
        EXPECT_TRUE(window.Form_Load());
        // The checkbox is found by its object name.
        return window.findChild<QCheckBox*>(QStringLiteral("Check1"))->checkState();
    }

    ProgramFolderFixture m_folder;
    QTemporaryDir m_elsewhere;
    QString m_question;
};

TEST_F(AtLoginTest, AnswersYesExactlyWhenTheViewerShowsItsBoxTickedOrGreyed)
{
    struct Case {
        QByteArray settings;
        bool shown;
    };
    // A UTF-8 byte order mark; the row using it still expects yes.
    const QByteArray bom = "\xef\xbb\xbf";
    // Each row is the file's bytes and the expected answer. Rows pin down several rules: only the
    // first line and first comma field count ("1,0" yes, "0,1" no), quoted values count, "0002"
    // counts as 2, and decimals count only when whole ("1.0" yes, "1.5" no). The row with 70
    // leading spaces expects no.
    const Case cases[] = {
        {"0\r\n", false},
        {"1\r\n", true},
        {"2\r\n", true},
        {"1", true},
        {" 1 \r\n", true},
        {"\t1\r\n", true},
        {QByteArray(70, ' ') + "1\r\n", false},
        {bom + "1\r\n", true},
        {"\"1\"\r\n", true},
        {"\"0\"\r\n", false},
        {"00\r\n", false},
        {"-0\r\n", false},
        {"-1\r\n", false},
        {"3\r\n", false},
        {"\"3\"\r\n", false},
        {"0002\r\n", true},
        {"70000\r\n", false},
        {"65537\r\n", false},
        {"1,0\r\n", true},
        {"0,1\r\n", false},
        {"1\r\n0\r\n", true},
        {"1.0\r\n", true},
        {"\"2.00\"\r\n", true},
        {"0.0\r\n", false},
        {"1.5\r\n", false},
        {"1.\r\n", false},
        {"x\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        m_folder.write("zevodu.ini", c.settings);
        const bool yes = atLoginSaysYes();
        const Qt::CheckState box = viewerBox();
        // The tool must agree with the viewer, where greyed counts as yes. Both must also match
        // the table, so they cannot agree by both being wrong.
        EXPECT_EQ(yes, box != Qt::Unchecked) << c.settings.toStdString();
        EXPECT_EQ(yes, c.shown) << c.settings.toStdString();
    }
}

// Covers a missing file first, then a directory named zevodu.ini; both must read as no.
TEST_F(AtLoginTest, AnswersNoWithoutARegularSettingFile)
{
    EXPECT_FALSE(atLoginSaysYes());
    EXPECT_EQ(viewerBox(), Qt::Unchecked);

    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("zevodu.ini")));
    EXPECT_FALSE(atLoginSaysYes());
    EXPECT_EQ(viewerBox(), Qt::Unchecked);
}

} // namespace
