#pragma once
// Small synthesis toolkit for the sound generator: seeded noise, oscillators, filters,
// envelopes, reverb, and helpers that make a signal loop without a seam.
// Everything is deterministic: the only source of randomness is Rng with an explicit seed.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ls::sound {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

// splitmix64: tiny, fast and identical on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    double uniform();                     // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }  // [-1, 1)
    int below(int n) { return int(uniform() * n); }
private:
    uint64_t state_;
};

// Pink noise (Paul Kellet's economy filter) and brown noise (leaky integrated white).
struct PinkNoise {
    double b0 = 0, b1 = 0, b2 = 0;
    double next(Rng& rng);
};
struct BrownNoise {
    double y = 0;
    double next(Rng& rng);
};

// A random value that glides smoothly between fresh random points `rate` times a second.
struct SmoothRandom {
    SmoothRandom(Rng& rng, double rateHz, double sampleRate);
    double next();  // in [-1, 1]
private:
    Rng* rng_;
    double step_, phase_ = 0, a_, b_;
};

// RBJ biquad; set*() may be called every sample for sweeps.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void setLowpass(double fc, double q, double rate);
    void setHighpass(double fc, double q, double rate);
    void setBandpass(double fc, double q, double rate);  // 0 dB peak gain
    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePoleLowpass {
    double a = 0, y = 0;
    void set(double fc, double rate) { a = 1.0 - std::exp(-kTwoPi * fc / rate); }
    double process(double x) { return y += a * (x - y); }
};
struct OnePoleHighpass {
    OnePoleLowpass lp;
    void set(double fc, double rate) { lp.set(fc, rate); }
    double process(double x) { return x - lp.process(x); }
};

// Mono Schroeder/Freeverb-style reverb: eight damped combs into four allpasses.
class Reverb {
public:
    Reverb(double rate, double room, double damp, int spread = 0);
    double process(double x);
private:
    struct Comb { std::vector<float> buf; size_t i = 0; double store = 0; };
    struct Allpass { std::vector<float> buf; size_t i = 0; };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_, damp_;
};

// Feedback delay line (echo).
class Delay {
public:
    Delay(double rate, double seconds, double feedback, double tone);
    double process(double x);
private:
    std::vector<float> buf_;
    size_t i_ = 0;
    double feedback_;
    OnePoleLowpass tone_;
};

// Oscillators on a phase in cycles [0, 1).
inline double sine(double phase) { return std::sin(kTwoPi * phase); }
double sawBlep(double phase, double dt);     // band-limited saw
double squareBlep(double phase, double dt);  // band-limited square
inline double triangle(double phase) { return 4.0 * std::fabs(phase - std::floor(phase + 0.5)) - 1.0; }

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainToDb(double g) { return g > 0 ? 20.0 * std::log10(g) : -200.0; }

// Envelopes, t in seconds.
inline double expDecay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }
// Attack-then-exponential-decay; the attack is a raised cosine.
double attackDecay(double t, double attack, double tau);
// Smooth gate: 0 before start, rises over `fade`, holds, falls over `fade` before end.
double window(double t, double start, double end, double fade);

// Adds src*gain into dst from sample `at`; with wrap the part past the end continues at 0,
// which is how events are laid into a looping buffer.
void mixInto(Signal& dst, const Signal& src, long at, double gain, bool wrap);

// Runs a stateful per-sample process over a looping signal twice and keeps the second pass,
// so tails and filter state carry across the loop point as if the loop had been playing.
template <class Step>
void processCyclic(Signal& x, Step&& step) {
    for (float s : x) (void)step(double(s));
    for (float& s : x) s = float(step(double(s)));
}

// Folds y (n + fade samples long) into n samples whose end flows into its start:
// the first `fade` samples are crossfaded (equal power) with the overhang past n.
Signal loopCrossfade(const Signal& y, size_t n, size_t fade);

// Measurements.
double peakOf(const Signal& x);
double rmsOf(const Signal& x);
double rmsOf(const Signal& x, size_t from, size_t count);
void scale(Signal& x, double gain);

}  // namespace ls::sound
