// SPDX-License-Identifier: MIT
#include "TipEdits.h"
#include "TipList.h"
#include "TipText.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TipEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tips.start({"a", "b", "c", "d"});
        m_tips.select(1);
    }
    QStringList texts() const { return m_tips.texts(); }

    TipList m_tips;
    TipEdits m_edits{m_tips};
};

TEST_F(TipEditsTest, EveryChangeIsUndoneToTheExactTextsAndRedoneAgain)
{
    const QStringList before = {"a", "b", "c", "d"};
    struct Case {
        const char* name;
        std::function<void(TipEdits&)> change;
        QStringList after;
    };
    const Case cases[] = {
        {"add", [](TipEdits& e) { e.add("nowa \"x\""); }, {"a", "b", "c", "d", "nowa „x”"}},
        // Tips brought in keep their line breaks: they are the tips' own.
        {"import",
         [](TipEdits& e) {
             e.insertStored(2, TipEdits::stored({"x\r\ny", "z\t\"q\""}));
         },
         {"a", "b", "x\r\ny", "z „q”", "c", "d"}},
        {"delete", [](TipEdits& e) { e.removeSelected(); }, {"a", "c", "d"}},
        {"clear", [](TipEdits& e) { e.clear(); }, {}},
        {"correct", [](TipEdits& e) { e.correct(2, "C"); }, {"a", "b", "C", "d"}},
        {"move down", [](TipEdits& e) { e.moveSelectedTo(2); }, {"a", "c", "b", "d"}},
        {"move up", [](TipEdits& e) { e.moveSelectedTo(0); }, {"b", "a", "c", "d"}},
        {"drag to the end", [](TipEdits& e) { e.move(0, 3); }, {"b", "c", "d", "a"}},
        {"drag to the start", [](TipEdits& e) { e.move(3, 0); }, {"d", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        m_tips.start(before);
        m_tips.select(1);
        m_edits.stack().clear();
        c.change(m_edits);
        EXPECT_EQ(texts(), c.after) << c.name;
        m_edits.stack().undo();
        EXPECT_EQ(texts(), before) << c.name;
        m_edits.stack().redo();
        EXPECT_EQ(texts(), c.after) << c.name;
    }
}

TEST_F(TipEditsTest, SeveralChangesUndoneInTurnBringBackTheList)
{
    m_edits.removeSelected();
    m_edits.move(0, 2);
    m_edits.clear();
    m_edits.add("e");
    EXPECT_EQ(texts(), QStringList{"e"});
    for (int i = 0; i < 4; ++i)
        m_edits.stack().undo();
    EXPECT_EQ(texts(), QStringList({"a", "b", "c", "d"}));
}

TEST_F(TipEditsTest, MovingKeepsTheMovedTipSelectedAndDeleteLeavesNone)
{
    m_edits.moveSelectedTo(2);
    EXPECT_EQ(m_tips.selected(), 2);
    m_edits.stack().undo();
    EXPECT_EQ(m_tips.selected(), 1);
    m_edits.removeSelected();
    EXPECT_EQ(m_tips.selected(), -1);
    const int steps = m_edits.stack().count();
    m_edits.removeSelected(); // nothing selected: nothing to undo either
    EXPECT_EQ(m_edits.stack().count(), steps);
}

// However many tips come or go, the list and what it shows change in one step: a step a
// tip made a large import, its undo and redo, or a clear, take minutes.
TEST_F(TipEditsTest, ManyTipsComeAndGoInOneStepOfTheModel)
{
    QStringList many;
    for (int i = 0; i < 1000; ++i)
        many << QString::number(i);
    struct Case {
        const char* name;
        std::function<void()> change;
        int inserted;
        int removed;
    };
    const Case cases[] = {
        {"import", [&] { m_edits.insertStored(2, many); }, 1, 0},
        {"its undo", [&] { m_edits.stack().undo(); }, 0, 1},
        {"its redo", [&] { m_edits.stack().redo(); }, 1, 0},
        {"clear", [&] { m_edits.clear(); }, 0, 1},
        {"its undo", [&] { m_edits.stack().undo(); }, 1, 0},
    };
    // Watched from the list and from what the list box shows of it.
    QAbstractItemModel* const models[] = {&m_tips.model(), &m_tips.shown()};
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAbstractItemModel* model : models) {
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::rowsInserted));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::rowsRemoved));
            // Nothing else is told: not a tip's text, nor every row anew.
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
            spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
            spies.push_back(
                std::make_unique<QSignalSpy>(model, &QAbstractItemModel::layoutChanged));
        }
        c.change();
        for (int model = 0; model < 2; ++model) {
            const auto counts = [&](int signal) { return spies.at(model * 5 + signal)->count(); };
            const std::string name = std::string(c.name) + (model ? ", shown" : "");
            EXPECT_EQ(counts(0), c.inserted) << name;
            EXPECT_EQ(counts(1), c.removed) << name;
            EXPECT_EQ(counts(2) + counts(3) + counts(4), 0) << name;
        }
    }
    EXPECT_EQ(texts(), QStringList({"a", "b"}) + many + QStringList({"c", "d"}));
}

// After an undo or a redo the tip the change concerns is the one selected, wherever the
// selection was before it: the user sees what came back or went again.
TEST_F(TipEditsTest, AnUndoOrARedoSelectsTheTipItConcerns)
{
    struct Case {
        const char* name;
        std::function<void(TipEdits&)> change;
        // The row selected after the undo and after the redo; -1 for none.
        int undone;
        int redone;
    };
    const Case cases[] = {
        {"add", [](TipEdits& e) { e.add("e"); }, 3, 4},
        {"import",
         [](TipEdits& e) {
             e.insertStored(2, {"x", "y"});
         },
         1, 3},
        {"import at the top", [](TipEdits& e) { e.insertStored(0, {"x"}); }, 0, 0},
        {"delete", [](TipEdits& e) { e.removeSelected(); }, 1, -1},
        {"clear", [](TipEdits& e) { e.clear(); }, 0, -1},
        {"correct", [](TipEdits& e) { e.correct(2, "C"); }, 2, 2},
        {"move", [](TipEdits& e) { e.moveSelectedTo(3); }, 1, 3},
        {"drag", [](TipEdits& e) { e.move(0, 2); }, 0, 2},
    };
    for (const Case& c : cases) {
        m_tips.start({"a", "b", "c", "d"});
        m_tips.select(1);
        m_edits.stack().clear();
        c.change(m_edits);
        const QStringList after = texts();
        // Elsewhere in the list, or nowhere: the undo must find the tip itself.
        for (const int elsewhere : {3, -1}) {
            m_tips.select(elsewhere);
            EXPECT_EQ(m_edits.undo(), c.undone) << c.name;
            EXPECT_EQ(texts(), QStringList({"a", "b", "c", "d"})) << c.name;
            EXPECT_EQ(m_tips.selected(), c.undone) << c.name << " undone, from " << elsewhere;
            m_tips.select(elsewhere == 3 ? 0 : -1);
            EXPECT_EQ(m_edits.redo(), c.redone) << c.name;
            EXPECT_EQ(texts(), after) << c.name;
            if (c.redone >= 0) {
                EXPECT_EQ(m_tips.selected(), c.redone) << c.name << " redone, from " << elsewhere;
            }
        }
    }
    EXPECT_EQ(m_edits.redo(), -1); // nothing left to redo
}

// The tips the viewer shows go to the end in one step of the list, however long, so
// that the viewer shows the next ones; the step comes back whole.
TEST_F(TipEditsTest, TheViewersTipsGoToTheEndInOneStepAndComeBack)
{
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QString::number(i);
    m_tips.start(many);
    m_tips.select(5);
    QSignalSpy moved(&m_tips.model(), &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&m_tips.model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(&m_tips.model(), &QAbstractItemModel::rowsRemoved);
    m_edits.moveViewersTipsToEnd();
    EXPECT_EQ(texts(), many.mid(100) + many.mid(0, 100));
    EXPECT_EQ(m_tips.selected(), 0);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(reset.count() + removed.count(), 0);
    m_tips.select(200);
    EXPECT_EQ(m_edits.undo(), 0);
    EXPECT_EQ(texts(), many);
    EXPECT_EQ(m_tips.selected(), 0);
    EXPECT_EQ(m_edits.redo(), 0);
    EXPECT_EQ(texts(), many.mid(100) + many.mid(0, 100));
    EXPECT_EQ(moved.count(), 3);

    // Where the viewer shows every tip, there is nothing to take round.
    m_tips.start(many.mid(0, 100));
    const int steps = m_edits.stack().count();
    m_edits.moveViewersTipsToEnd();
    EXPECT_EQ(texts(), many.mid(0, 100));
    EXPECT_EQ(m_edits.stack().count(), steps);
}

TEST_F(TipEditsTest, ACorrectionChangesOnlyWhatTheUserChanged)
{
    const QString longTip = QString("linia\r\ndruga\tlinia ").repeated(3000);
    m_tips.start({longTip});
    m_edits.correct(0, longTip);
    EXPECT_EQ(m_edits.stack().count(), 0);
    EXPECT_EQ(texts(), QStringList{longTip});

    struct Case {
        QString old;
        QString corrected;
        QString stored;
    };
    const Case cases[] = {
        {"a\r\nb", "a\r\nb, \"c\"", "a\r\nb, „c”"},
        {"x\ny", "nowe x\ny", "nowe x\ny"},
        {"bez zmian", "bez\r\nzmian", "bez\r\nzmian"},
        {"bez zmian", "bez\tzmian", "bez zmian"},
        {"a😀b", "a😁b", "a?b"},
        // The same second half of a pair, another first: the pair changes whole.
        {QString::fromUcs4(U"a\U0001F200b"), QString::fromUcs4(U"a\U0001F600b"), "a?b"},
        {"", "語", "?"},
        // A letter pasted as its base letter and a combining mark is the one letter.
        {"Zaba", QString::fromUtf16(u"Z\u0307aba"), "Żaba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipText::corrected(c.old, c.corrected), c.stored) << c.corrected.toStdString();
}

} // namespace
