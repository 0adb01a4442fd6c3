// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Tip files for the benchmarks, written once into a temporary folder.
class BenchFiles {
public:
    // A file of that many tips of about 60 characters, with Polish letters.
    static QString tipFile(int tips);
    static QString folder();
};
