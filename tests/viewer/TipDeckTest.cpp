// SPDX-License-Identifier: MIT
#include "TipDeck.h"
#include "MemoryReader.h"
#include "RuntimeError.h"
#include "ScriptedRandom.h"
#include "SeededRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds count quoted, CRLF-ended records. For example, tipFile(2) gives "\"tip 1\"\r\n\"tip
// 2\"\r\n".
QByteArray tipFile(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "\"tip " + QByteArray::number(i) + "\"\r\n";
    return bytes;
}

// The scripted random source hands out the numbers a test puts in it, in order. The clock is fixed
// at 45296.25.
class TipDeckTest : public ::testing::Test {
protected:
    void load(const QByteArray& bytes)
    {
        // The reader's source stays in m_memory, so a test can check how far load read.
        m_memory = std::make_unique<MemoryReader>(bytes);
        m_deck.load(m_memory->reader());
    }
    // Applies the given step the given number of times and records the tip index after each step.
    std::vector<int> indexesAfter(void (TipDeck::*step)(), int times)
    {
        std::vector<int> indexes;
        for (int i = 0; i < times; ++i) {
            (m_deck.*step)();
            indexes.push_back(m_deck.tipIndex());
        }
        return indexes;
    }

    ScriptedRandom m_random;
    // Declared after m_random, so the deck is built with an already constructed random source.
    TipDeck m_deck{m_random, [] { return 45296.25; }};
    std::unique_ptr<MemoryReader> m_memory;
};

// Tips start at slot 1. Slot 0 reads as an empty tip, and an empty quoted record stays as an empty
// tip in its own slot.
TEST_F(TipDeckTest, LoadPutsTheNthTipInSlotN)
{
    load("\"first\"\r\n\"\"\r\n\"third\"\r\n");
    EXPECT_EQ(m_deck.tipCount(), 3);
    EXPECT_EQ(m_deck.tip(0), "");
    EXPECT_EQ(m_deck.tip(1), "first");
    EXPECT_EQ(m_deck.tip(2), "");
    EXPECT_EQ(m_deck.tip(3), "third");
}

TEST_F(TipDeckTest, PickFollowsItsFormula)
{
    load(tipFile(100));
    m_random.numbers = {0.0, 0.004, 0.5, 0.9999};
    // The results fit index = int(r × count) + 1. For example, 0.004 × 100 = 0.4 gives 1, 0.5 ×
    // 100 = 50 gives 51, and 0.9999 × 100 = 99.99 gives 100.
    EXPECT_EQ(indexesAfter(&TipDeck::pick, 4), (std::vector<int>{1, 1, 51, 100}));
}

TEST_F(TipDeckTest, StepsWrapAround)
{
    load(tipFile(3));
    // 0.9 × 3 = 2.7, which truncates to 2, so pick lands on tip 3.
    m_random.numbers = {0.9};
    m_deck.pick();
    EXPECT_EQ(m_deck.tipIndex(), 3);
    // Next wraps from 3 to 1, and previous wraps from 1 back to 3.
    EXPECT_EQ(indexesAfter(&TipDeck::next, 4), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(indexesAfter(&TipDeck::previous, 4), (std::vector<int>{3, 2, 1, 3}));
}

TEST_F(TipDeckTest, OneTipStaysPut)
{
    load(tipFile(1));
    m_deck.pick();
    EXPECT_EQ(indexesAfter(&TipDeck::next, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(indexesAfter(&TipDeck::previous, 2), (std::vector<int>{1, 1}));
    // Texts carries the tip, its number and the count as strings.
    const TipDeck::Texts texts = m_deck.texts();
    EXPECT_EQ(texts.tip, "tip 1");
    EXPECT_EQ(texts.number, "1");
    EXPECT_EQ(texts.count, "1");
}

TEST_F(TipDeckTest, EmptyDeckShowsTheEmptyTipAndPreviousStopsAtZero)
{
    // An empty deck: pick shows number 1 with count 0, and next stays at 1. Previous goes to slot
    // 0 and stays there, showing the empty slot-0 tip.
    load("");
    m_deck.pick();
    EXPECT_EQ(m_deck.texts().number, "1");
    EXPECT_EQ(m_deck.texts().count, "0");
    m_deck.next();
    EXPECT_EQ(m_deck.tipIndex(), 1);
    EXPECT_EQ(indexesAfter(&TipDeck::previous, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_deck.texts().tip, "");
    EXPECT_EQ(m_deck.texts().number, "0");
}

TEST_F(TipDeckTest, KeepsTheFirstHundredTipsAndReadsNoFurther)
{
    // A megabyte of junk follows tip 101. Load must stop after the hundredth tip, so the reader
    // ends before the end of its data.
    load(tipFile(101) + QByteArray(1 << 20, 'x'));
    EXPECT_EQ(m_deck.tipCount(), 100);
    EXPECT_EQ(m_deck.tip(100), "tip 100");
    EXPECT_LT(m_memory->position(), m_memory->size());
}

TEST_F(TipDeckTest, RandomReseedsFromTheTimeOfDay)
{
    load(tipFile(10));
    // random() seeds with the clock and then picks: 0.35 × 10 = 3.5 gives tip 4.
    m_random.numbers = {0.35};
    m_deck.random();
    EXPECT_EQ(m_random.seeds, std::vector<double>{45296.25});
    EXPECT_EQ(m_deck.tipIndex(), 4);
}

TEST_F(TipDeckTest, SlotsOutsideTheDeckAreASubscriptError)
{
    // Slot 101 lies past the hundred slots and -1 lies before slot 0. Both must throw even though
    // no tip file was loaded.
    for (int slot : {-1, 101}) {
        try {
            m_deck.tip(slot);
            ADD_FAILURE() << slot;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), RuntimeError::Kind::SubscriptOutOfRange);
        }
    }
}

// Returns the first thousand numbers from a new generator given this seed.
std::vector<double> firstNumbers(double seed)
{
    SeededRandom random;
    random.seed(seed);
    std::vector<double> numbers(1000);
    for (double& r : numbers)
        r = random.next();
    return numbers;
}

TEST(SeededRandomTest, TheSeedDecidesTheSequenceAndEveryNumberIsInZeroToOne)
{
    // The same seed must give the same thousand numbers on a second run.
    const std::vector<double> numbers = firstNumbers(45296.25);
    EXPECT_EQ(firstNumbers(45296.25), numbers);
    // A thousandth of a second apart is another seed.
    for (double other : {0.0, 45296.0, 45296.251, 86399.999})
        EXPECT_NE(firstNumbers(other), numbers) << other;
    // Every number must fall in [0, 1) for seeds at both ends of a day's range of seconds and one
    // in between.
    for (double seed : {0.0, 45296.25, 86399.999})
        for (double r : firstNumbers(seed)) {
            EXPECT_GE(r, 0.0) << seed;
            EXPECT_LT(r, 1.0) << seed;
        }
    // Spread over the whole range, not stuck in a corner of it.
    const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
    EXPECT_LT(*low, 0.01);
    EXPECT_GT(*high, 0.99);
}

} // namespace
