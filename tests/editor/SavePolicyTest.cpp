// SPDX-License-Identifier: MIT
#include "SavePolicy.h"
#include "SaveMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(SavePolicyTest, ReplacesAKnownOrMissingFileAndOtherwiseAsksOrKeepsBoth)
{
    using Road = SavePolicy::Road;
    using Now = SavePolicy::FileNow;
    using Answer = SavePolicy::Answer;
    using Reason = SavePolicy::Reason;
    struct Case {
        Road road;
        Now file;
        bool readWhole;
        Answer answer;
        Reason reason;
    };
    const Case cases[] = {
        {Road::Attended, Now::AsKnown, true, Answer::Replace, Reason::None},
        {Road::Unattended, Now::AsKnown, true, Answer::Replace, Reason::None},
        {Road::Attended, Now::Changed, true, Answer::Ask, Reason::ChangedSince},
        {Road::Unattended, Now::Changed, true, Answer::KeepBoth, Reason::ChangedSince},
        {Road::Attended, Now::AsKnown, false, Answer::Ask, Reason::NotReadWhole},
        {Road::Unattended, Now::AsKnown, false, Answer::KeepBoth, Reason::NotReadWhole},
        {Road::Attended, Now::Changed, false, Answer::Ask, Reason::NotReadWhole},
        {Road::Unattended, Now::Changed, false, Answer::KeepBoth, Reason::NotReadWhole},
        // Nothing left to replace: the list is all there is.
        {Road::Attended, Now::Missing, true, Answer::Replace, Reason::None},
        {Road::Unattended, Now::Missing, true, Answer::Replace, Reason::None},
        {Road::Attended, Now::Missing, false, Answer::Replace, Reason::None},
        {Road::Unattended, Now::Missing, false, Answer::Replace, Reason::None},
    };
    for (const Case& c : cases) {
        const SavePolicy::Verdict verdict = SavePolicy::decide(c.road, c.file, c.readWhole);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(verdict.answer, c.answer) << "row " << row;
        EXPECT_EQ(verdict.reason, c.reason) << "row " << row;
    }
}

// The user's protection and another user's link are asked about on every road a
// change would be, and named before the other reasons; a link leading nowhere too,
// since the list would make the file where it leads. Characters read from the file that
// the list would write as "?" are a reason too, named after the others (which say more)
// and none where the file is gone (nothing is left to lose).
TEST(SavePolicyTest, GuardsAndLostCharactersAskOrKeepBothAndAreNamedInTheirOrder)
{
    using Road = SavePolicy::Road;
    using Now = SavePolicy::FileNow;
    using Answer = SavePolicy::Answer;
    using Reason = SavePolicy::Reason;
    using Guard = SavePolicy::Guard;
    struct Case {
        Road road;
        Now file;
        bool readWhole;
        Guard guard;
        Answer answer;
        Reason reason;
        bool losesCharacters = false;
    };
    const Case cases[] = {
        {Road::Attended, Now::AsKnown, true, Guard::Protected, Answer::Ask, Reason::WriteProtected},
        {Road::Unattended, Now::AsKnown, true, Guard::Protected, Answer::KeepBoth,
         Reason::WriteProtected},
        {Road::Attended, Now::Changed, false, Guard::Protected, Answer::Ask,
         Reason::WriteProtected},
        {Road::Attended, Now::AsKnown, true, Guard::ForeignLink, Answer::Ask, Reason::ForeignLink},
        {Road::Unattended, Now::Changed, false, Guard::ForeignLink, Answer::KeepBoth,
         Reason::ForeignLink},
        {Road::Attended, Now::Missing, true, Guard::ForeignLink, Answer::Ask, Reason::ForeignLink},
        {Road::Unattended, Now::Missing, true, Guard::ForeignLink, Answer::KeepBoth,
         Reason::ForeignLink},
        {Road::Attended, Now::AsKnown, true, Guard::None, Answer::Ask, Reason::LosesCharacters,
         true},
        {Road::Unattended, Now::AsKnown, true, Guard::None, Answer::KeepBoth,
         Reason::LosesCharacters, true},
        {Road::Attended, Now::Changed, true, Guard::None, Answer::Ask, Reason::ChangedSince, true},
        {Road::Attended, Now::AsKnown, false, Guard::None, Answer::Ask, Reason::NotReadWhole, true},
        {Road::Unattended, Now::AsKnown, true, Guard::Protected, Answer::KeepBoth,
         Reason::WriteProtected, true},
        {Road::Unattended, Now::Missing, true, Guard::None, Answer::Replace, Reason::None, true},
    };
    for (const Case& c : cases) {
        const SavePolicy::Verdict verdict =
            SavePolicy::decide(c.road, c.file, c.readWhole, c.guard, c.losesCharacters);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(verdict.answer, c.answer) << "row " << row;
        EXPECT_EQ(verdict.reason, c.reason) << "row " << row;
    }
}

// The characters that would become "?" are named in the question, also where another
// reason comes first, and in the line where nobody could be asked.
TEST(SavePolicyTest, TheLostCharactersAreNamed)
{
    using Reason = SavePolicy::Reason;
    for (const Reason reason : {Reason::LosesCharacters, Reason::ChangedSince, Reason::NotReadWhole,
                                Reason::WriteProtected}) {
        const QString question =
            SaveMessages::replaceQuestion(reason, QStringLiteral("Wiersz 3."), false, "→✓");
        EXPECT_TRUE(question.contains("Windows-1250, ")) << question.toStdString();
        EXPECT_TRUE(question.contains(":\n→✓")) << question.toStdString();
        EXPECT_TRUE(question.contains("„?”")) << question.toStdString();
    }
    EXPECT_FALSE(
        SaveMessages::replaceQuestion(Reason::ChangedSince, std::nullopt).contains("Windows-1250"));
    EXPECT_EQ(SaveMessages::cause(Reason::LosesCharacters),
              "plik „zevodu.dat” ma znaki, których nie da się zapisać w kodowaniu Windows-1250");
}

// The question before replacing names why; a guard against writing is named first, and
// what the start could not read is still told beside it.
TEST(SavePolicyTest, TheQuestionNamesItsReasonAndWhatWasNotRead)
{
    using Reason = SavePolicy::Reason;
    const QString notRead = QStringLiteral("Wiersz 3 ma tekst po cudzysłowie.");
    struct Case {
        Reason reason;
        const char* named;
    };
    const Case cases[] = {
        {Reason::WriteProtected, "jest chroniony przed zapisem"},
        {Reason::ForeignLink, "dowiązaniem symbolicznym, które utworzył inny użytkownik"},
        {Reason::NotReadWhole, "nie został wczytany w całości"},
    };
    for (const Case& c : cases) {
        const QString question = SaveMessages::replaceQuestion(c.reason, notRead);
        EXPECT_TRUE(question.contains(c.named)) << question.toStdString();
        EXPECT_TRUE(question.contains(notRead)) << question.toStdString();
        EXPECT_TRUE(question.contains("„zevodu.dat”")) << question.toStdString();
    }
    EXPECT_FALSE(SaveMessages::replaceQuestion(Reason::WriteProtected, std::nullopt)
                     .contains("wczytany w całości"));
    // A file that is protected, or was not read whole, and has also changed since: the
    // change is named too, or a "yes" to the first reason would lose it unasked.
    for (const Reason first : {Reason::WriteProtected, Reason::NotReadWhole}) {
        const SavePolicy::Verdict verdict = SavePolicy::decide(
            SavePolicy::Road::Attended, SavePolicy::FileNow::Changed, first != Reason::NotReadWhole,
            first == Reason::WriteProtected ? SavePolicy::Guard::Protected
                                            : SavePolicy::Guard::None);
        EXPECT_EQ(verdict.reason, first);
        const QString question =
            SaveMessages::replaceQuestion(verdict.reason, notRead, verdict.changedSince);
        EXPECT_TRUE(question.contains("zmienił się od chwili")) << question.toStdString();
    }
    EXPECT_FALSE(SaveMessages::replaceQuestion(Reason::WriteProtected, std::nullopt, false)
                     .contains("zmienił się"));
}

} // namespace
