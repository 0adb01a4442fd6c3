// SPDX-License-Identifier: MIT
#include "SeededRandom.h"

#include <cmath>

void SeededRandom::seed(double seed)
{
    // Milliseconds keep the fraction of a time-of-day seed.
    m_engine.seed(static_cast<std::mt19937::result_type>(std::llround(seed * 1000.0)));
}

double SeededRandom::next()
{
    return std::generate_canonical<double, 32>(m_engine);
}
