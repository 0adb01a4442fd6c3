// SPDX-License-Identifier: MIT
#include "RepeatedTips.h"

#include <QHashFunctions>
#include <QStringView>
#include <vector>

namespace {

// Distinct texts by their hash, in one open table of their places: a text is hashed once
// and compared with another only where their hashes are the same. A table of a million
// is a few megabytes of places, which a generic set of views would take several times
// as long to fill.
class TextTable {
public:
    // Keeps the first of texts that are equal.
    explicit TextTable(const QStringList& texts)
        : m_texts(texts)
        , m_hashes(size_t(texts.size()))
    {
        size_t capacity = 16;
        while (capacity < size_t(texts.size()) * 2)
            capacity *= 2;
        m_places.assign(capacity, -1);
        m_mask = capacity - 1;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            m_hashes[size_t(i)] = hashOf(texts.at(i));
            const size_t slot = slotOf(texts.at(i), m_hashes[size_t(i)]);
            if (m_places[slot] < 0) {
                m_places[slot] = i;
                ++m_distinct;
            }
        }
    }

    // The place of the first text equal to that one, or -1.
    qsizetype find(QStringView text) const { return m_places[slotOf(text, hashOf(text))]; }
    qsizetype distinct() const { return m_distinct; }

private:
    // A seed that differs from run to run: no file can be made to make every text collide.
    static size_t hashOf(QStringView text) { return qHash(text, QHashSeed::globalSeed()); }

    // The slot that holds the place of a text equal to that one, or the empty slot where
    // it would go.
    size_t slotOf(QStringView text, size_t hash) const
    {
        for (size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
            const qsizetype place = m_places[slot];
            if (place < 0 || (m_hashes[size_t(place)] == hash && m_texts.at(place) == text))
                return slot;
        }
    }

    const QStringList& m_texts;
    std::vector<size_t> m_hashes;
    std::vector<qsizetype> m_places;
    size_t m_mask = 0;
    qsizetype m_distinct = 0;
};

} // namespace

RepeatedTips::RepeatedTips(const QStringList& list, const QStringList& incoming)
    : m_incoming(incoming)
    , m_repeated(size_t(incoming.size()), false)
{
    if (list.size() <= incoming.size()) {
        const TextTable held(list);
        for (qsizetype i = 0; i < incoming.size(); ++i)
            m_repeated[size_t(i)] = held.find(incoming.at(i)) >= 0;
    } else {
        // A few tips brought into a long list: the list's tips are only looked up.
        const TextTable brought(incoming);
        std::vector<bool> held(size_t(incoming.size()), false);
        qsizetype found = 0;
        for (qsizetype i = 0; i < list.size() && found < brought.distinct(); ++i) {
            const qsizetype place = brought.find(list.at(i));
            if (place >= 0 && !held[size_t(place)]) {
                held[size_t(place)] = true;
                ++found;
            }
        }
        for (qsizetype i = 0; i < incoming.size(); ++i)
            m_repeated[size_t(i)] = held[size_t(brought.find(incoming.at(i)))];
    }
    for (const bool repeated : m_repeated)
        m_count += repeated ? 1 : 0;
}

QStringList RepeatedTips::others() const
{
    QStringList others;
    others.reserve(m_incoming.size() - m_count);
    for (qsizetype i = 0; i < m_incoming.size(); ++i) {
        if (!m_repeated[size_t(i)])
            others << m_incoming.at(i);
    }
    return others;
}
