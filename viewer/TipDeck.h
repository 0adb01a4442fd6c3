// SPDX-License-Identifier: MIT
#pragma once

#include "RecordReader.h"
#include "TimeOfDay.h"
#include "ViewerLimit.h"

#include <QString>
#include <QtGlobal>
#include <array>

class RandomSource;

// The viewer's tips and the number of the one on show. Slot n holds the n-th tip of
// the file (slot 0 stays empty); the counters are 8-bit and raise the overflow error
// instead of wrapping.
class TipDeck {
public:
    static constexpr int capacity = ViewerLimit::tips;

    // The three texts the window shows: the tip, its number and the number of tips.
    struct Texts {
        QString tip;
        QString number;
        QString count;
    };

    TipDeck(RandomSource& random, TimeOfDay timeOfDay);

    void seedFromTimeOfDay();
    // Loads the first 100 tips of the reader; reads no further. Each keeps its first
    // keepAtMost characters. Throws RuntimeError from reading.
    void load(RecordReader& reader, qsizetype keepAtMost = RecordReader::keepAll);

    // TipIndex = whole part of (r * TipCount) + 1.
    void pick();
    void next();
    // Wraps from 1 to the last tip; on an empty deck goes 1 -> 0 and stays at 0.
    void previous();
    // Reseeds from the time of day, then picks.
    void random();

    // The texts for the tip on show.
    Texts texts() const;

    int tipIndex() const { return TipIndex; }
    int tipCount() const { return TipCount; }
    // Throws RuntimeError: SubscriptOutOfRange outside 0..100.
    const QString& tip(int slot) const;

private:
    RandomSource& m_random;
    TimeOfDay m_timeOfDay;
    std::array<QString, capacity + 1> Tips;
    quint8 TipIndex = 0;
    quint8 TipCount = 0;
};
