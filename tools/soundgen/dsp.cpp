/*
 * Builds audio one sample at a time: noise sources feed filters and delay lines, while stateless
 * functions shape oscillators and envelopes or work on whole buffers. Noise generators, filters,
 * Reverb and Delay carry state between calls, so process or next must run once per output sample,
 * in time order, and one instance serves one stream. Rng is passed in by reference and advanced by
 * its users, so the order of draws decides the result. Buffer helpers such as mixInto and
 * loopCrossfade then place or fold finished signals.
 */
#include "tools/soundgen/dsp.h"

#include <algorithm>

namespace ls::sound {

uint64_t Rng::next() {
    // Only the counter is stored; the mixing below works on a copy. The odd step takes the state
    // through all 64-bit values before it repeats.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Dropping 11 bits leaves 53, which a double holds exactly. Scaling by 2^-53 puts the largest
// result just below 1.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double PinkNoise::next(Rng& rng) {
    double w = rng.bipolar();
    b0 = 0.99765 * b0 + w * 0.0990460;
    b1 = 0.96300 * b1 + w * 0.2965164;
    b2 = 0.57000 * b2 + w * 1.0526913;
    return (b0 + b1 + b2 + w * 0.1848) * 0.25;
}

double BrownNoise::next(Rng& rng) {
    y = 0.996 * y + 0.06 * rng.bipolar();
    return y * 1.3;  // about the RMS of white noise
}

SmoothRandom::SmoothRandom(Rng& rng, double rateHz, double sampleRate)
    : rng_(&rng), step_(rateHz / sampleRate), a_(rng.bipolar()), b_(rng.bipolar()) {}

double SmoothRandom::next() {
    phase_ += step_;
    // A single subtraction suffices as long as rateHz does not exceed sampleRate.
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
        a_ = b_;
        b_ = rng_->bipolar();
    }
    double w = 0.5 - 0.5 * std::cos(kPi * phase_);
    return a_ + (b_ - a_) * w;
}

namespace {
struct Rbj { double cw, alpha; };
Rbj rbj(double fc, double q, double rate) {
    // Keeps the corner below half the sample rate; at 44100 the ceiling is 19845 Hz.
    fc = std::clamp(fc, 10.0, rate * 0.45);
    double w = kTwoPi * fc / rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

void Biquad::setLowpass(double fc, double q, double rate) {
    auto [cw, al] = rbj(fc, q, rate);
    double a0 = 1 + al;
    // Dividing by a0 here lets process() skip it. z1 and z2 are left alone, so a sweep continues
    // without a reset.
    b0 = (1 - cw) / 2 / a0; b1 = (1 - cw) / a0; b2 = b0;
    a1 = -2 * cw / a0; a2 = (1 - al) / a0;
}

void Biquad::setHighpass(double fc, double q, double rate) {
    auto [cw, al] = rbj(fc, q, rate);
    double a0 = 1 + al;
    b0 = (1 + cw) / 2 / a0; b1 = -(1 + cw) / a0; b2 = b0;
    a1 = -2 * cw / a0; a2 = (1 - al) / a0;
}

void Biquad::setBandpass(double fc, double q, double rate) {
    auto [cw, al] = rbj(fc, q, rate);
    double a0 = 1 + al;
    b0 = al / a0; b1 = 0; b2 = -al / a0;
    a1 = -2 * cw / a0; a2 = (1 - al) / a0;
}

Reverb::Reverb(double rate, double room, double damp, int spread)
    : feedback_(0.70 + 0.28 * std::clamp(room, 0.0, 1.0)), damp_(std::clamp(damp, 0.0, 1.0)) {
    static const int combTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpassTuning[] = {556, 441, 341, 225};
    double k = rate / 44100.0;
    // Lengths are in samples at 44100 and scale with the rate; each must come out at least 1.
    for (int t : combTuning) combs_.push_back({Signal(size_t((t + spread) * k), 0.f)});
    for (int t : allpassTuning) allpasses_.push_back({Signal(size_t((t + spread) * k), 0.f)});
}

double Reverb::process(double x) {
    double in = x * 0.015, out = 0;
    for (Comb& c : combs_) {
        double y = c.buf[c.i];
        c.store = y * (1 - damp_) + c.store * damp_;
        // feedback_ lies between 0.70 and 0.98, below 1, so the tail dies away.
        c.buf[c.i] = float(in + c.store * feedback_);
        if (++c.i == c.buf.size()) c.i = 0;
        out += y;
    }
    for (Allpass& a : allpasses_) {
        double b = a.buf[a.i];
        a.buf[a.i] = float(out + b * 0.5);
        if (++a.i == a.buf.size()) a.i = 0;
        out = b - out;
    }
    return out;
}

// At least one sample, because process() reads before it writes.
Delay::Delay(double rate, double seconds, double feedback, double tone)
    : buf_(std::max<size_t>(1, size_t(seconds * rate)), 0.f), feedback_(feedback) {
    tone_.set(tone, rate);
}

double Delay::process(double x) {
    double y = buf_[i_];
    buf_[i_] = float(x + tone_.process(y) * feedback_);
    if (++i_ == buf_.size()) i_ = 0;
    return y;
}

namespace {
double polyBlep(double t, double dt) {
    // At phase 0 this returns -1, so sawBlep gives -1 + 1 = 0, the middle of the jump.
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}
}  // namespace

double sawBlep(double phase, double dt) {
    return 2.0 * phase - 1.0 - polyBlep(phase, dt);
}

double squareBlep(double phase, double dt) {
    double v = phase < 0.5 ? 1.0 : -1.0;
    double p2 = phase + 0.5;
    p2 -= std::floor(p2);
    return v + polyBlep(phase, dt) - polyBlep(p2, dt);
}

double attackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    // With attack 0 this branch is skipped, so nothing divides by zero.
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

double window(double t, double start, double end, double fade) {
    if (t <= start || t >= end) return 0.0;
    double up = std::min(1.0, (t - start) / fade), down = std::min(1.0, (end - t) / fade);
    double w = std::min(up, down);
    return 0.5 - 0.5 * std::cos(kPi * w);
}

void mixInto(Signal& dst, const Signal& src, long at, double gain, bool wrap) {
    const long n = long(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        long j = at + long(i);
        if (wrap) {
            j %= n;
            // The remainder keeps the sign: -3 in a buffer of 10 becomes 7.
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[size_t(j)] += float(src[i] * gain);
    }
}

Signal loopCrossfade(const Signal& y, size_t n, size_t fade) {
    // The fade cannot exceed the overhang past n. y must hold at least n samples for the copy
    // below.
    fade = std::min(fade, std::min(n, y.size() - std::min(y.size(), n)));
    Signal z(y.begin(), y.begin() + long(n));
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the result is y[n], the natural successor of the last output sample y[n - 1].
        double a = 0.5 * kPi * double(i) / double(fade);
        z[i] = float(y[i] * std::sin(a) + y[n + i] * std::cos(a));
    }
    return z;
}

double peakOf(const Signal& x) {
    double p = 0;
    for (float s : x) p = std::max(p, double(std::fabs(s)));
    return p;
}

double rmsOf(const Signal& x, size_t from, size_t count) {
    // Clamping from first keeps the subtraction below from wrapping.
    from = std::min(from, x.size());
    count = std::min(count, x.size() - from);
    if (count == 0) return 0.0;
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(count));
}

double rmsOf(const Signal& x) { return rmsOf(x, 0, x.size()); }

void scale(Signal& x, double gain) {
    for (float& s : x) s = float(s * gain);
}

}  // namespace ls::sound
