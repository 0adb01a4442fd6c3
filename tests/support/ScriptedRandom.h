// SPDX-License-Identifier: MIT
#pragma once

#include "RandomSource.h"

#include <deque>
#include <vector>

// Gives the numbers it was told (then 0), and remembers the seeds.
class ScriptedRandom : public RandomSource {
public:
    void seed(double seed) override { seeds.push_back(seed); }
    double next() override
    {
        if (numbers.empty())
            return 0.0;
        const double r = numbers.front();
        numbers.pop_front();
        return r;
    }
    std::deque<double> numbers;
    std::vector<double> seeds;
};
