// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A file or folder name as messages quote it, in Polish quotation marks.
class QuotedName {
public:
    static QString of(const QString& name) { return QStringLiteral("„%1”").arg(name); }
};
