// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// The time of day in seconds since midnight, with its fraction.
using TimeOfDay = std::function<double()>;

double secondsSinceMidnight();
