// SPDX-License-Identifier: MIT
#include "EditorDialogs.h"
#include "EditorSession.h"
#include "FileSizeLimit.h"
#include "ProgramFolderFixture.h"
#include "Tomvir.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers the tip question with a fixed tip and records each failed-save message. It always
// chooses Stay, so the window stays open.
class StayingDialogs : public EditorDialogs {
public:
    explicit StayingDialogs(QStringList& failures)
        : m_failures(failures)
    {}
    std::optional<QString> askTip(QWidget*, const QString&) override
    {
        return QStringLiteral("Nowa porada: żółw");
    }
    QuitChoice askAfterFailedSave(QWidget*, const QString& text) override
    {
        m_failures << text;
        return QuitChoice::Stay;
    }

private:
    QStringList& m_failures;
};

// Sixteen quoted tips, each with non-ASCII bytes and ended by CRLF.
QByteArray sampleTips()
{
    QByteArray bytes;
    for (int i = 1; i <= 16; ++i)
        bytes +=
            "\"Porada numer " + QByteArray::number(i) + ", z polskimi literami: \xb9\xe6\xea\"\r\n";
    return bytes;
}

TEST(SaveFaultTest, AFailureAtAnyByteLeavesTheOldFileAndTheList)
{
    ProgramFolderFixture folder;
    const QByteArray old = sampleTips();
    folder.write("zevodu.dat", old);
    const QByteArray added = "\"Nowa porada: \xbf\xf3\xb3w\"\r\n";
    // The size of the file once the added tip is written. Limits from 0 to newSize - 1 each cut
    // the write short; for example, limit 0 refuses the first byte.
    const qsizetype newSize = old.size() + added.size();

    int failuresSeen = 0;
    for (qsizetype limit = 0; limit <= newSize; ++limit) {
        QStringList failures;
        EditorSession session(folder.path());
        Tomvir window(session, std::make_unique<StayingDialogs>(failures));
        window.Form_Load();
        window.show();
        // Clicking Command1 takes the tip from askTip and adds it to the list.
        QTest::mouseClick(window.findChild<QWidget*>("Command1"), Qt::LeftButton);
        // Read before closing, so a failed save is shown not to have touched the list.
        const QStringList expectedTips = session.tips().model().stringList();

        bool closed = false;
        {
            FileSizeLimit full(static_cast<rlim_t>(limit));
            closed = window.close();
        }
        // Below full size, the window stays open, the old file and the list are intact, and
        // exactly one message names the file.
        if (limit < newSize) {
            ASSERT_FALSE(closed) << "limit " << limit;
            ASSERT_EQ(folder.read("zevodu.dat"), old) << "limit " << limit;
            ASSERT_EQ(failures.size(), 1) << "limit " << limit;
            ASSERT_TRUE(failures.first().contains("„zevodu.dat”"))
                << failures.first().toStdString();
            ASSERT_EQ(session.tips().model().stringList(), expectedTips);
            ASSERT_EQ(folder.fileNames(), QStringList{"zevodu.dat"}) << "limit " << limit;
            ++failuresSeen;
        } else {
            EXPECT_TRUE(closed);
            EXPECT_EQ(folder.read("zevodu.dat"), old + added);
        }
    }
    // Each of the newSize limits below full size failed, so none of them let the save through.
    EXPECT_EQ(failuresSeen, newSize);
}

} // namespace
