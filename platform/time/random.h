// The game's one stream of random numbers, seeded from the command line so a seed and an
// input script reproduce a run exactly.
#pragma once
#include <cstdint>

namespace ls {

// xoshiro256** seeded through splitmix64.
class Random {
public:
    explicit Random(uint64_t seed = 1) { this->seed(seed); }
    void seed(uint64_t seed);
    // Uniform in [0, 1): the top 53 bits of the next output.
    double next();
    // The next raw 64-bit output.
    uint64_t nextBits();

private:
    uint64_t s_[4];
};

// The stream the game draws from (seed 1 until the runner seeds it).
Random& gameRandom();

}  // namespace ls
