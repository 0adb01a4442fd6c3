// SPDX-License-Identifier: MIT
#pragma once

#include "RuntimeErrorReport.h"

#include <QString>
#include <functional>

// The report of an error that nothing handled, as the programs give it: a box titled
// with the program's name, then the report on standard error and the end.
class RuntimeErrorBox {
public:
    using Show = std::function<void(const QString& title, const QString& message)>;

    // Shows "Błąd wykonania:" and the message in a box and waits until it is closed.
    static void show(const QString& title, const QString& message);
    // The handler to install in RuntimeErrorReport. Where the box cannot be built or
    // shown (it throws, for want of memory or otherwise), the report on standard error
    // still comes, and the program still ends.
    static RuntimeErrorReport::Handler handler(const QString& title,
                                               Show show = RuntimeErrorBox::show);
};
