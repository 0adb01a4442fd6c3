// SPDX-License-Identifier: MIT
#pragma once

// A pseudo-random generator that can be seeded from a number.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(double seed) = 0;
    // The next number r with 0 <= r < 1.
    virtual double next() = 0;
};
