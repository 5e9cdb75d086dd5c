/*
 * Expands a 64-bit seed into four state words and steps them on each draw, so one seed and one
 * order of calls give one sequence; next() uses up an output just as nextBits() does.
 */
#include "platform/time/random.h"

namespace ls {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must be 1 to 63: a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed(uint64_t seed) {
    // splitmix64 never yields four zero words, so the state is always valid.
    for (uint64_t& w : s_) w = splitmix64(seed);
}

uint64_t Random::nextBits() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::next() { return double(nextBits() >> 11) * 0x1.0p-53; }

Random& gameRandom() {
    static Random stream;
    return stream;
}

}  // namespace ls
