// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The two data files, opened by bare name in the program folder.
namespace DataFileNames {
inline const QString tips = QStringLiteral("zevodu.dat");
inline const QString settings = QStringLiteral("zevodu.ini");
} // namespace DataFileNames
