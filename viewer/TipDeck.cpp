// SPDX-License-Identifier: MIT
#include "TipDeck.h"

#include "DataFileNames.h"
#include "RandomSource.h"
#include "RecordReader.h"
#include "RuntimeError.h"
#include "ShownText.h"

#include <cmath>
#include <utility>

TipDeck::TipDeck(RandomSource& random, TimeOfDay timeOfDay)
    : m_random(random)
    , m_timeOfDay(std::move(timeOfDay))
{}

quint8 TipDeck::toCounter(double value)
{
    if (!(value >= 0 && value <= 255))
        throw RuntimeError::overflow(QString::number(value));
    return static_cast<quint8>(value);
}

void TipDeck::seedFromTimeOfDay()
{
    m_random.seed(m_timeOfDay());
}

void TipDeck::load()
{
    RecordReader reader(DataFileNames::tips);
    load(reader);
}

void TipDeck::load(RecordReader& reader)
{
    // Tips past the hundredth are left unread: the deck has no slot for them.
    while (TipCount < capacity && !reader.atEnd()) {
        const QString text = reader.readField(ShownText::limit).text();
        TipCount = toCounter(TipCount + 1);
        Tips[TipCount] = text;
    }
}

void TipDeck::pick()
{
    TipIndex = toCounter(std::floor(m_random.next() * TipCount) + 1);
}

void TipDeck::next()
{
    TipIndex = toCounter(TipIndex + 1);
    if (TipIndex > TipCount)
        TipIndex = 1;
}

void TipDeck::previous()
{
    if (TipIndex == 0)
        return; // only an empty deck reaches 0; there is nothing before it
    TipIndex = toCounter(TipIndex - 1);
    if (TipIndex < 1)
        TipIndex = TipCount;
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
