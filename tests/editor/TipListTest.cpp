// SPDX-License-Identifier: MIT
#include "TipList.h"
#include "RepeatedTips.h"
#include "TipEdits.h"
#include "TipText.h"

#include <gtest/gtest.h>

namespace {

class TipListTest : public ::testing::Test {
protected:
    QStringList tips() const { return m_list.texts(); }
    // Adds a tip as the user's change does.
    void add(const QString& typed) { TipEdits(m_list).add(typed); }

    TipList m_list;
};

TEST_F(TipListTest, AnEmptyStartHasTheDefaultTipAndTheFirstTipIsSelected)
{
    m_list.start({});
    EXPECT_EQ(tips(), QStringList{"Oto pierwsza zevodu"});
    EXPECT_EQ(m_list.selected(), 0);
    m_list.start({"jeden", "dwa"});
    EXPECT_EQ(tips(), QStringList({"jeden", "dwa"}));
    EXPECT_EQ(m_list.selected(), 0);
}

TEST_F(TipListTest, TypedTipsAreStoredAsTheyWillReadBack)
{
    const std::pair<QString, QString> cases[] = {
        {"say \"hi\" and \"bye\"", "say „hi” and „bye”"},
        {"a\r\nb\tc\nd\re", "a b c d e"},
        {"Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
        {"語 😀", "? ?"},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(TipText::storedForm(typed), stored) << typed.toStdString();
}

TEST_F(TipListTest, AddAppendsWithoutMovingTheSelection)
{
    m_list.start({});
    add("druga, z przecinkiem");
    add("");
    EXPECT_EQ(tips(), QStringList({"Oto pierwsza zevodu", "druga, z przecinkiem", ""}));
    EXPECT_EQ(m_list.selected(), 0);
}

TEST_F(TipListTest, DeleteRemovesTheSelectedTipAndLeavesNoneSelected)
{
    m_list.start({"a", "b", "c"});
    TipEdits edits(m_list);
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b", "c"}));
    EXPECT_EQ(m_list.selected(), -1);
    EXPECT_FALSE(m_list.selectionModel().currentIndex().isValid());
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b", "c"}));
    m_list.select(1);
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b"}));
    EXPECT_EQ(m_list.selected(), -1);
}

// Tips brought in keep their lines; what the file cannot hold as it stands is stored as
// it will read back, and named before, for the whole of them at once.
TEST(TipTextTest, TipsBroughtInAreStoredAsTheyWillReadBack)
{
    const std::pair<QString, QString> cases[] = {
        {"Zażółć gęślą jaźń – „cytat” € ™", "Zażółć gęślą jaźń – „cytat” € ™"},
        {"wiersz\r\ndrugi\ntrzeci", "wiersz\r\ndrugi\ntrzeci"},
        {"a\tb \"c\"", "a b „c”"},
        {QString::fromUtf16(u"Z\u0307aba"), "Żaba"},
        {"語 😀 Ω", "? ? ?"},
    };
    QStringList brought;
    for (const auto& [text, stored] : cases) {
        EXPECT_EQ(TipText::storedKeepingLines(text), stored) << text.toStdString();
        brought << text;
    }
    EXPECT_EQ(TipText::unstorable(brought.mid(0, 4)), QString());
    EXPECT_EQ(TipText::unstorable(brought), QString::fromUtf16(u"語😀Ω"));
}

// Tips are looked at sixteen characters at a time: one character of another kind must be
// found wherever it stands among plain and Polish letters, at either end and past the
// sixteenth.
TEST(TipTextTest, OneCharacterOfItsOwnKindIsFoundWhereverItStands)
{
    struct Case {
        char16_t character;
        char16_t stored;
        bool storable;
    };
    const Case cases[] = {
        {u'ż', u'ż', true},       {u'\r', u'\r', true},     {u'\n', u'\n', true},
        {u'"', u'„', true},       {u'\t', u' ', true},      {u'\u0080', u'?', false},
        {u'\u0100', u'?', false}, {u'\u2200', u'?', false}, {u'語', u'?', false},
    };
    const QString plain = QStringLiteral("Żółta porada 12345");
    for (const Case& c : cases) {
        for (qsizetype at = 0; at < plain.size(); ++at) {
            QString text = plain;
            text[at] = c.character;
            QString stored = plain;
            stored[at] = c.stored;
            const QString unstorable = c.storable ? QString() : QString(QChar(c.character));
            EXPECT_EQ(TipText::storedKeepingLines(text), stored) << text.toStdString();
            EXPECT_EQ(TipText::unstorable(text), unstorable) << text.toStdString();
            EXPECT_EQ(TipText::unstorable(QStringList({plain, text})), unstorable)
                << text.toStdString();
        }
    }
}

// A field of several lines shows every break as one; what comes back has the tip's own
// breaks, or the file's CR LF where it had none.
TEST(TipTextTest, ATipsLineBreaksComeBackFromEditingAsTheyWere)
{
    struct Case {
        QString tip;
        QString edited;
        QString back;
    };
    const Case cases[] = {
        {"a\r\nb", "a\nb", "a\r\nb"}, {"a\r\nb\nc", "a\nb\nc", "a\r\nb\nc"},
        {"a\rb", "a\nb x", "a\rb x"}, {"a\nb", "a\nb\nc", "a\nb\nc"},
        {"ab", "a\nb", "a\r\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TipText::fromEditing(c.edited, c.tip), c.back) << c.tip.toStdString();
    }
}

// Tips brought in that the list holds already are found text for text, whichever side
// is the longer (the smaller one is the one kept in a table).
TEST(RepeatedTipsTest, FindsTheTipsTheListHoldsAlreadyWhicheverSideIsLonger)
{
    struct Case {
        const char* name;
        QStringList list;
        QStringList incoming;
        qsizetype count;
        QStringList others;
    };
    const QStringList longList = {"a", "b", "c", "d", "e", "f"};
    const Case cases[] = {
        {"none", {"a", "b"}, {"c", "d"}, 0, {"c", "d"}},
        {"a few into a long list", longList, {"x", "c", "y", "f"}, 2, {"x", "y"}},
        {"many into a short list",
         {"c", "z"},
         longList + QStringList{"c"},
         2,
         {"a", "b", "d", "e", "f"}},
        // The look through the long list stops once every tip brought in is found, and
        // not before: a tip the list holds twice is found once.
        {"the list holds one twice", {"a", "a", "b", "q", "r"}, {"a", "r"}, 2, {}},
        {"the last found at the list's end", {"a", "b", "c", "d", "e"}, {"e", "a"}, 2, {}},
        {"all of them", {"a", "b"}, {"b", "a"}, 2, {}},
        {"case and spaces count", {"Żółw", "kot"}, {"żółw", "kot ", "Żółw"}, 1, {"żółw", "kot "}},
        {"into an empty list", {}, {"a"}, 0, {"a"}},
    };
    for (const Case& c : cases) {
        const RepeatedTips repeated(c.list, c.incoming);
        EXPECT_EQ(repeated.count(), c.count) << c.name;
        EXPECT_EQ(repeated.others(), c.others) << c.name;
    }
}

} // namespace
