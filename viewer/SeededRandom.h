// SPDX-License-Identifier: MIT
#pragma once

#include "RandomSource.h"

#include <random>

// The viewer's generator: the same seed always gives the same sequence.
class SeededRandom : public RandomSource {
public:
    void seed(double seed) override;
    double next() override;

private:
    std::mt19937 m_engine;
};
