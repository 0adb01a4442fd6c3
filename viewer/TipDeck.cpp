// SPDX-License-Identifier: MIT
#include "TipDeck.h"

#include "RandomSource.h"
#include "RecordReader.h"
#include "RuntimeError.h"

#include <cmath>
#include <utility>

TipDeck::TipDeck(RandomSource& random, TimeOfDay timeOfDay)
    : m_random(random)
    , m_timeOfDay(std::move(timeOfDay))
{}

void TipDeck::seedFromTimeOfDay()
{
    m_random.seed(m_timeOfDay());
}

void TipDeck::load(RecordReader& reader, qsizetype keepAtMost)
{
    // Tips past the hundredth are left unread: the deck has no slot for them.
    while (TipCount < capacity && !reader.atEnd()) {
        const QString text = reader.readField(keepAtMost).text();
        ++TipCount;
        Tips[TipCount] = text;
    }
}

void TipDeck::pick()
{
    // r < 1, so the number stays within 1 to TipCount (1 on an empty deck).
    TipIndex = static_cast<quint8>(std::floor(m_random.next() * TipCount) + 1);
}

void TipDeck::next()
{
    TipIndex = TipIndex >= TipCount ? 1 : TipIndex + 1;
}

void TipDeck::previous()
{
    if (TipIndex == 0)
        return; // only an empty deck reaches 0; there is nothing before it
    TipIndex = TipIndex == 1 ? TipCount : TipIndex - 1;
}

void TipDeck::random()
{
    seedFromTimeOfDay();
    pick();
}

TipDeck::Texts TipDeck::texts() const
{
    return {tip(TipIndex), QString::number(TipIndex), QString::number(TipCount)};
}

const QString& TipDeck::tip(int slot) const
{
    if (slot < 0 || slot > capacity)
        throw RuntimeError::subscriptOutOfRange(slot);
    return Tips[slot];
}
