// SPDX-License-Identifier: MIT
#pragma once

// How many tips of "zevodu.dat" the viewer keeps: those past it are never shown.
class ViewerLimit {
public:
    static constexpr int tips = 100;
};
