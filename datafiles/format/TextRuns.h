// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Texts taken many characters at a time: runs of sixteen or eight characters, each a
// plain loop over arrays of a fixed length that compilers turn into wide instructions,
// and no character of a text of eight or more taken alone.
namespace TextRuns {

constexpr qsizetype wordLength = 8;
constexpr qsizetype runLength = 2 * wordLength;

// Covers a text of at least a word with runs: whole runs of sixteen, then the rest in
// one run of sixteen or in one or two of eight, the last ending where the text does.
// That one may go over characters already taken, so a run must give the same for them
// again. steps.run<length>(at) takes the run of that length from that place and says
// whether it succeeded; the first that does not ends the cover. The place up to which
// the runs succeeded: the text's size when they all did.
template <class Steps> Q_ALWAYS_INLINE qsizetype cover(qsizetype size, const Steps& steps)
{
    Q_ASSERT(size >= wordLength);
    qsizetype i = 0;
    for (; i + runLength <= size; i += runLength) {
        if (!steps.template run<runLength>(i))
            return i;
    }
    const qsizetype left = size - i;
    if (left > wordLength && size >= runLength)
        return steps.template run<runLength>(size - runLength) ? size : i;
    if (left > wordLength) {
        if (!steps.template run<wordLength>(i))
            return i;
        i += wordLength;
    }
    if (i < size && !steps.template run<wordLength>(size - wordLength))
        return i;
    return size;
}

} // namespace TextRuns
