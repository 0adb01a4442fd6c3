// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>
#include <array>
#include <cstddef>

// A hash of a stream of bytes that does not depend on the pieces the bytes came in:
// what a reader read and what a writer wrote compare equal when the bytes are. For
// telling whether a file changed within one run of a program; not for defence
// against anyone who makes a file to fool it.
class ContentHash {
public:
    void add(const char* data, qsizetype size);
    // The hash of all the bytes added so far, and how many there were.
    size_t value() const;
    qint64 size() const { return m_size; }

private:
    // Hashed a block at a time, wherever the pieces end; small, so that little of
    // each piece waits in the block.
    static constexpr qsizetype blockSize = 4 * 1024;

    std::array<char, blockSize> m_block;
    qsizetype m_blockFill = 0;
    size_t m_hash = 0;
    qint64 m_size = 0;
};
