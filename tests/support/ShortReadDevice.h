// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <algorithm>

// Hands out its bytes a few at a time, the sizes taken in turn from a list, as a
// pipe or a network file may: every read of the reader ends at a different place.
class ShortReadDevice : public QIODevice {
public:
    ShortReadDevice(QByteArray bytes, QByteArray sizes)
        : m_bytes(std::move(bytes))
        , m_sizes(sizes.isEmpty() ? QByteArray(1, '\1') : std::move(sizes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // How often the device was read when it had nothing left.
    int readsAtTheEnd() const { return m_readsAtTheEnd; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 wanted =
            1 + static_cast<unsigned char>(m_sizes.at(m_turn++ % m_sizes.size())) % 7;
        const qint64 size = std::min({wanted, maxSize, qint64(m_bytes.size() - m_pos)});
        std::copy_n(m_bytes.constData() + m_pos, size, data);
        m_pos += size;
        m_readsAtTheEnd += size == 0;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    QByteArray m_sizes;
    qsizetype m_pos = 0;
    qsizetype m_turn = 0;
    int m_readsAtTheEnd = 0;
};
