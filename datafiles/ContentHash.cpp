// SPDX-License-Identifier: MIT
#include "ContentHash.h"

#include <QHashFunctions>
#include <algorithm>

void ContentHash::add(const char* data, qsizetype size)
{
    m_size += size;
    while (size > 0) {
        // Whole blocks straight from the data; the rest waits for its block to fill.
        if (m_block.isEmpty() && size >= blockSize) {
            m_hash = qHashBits(data, blockSize, m_hash);
            data += blockSize;
            size -= blockSize;
            continue;
        }
        // Takes only what fills the block, so blocks fall at the same 64 KiB boundaries however
        // the bytes arrive: with 65,000 bytes held and 2,000 added, 536 are taken and hashed, and
        // the other 1,464 start a new block.
        const qsizetype taken = std::min(size, blockSize - m_block.size());
        m_block.append(data, taken);
        data += taken;
        size -= taken;
        if (m_block.size() == blockSize) {
            m_hash = qHashBits(m_block.constData(), blockSize, m_hash);
            m_block.clear();
        }
    }
}

size_t ContentHash::value() const
{
    // Hashes the partial block into a copy of the state, so more bytes may still be added after
    // this.
    return qHashBits(m_block.constData(), size_t(m_block.size()), m_hash);
}
