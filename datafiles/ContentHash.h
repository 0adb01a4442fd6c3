// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>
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
    static constexpr qsizetype blockSize = 64 * 1024;

    QByteArray m_block;
    size_t m_hash = 0;
    qint64 m_size = 0;
};
