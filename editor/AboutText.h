// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The author message, built from its ten text slots; lines end with CR alone.
class AboutText {
public:
    static QString build();
};
