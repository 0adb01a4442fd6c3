// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The author message: who wrote the program, the web and e-mail addresses on lines of
// their own, an empty line, and the closing wish.
class AboutText {
public:
    static QString build();
};
