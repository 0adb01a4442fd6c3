// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Tip files for the benchmarks, written once into a temporary folder.
class BenchFiles {
public:
    // A file of that many tips of about 60 characters, with Polish letters.
    static QString tipFile(int tips);
    // The same tips as a UTF-8 text file to import: one a line, or as a fortune file,
    // each tip on two lines and the tips between lines of "%".
    static QString textFile(int tips, bool fortunes = false);
    static QString folder();
};
