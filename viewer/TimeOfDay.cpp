// SPDX-License-Identifier: MIT
#include "TimeOfDay.h"

#include <QTime>

// Seconds since midnight, with milliseconds kept as the fraction.
double secondsSinceMidnight()
{
    // Dividing by 1000.0 keeps the fraction, so 45296789 ms gives 45296.789 seconds.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}
