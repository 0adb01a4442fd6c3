// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// How much of a tip any view lays out, and all the viewer keeps of one as it reads.
// Far more than a field or a list line shows before its edge cuts it; laying out more
// only costs time, and a tip of megabytes would hold up a window noticeably.
class ShownText {
public:
    static constexpr qsizetype limit = 2000;

    // The start of the text that a view shows; the rest is cut off unseen.
    static QString of(const QString& text) { return text.left(limit); }
};
