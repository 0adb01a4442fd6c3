// SPDX-License-Identifier: MIT
#include "ErrorReportCapture.h"

#include "RuntimeErrorReport.h"

// While the capture lives, each report is appended to messages, so the capture must outlive every
// report it takes.
ErrorReportCapture::ErrorReportCapture()
{
    RuntimeErrorReport::setHandler([this](const QString& message) { messages << message; });
}

ErrorReportCapture::~ErrorReportCapture()
{
    // Replaces the handler, which points at this object that is about to go.
    RuntimeErrorReport::setHandler(nullptr);
}
