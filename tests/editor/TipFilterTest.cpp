// SPDX-License-Identifier: MIT
#include "TipFilter.h"
#include "TipModel.h"
#include "TipText.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the model tester finds wrong, for the test that ran it to report.
QStringList modelFaults;
QtMessageHandler previousHandler = nullptr;

void recordModelFault(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "qt.modeltest")
        modelFaults << message;
    else
        previousHandler(type, context, message);
}

const QStringList startTips = {"ab1", "x2", "AB3", "y4", "ąb5"};

class TipFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modelFaults.clear();
        previousHandler = qInstallMessageHandler(recordModelFault);
        m_filter.setSourceModel(&m_tips);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_filter, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    void TearDown() override
    {
        m_tester.reset();
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(modelFaults.isEmpty()) << modelFaults.join(u'\n').toStdString();
    }
    void startWith(const QStringList& tips, const QString& text)
    {
        m_filter.showAll();
        m_tips.setStringList(tips);
        m_filter.setText(text);
    }
    // The tips shown, each read through its row of the whole list.
    QStringList shown() const
    {
        QStringList tips;
        for (int row = 0; row < m_filter.rowCount(); ++row)
            tips << m_filter.mapToSource(m_filter.index(row, 0)).data().toString();
        return tips;
    }

    TipModel m_tips;
    TipFilter m_filter;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(TipFilterTest, EveryChangeToTheListShowsTheFoundTipsInTheirRows)
{
    struct Case {
        const char* name;
        std::function<void(TipModel&)> change;
        // What "ab" shows afterwards; an empty find shows the whole list.
        QStringList found;
    };
    const auto move = [](int from, int before) {
        return [=](TipModel& m) { m.moveRows(QModelIndex(), from, 1, QModelIndex(), before); };
    };
    const auto set = [](int row, const char* text) {
        return [=](TipModel& m) { m.setData(m.index(row), QString(text)); };
    };
    const Case cases[] = {
        {"insert amid",
         [](TipModel& m) {
             m.insertTexts(1, {"ab-n", "z"});
         },
         {"ab1", "ab-n", "AB3", "ąb5"}},
        {"append",
         [](TipModel& m) {
             m.insertTexts(5, {"zz", "ab-end"});
         },
         {"ab1", "AB3", "ąb5", "ab-end"}},
        {"insert unfound first",
         [](TipModel& m) { m.insertTexts(0, {"q"}); },
         {"ab1", "AB3", "ąb5"}},
        {"empty rows", [](TipModel& m) { m.insertRows(2, 2); }, {"ab1", "AB3", "ąb5"}},
        {"remove found", [](TipModel& m) { m.removeRows(0, 1); }, {"AB3", "ąb5"}},
        {"remove a stretch", [](TipModel& m) { m.removeRows(1, 2); }, {"ab1", "ąb5"}},
        {"remove unfound", [](TipModel& m) { m.removeRows(3, 1); }, {"ab1", "AB3", "ąb5"}},
        {"remove all", [](TipModel& m) { m.removeRows(0, 5); }, {}},
        {"found to the top", move(4, 0), {"ąb5", "ab1", "AB3"}},
        {"found to the end", move(0, 5), {"AB3", "ąb5", "ab1"}},
        {"found past unfound", move(2, 4), {"ab1", "AB3", "ąb5"}},
        {"found up past found", move(2, 0), {"AB3", "ab1", "ąb5"}},
        {"unfound down past found", move(1, 4), {"ab1", "AB3", "ąb5"}},
        {"unfound to the top", move(3, 0), {"ab1", "AB3", "ąb5"}},
        {"two rows down",
         [](TipModel& m) { m.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4); },
         {"AB3", "ab1", "ąb5"}},
        // A corrected tip stays until the text changes; one that now holds it comes in.
        {"correct unfound to found", set(1, "xab"), {"ab1", "xab", "AB3", "ąb5"}},
        {"correct found away", set(0, "zz"), {"zz", "AB3", "ąb5"}},
        {"start anew",
         [](TipModel& m) {
             m.setStringList({"b", "Ab", "c"});
         },
         {"Ab"}},
    };
    for (const QString& text : {QStringLiteral("ab"), QString()}) {
        for (const Case& c : cases) {
            startWith(startTips, text);
            c.change(m_tips);
            const QStringList expected = text.isEmpty() ? m_tips.stringList() : c.found;
            EXPECT_EQ(shown(), expected) << c.name << " / \"" << text.toStdString() << '"';
            EXPECT_EQ(m_filter.total(), m_tips.rowCount()) << c.name;
            // Afterwards the filter finds the same in the changed list as anew.
            m_filter.setText("b");
            m_filter.setText(text);
            QStringList again;
            for (const QString& tip : m_tips.stringList())
                if (text.isEmpty() || TipText::folded(tip).contains(text))
                    again << tip;
            EXPECT_EQ(shown(), again) << c.name << " / \"" << text.toStdString() << '"';
        }
    }
}

// Rows go as rows: a view keeps its place and selection, and only found tips are told.
TEST_F(TipFilterTest, ARemovalTellsTheViewsOfTheFoundRowsItTakes)
{
    struct Case {
        QString text;
        int row;
        int count;
        // The rows of what is shown that go; none when first is -1.
        int first;
        int last;
    };
    const Case cases[] = {
        {"ab", 0, 1, 0, 0}, {"ab", 1, 2, 1, 1}, {"ab", 3, 1, -1, -1},
        {"ab", 0, 5, 0, 2}, {"", 1, 2, 1, 2},
    };
    for (const Case& c : cases) {
        startWith(startTips, c.text);
        QSignalSpy removed(&m_filter, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&m_filter, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&m_filter, &QAbstractItemModel::layoutChanged);
        m_tips.removeRows(c.row, c.count);
        const std::string name = c.text.toStdString() + " " + std::to_string(c.row);
        EXPECT_EQ(reset.count() + layout.count(), 0) << name;
        if (c.first < 0) {
            EXPECT_EQ(removed.count(), 0) << name;
            continue;
        }
        ASSERT_EQ(removed.count(), 1) << name;
        EXPECT_EQ(removed.at(0).at(1).toInt(), c.first) << name;
        EXPECT_EQ(removed.at(0).at(2).toInt(), c.last) << name;
    }
}

TEST_F(TipFilterTest, ATipIsListedOnceHoweverOftenItHoldsTheText)
{
    struct Case {
        QString text;
        QStringList found;
    };
    const QStringList tips = {"abab", "ab ab", "Ąb, ab i AB", "xa", "b", "aaa"};
    const Case cases[] = {
        {"ab", {"abab", "ab ab", "Ąb, ab i AB"}},
        {"aba", {"abab"}},
        {"a", {"abab", "ab ab", "Ąb, ab i AB", "xa", "aaa"}},
        {"aa", {"aaa"}},
    };
    for (const Case& c : cases) {
        startWith(tips, c.text);
        EXPECT_EQ(shown(), c.found) << c.text.toStdString();
    }
}

// A key finds anew without starting the views over: a row they hold on to (the current
// one, the selected one) follows its tip to where it is shown, or is gone while the tip
// is not found.
TEST_F(TipFilterTest, AKeyKeepsTheRowsAViewHoldsOnItsTip)
{
    struct Step {
        QString text;
        // Where "AB3", the third tip, is shown; -1 for nowhere.
        int shownRow;
    };
    const Step steps[] = {{"b", 1}, {"ab", 1}, {"ab3", 0}, {"", 2}, {"x", -1}};
    startWith(startTips, "");
    m_filter.prepare();
    QSignalSpy reset(&m_filter, &QAbstractItemModel::modelReset);
    for (const Step& step : steps) {
        // Held anew before each key, where the tip is shown.
        const QPersistentModelIndex held = m_filter.mapFromSource(m_tips.index(2));
        const QPersistentModelIndex first = m_filter.index(0, 0);
        const QString firstTip = first.data().toString();
        m_filter.setText(step.text);
        const std::string name = step.text.toStdString();
        EXPECT_EQ(held.row(), step.shownRow) << name;
        EXPECT_EQ(held.isValid(), step.shownRow >= 0) << name;
        if (held.isValid()) {
            EXPECT_EQ(held.data().toString(), "AB3") << name;
        }
        if (first.isValid()) {
            EXPECT_EQ(first.data().toString(), firstTip) << name;
        }
    }
    EXPECT_EQ(reset.count(), 0);
}

// A text whose first letter comes again before it starts: the search goes on from the
// next place of that letter, not from past the whole text. Both ways of finding: anew
// in every tip, and among the tips a shorter text found.
TEST_F(TipFilterTest, ATextIsFoundWhereItsFirstLetterStandsTwice)
{
    struct Case {
        QString shorter;
        QString text;
        QStringList found;
    };
    const QStringList tips = {"aab", "zza", "xb", "Zzza", "aaab", "ba"};
    const Case cases[] = {
        {"a", "ab", {"aab", "aaab"}},
        {"z", "za", {"zza", "Zzza"}},
        {"a", "aab", {"aab", "aaab"}},
    };
    for (const Case& c : cases) {
        startWith(tips, c.text);
        EXPECT_EQ(shown(), c.found) << "anew: " << c.text.toStdString();
        startWith(tips, c.shorter);
        m_filter.setText(c.text);
        EXPECT_EQ(shown(), c.found) << "narrowed: " << c.text.toStdString();
    }
}

// A corrected tip (or one an undo gives back) is redrawn wherever it is shown: the
// views are told of it through the filter, whether every tip is shown or only the
// found ones.
TEST_F(TipFilterTest, ACorrectedTipIsToldToTheViewsWhereItIsShown)
{
    struct Case {
        const char* name;
        bool finding;
        QString text;
        int row;
        // Where the views are told the tip is; -1 for nowhere.
        int shownRow;
    };
    const Case cases[] = {
        {"every tip, not finding", false, "", 3, 3},
        {"every tip, the find field open", true, "", 3, 3},
        {"found", true, "ab", 2, 1},
        {"not found", true, "ab", 3, -1},
    };
    for (const Case& c : cases) {
        startWith(startTips, c.text);
        if (c.finding)
            m_filter.prepare();
        QSignalSpy changed(&m_filter, &QAbstractItemModel::dataChanged);
        m_tips.setData(m_tips.index(c.row), QString("poprawiona"));
        if (c.shownRow < 0) {
            EXPECT_EQ(changed.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(changed.count(), 1) << c.name;
        const auto first = changed.at(0).at(0).value<QModelIndex>();
        const auto last = changed.at(0).at(1).value<QModelIndex>();
        EXPECT_EQ(first.row(), c.shownRow) << c.name;
        EXPECT_EQ(last.row(), c.shownRow) << c.name;
        EXPECT_EQ(first.model(), &m_filter) << c.name;
        EXPECT_EQ(first.data().toString(), "poprawiona") << c.name;
    }
}

} // namespace

namespace {

// A match is marked where the tip writes it: its own letters, with their marks.
TEST(TipTextFinding, AMatchIsWhereTheTipWritesItsLetters)
{
    struct Case {
        QString text;
        QString found;
        qsizetype start;
        qsizetype length;
    };
    const Case cases[] = {
        {"Żółw idzie", "zolw", 0, 4},
        {"Idzie ŻÓŁW", "zolw", 6, 4},
        {"Zo\u0301łw", "zolw", 0, 5},
        {"Kota\u0301 i pies", "kota", 0, 5},
        {"Ko\u0301t i pies", "ot i", 1, 5},
        {"Kot", "pies", -1, 0},
        {"Kot", "", -1, 0},
    };
    for (const Case& c : cases) {
        const TipText::Span span = TipText::foundIn(c.text, TipText::folded(c.found));
        EXPECT_EQ(span.start, c.start) << c.text.toStdString();
        EXPECT_EQ(span.length, c.length) << c.text.toStdString();
    }
}

} // namespace
