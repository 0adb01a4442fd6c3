// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Debian's Polish sayings (fortunes-pl, which scripts/setup.sh installs for the tests):
// each text file's name and bytes, as shipped; none when the package is missing. Throws
// std::runtime_error for a file that cannot be read.
class PolishFortunes {
public:
    static QList<std::pair<QString, QByteArray>> files();
};
