// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// Records what reaches the run-time error report instead of ending the test program.
class ErrorReportCapture {
public:
    ErrorReportCapture();
    ~ErrorReportCapture();
    QStringList messages;
};
