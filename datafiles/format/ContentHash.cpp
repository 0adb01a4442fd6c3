// SPDX-License-Identifier: MIT
#include "ContentHash.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstring>

void ContentHash::add(const char* data, qsizetype size)
{
    m_size += size;
    // Only the ends of the pieces that do not fill a block are copied.
    if (m_blockFill > 0) {
        // Tops up the pending block first, so blocks always start at multiples of blockSize:
        // pieces of 3000 and 2000 bytes hash one block of 4096 and keep 904, as a single piece of
        // 5000 does.
        const qsizetype taken = std::min(size, blockSize - m_blockFill);
        std::memcpy(m_block.data() + m_blockFill, data, size_t(taken));
        m_blockFill += taken;
        data += taken;
        size -= taken;
        if (m_blockFill < blockSize)
            return;
        m_hash = qHashBits(m_block.data(), blockSize, m_hash);
        m_blockFill = 0;
    }
    for (; size >= blockSize; data += blockSize, size -= blockSize)
        m_hash = qHashBits(data, blockSize, m_hash);
    std::memcpy(m_block.data(), data, size_t(size));
    m_blockFill = size;
}

size_t ContentHash::value() const
{
    // The kept tail is hashed last, seeded with the blocks' hash, without changing any state, so
    // more bytes may still be added.
    return qHashBits(m_block.data(), size_t(m_blockFill), m_hash);
}
