// Level ambiences. Each is a continuous bed (rendered past the loop length and crossfaded
// into its own start) plus events laid into the loop with wrap-around, so the last sample
// flows into the first. Reverb runs over the loop twice so its tail wraps too.

#include <algorithm>

#include "tools/soundgen/recipes.h"

namespace ls::sound {

namespace {

// Filters, phase steps and buffer lengths here all use this one rate. Oscillator phases count in
// cycles, not radians, so a tone of f hertz advances f / kRate a sample.
constexpr int kRate = 44100;
constexpr double kFade = 1.5;  // seconds of crossfade in every bed

double secondsAt(size_t i) { return double(i) / kRate; }

// One ambience in the making. Beds and events add to mix; filter and reverb rework whatever mix
// holds when they are called, so the order of calls decides which layers they affect. audio()
// comes last.
struct Loop {
    size_t n;
    Signal mix;
    explicit Loop(const SoundRow& row) : n(size_t(std::lround(row.seconds * kRate))), mix(n, 0.f) {}
    // Renders sample(t) over the loop plus the crossfade and folds it in seamlessly.
    template <class F>
    void bed(double gain, F&& sample) {
        // The cap of a third matters for loops under 4.5 seconds. A 10 second loop has 441000
        // samples and gets the full 66150 of fade, while a 3 second one gets 44100.
        size_t fade = std::min(n / 3, size_t(kFade * kRate));
        Signal y(n + fade);
        // The generator is called once a sample, in time order from 0 and on past the loop's end,
        // which is why generators can keep filters, phases and counters of their own.
        for (size_t i = 0; i < y.size(); ++i) y[i] = float(sample(secondsAt(i)));
        Signal z = loopCrossfade(y, n, fade);
        for (size_t i = 0; i < n; ++i) mix[i] += float(gain * z[i]);
    }
    // The final true asks for wrap-around: an event that starts near the end of the loop carries
    // on at its beginning instead of being cut off.
    void event(const Signal& s, double at, double gain) { mixInto(mix, s, long(at * kRate), gain, true); }
    // Events at random times, about `perSecond` of them; each made by make(rng).
    template <class F>
    void scatter(Rng& rng, double perSecond, double gainLo, double gainHi, F&& make) {
        // At least one event is laid, even at a rate of 0, so a caller that wants none must not
        // call this. A rate of 0.12 over 20 seconds gives 2.4, rounded to 2.
        int count = std::max(1, int(std::lround(perSecond * double(n) / kRate)));
        for (int k = 0; k < count; ++k) {
            // Time and gain are drawn before make() takes its own numbers. Reordering the draws
            // changes every later event for the same seed.
            double at = rng.range(0, double(n) / kRate), g = rng.range(gainLo, gainHi);
            event(make(rng), at, g);
        }
    }
    // The wet part is added to an unreduced dry signal, so a larger wet also makes the loop
    // louder.
    void reverb(double room, double damp, double wet) {
        Reverb rv(kRate, room, damp);
        processCyclic(mix, [&](double x) { return x + wet * rv.process(x); });
    }
    // A filter over the whole loop, run cyclically so it has no start-up transient.
    template <class F>
    void filter(F&& step) { processCyclic(mix, step); }
    // Moves the samples out, which leaves the Loop without its mix; nothing may be added or
    // processed afterwards.
    Audio audio() {
        Audio a;
        a.rate = kRate;
        a.samples = std::move(mix);
        return a;
    }
};

// ---- beds ----

struct WindShape { double base = 600, gust = 0.6, whistle = 0.1, hiss = 0.1, rumble = 0.3; };

// The returned generator owns its filters but only points at rng, which must outlive it. Rendering
// it advances that shared generator, so adding a bed shifts the random draws of everything laid
// after it.
auto windBed(Rng& rng, WindShape w) {
    struct State {
        Rng* rng; WindShape w; PinkNoise pink; BrownNoise brown;
        SmoothRandom slow, fast, whistleDrift;
        Biquad body, whistle, hiss, low;
        size_t i = 0;
        State(Rng& r, WindShape s) : rng(&r), w(s), slow(r, 0.22, kRate), fast(r, 0.9, kRate), whistleDrift(r, 0.3, kRate) {
            hiss.setHighpass(4500, 0.7, kRate);
            low.setLowpass(140, 0.7, kRate);
        }
        double operator()(double) {
            // The weights add up to 1.1, so the clamp is what holds the gust level g in 0..1.
            // Pitch, strength, whistle and hiss below all follow this one value and swell
            // together.
            double g = std::clamp(0.5 + 0.5 * (0.75 * slow.next() + 0.35 * fast.next()), 0.0, 1.0);
            double drift = whistleDrift.next();
            // Retuning only every 32 samples saves working out coefficients. The drift is stepped
            // outside the branch so its speed does not depend on that interval, and i = 0 tunes
            // both filters before their first use.
            if (i++ % 32 == 0) {
                // With base 600 the centre moves from 330 Hz in a lull to 870 Hz at the height of
                // a gust.
                body.setBandpass(w.base * (0.55 + 0.9 * g), 0.9, kRate);
                whistle.setBandpass(w.base * 2.6 * (1 + 0.25 * drift + 0.2 * g), 28, kRate);
            }
            // gust sets how deep the lulls are: at 0.6 the strength runs from 0.4 at g = 0 through
            // 0.55 at g = 0.5 to 1, while a gust of 0 gives a steady wind.
            double strength = (1 - w.gust) + w.gust * g * g;
            double white = rng->bipolar();
            double v = body.process(pink.next(*rng)) * 2.5 * strength;
            // The whistle's band is very narrow and lets little of the noise through, hence the
            // large factor. Squaring g keeps it for the stronger gusts.
            v += w.whistle * whistle.process(white) * 40.0 * g * g;
            v += w.hiss * hiss.process(white) * (0.3 + 0.7 * g);
            v += w.rumble * low.process(brown.next(*rng)) * strength;
            return v;
        }
    };
    return State(rng, w);
}

// Brown noise under 160 Hz and pink noise under 700 Hz share one slow swell, so the depth and the
// body of the traffic rise and fall together.
auto cityRumble(Rng& rng) {
    struct State {
        Rng* rng; BrownNoise brown; PinkNoise pink; Biquad lo, mid; SmoothRandom swell;
        State(Rng& r) : rng(&r), swell(r, 0.2, kRate) { lo.setLowpass(160, 0.7, kRate); mid.setLowpass(700, 0.7, kRate); }
        double operator()(double) {
            return (lo.process(brown.next(*rng)) * 0.8 + mid.process(pink.next(*rng)) * 0.5) * (0.8 + 0.2 * swell.next());
        }
    };
    return State(rng);
}

// ---- events ----

Signal birdCall(Rng& rng) {
    int chirps = 2 + rng.below(5);
    // sweep is the ratio of a chirp's last pitch to its first: from 4000 Hz, 1.5 glides up to
    // 6000, while a value below 1 makes the call fall.
    double f0 = rng.range(2600, 5200), sweep = rng.range(0.6, 1.6);
    double len = rng.range(0.04, 0.11), gap = rng.range(0.03, 0.09);
    Signal s(size_t((chirps * (len + gap) + 0.05) * kRate));
    for (int c = 0; c < chirps; ++c) {
        double start = c * (len + gap), ph = 0, fc = f0 * rng.range(0.92, 1.08);
        // The check against s.size() guards the buffer where start and length round differently
        // from the total.
        for (size_t i = size_t(start * kRate); i < size_t((start + len) * kRate) && i < s.size(); ++i) {
            double u = (secondsAt(i) - start) / len;
            // The pitch changes all the time, so the phase has to be summed step by step;
            // multiplying the current pitch by the time would bend the glide.
            ph += fc * std::pow(sweep, u) * (1 + 0.03 * sine(70 * u)) / kRate;
            s[i] += float(sine(ph) * std::sin(kPi * u));
        }
    }
    return s;
}

Signal gullCall(Rng& rng) {
    int calls = 2 + rng.below(3);
    Signal s(size_t((calls * 0.42 + 0.1) * kRate));
    Biquad nasal;
    nasal.setBandpass(1700, 1.5, kRate);
    double ph = 0;
    for (int c = 0; c < calls; ++c) {
        // Calls start 0.42 seconds apart and last at most 0.36, so they never overlap, and one
        // filter and one phase can serve them all in turn.
        double start = c * 0.42, len = rng.range(0.25, 0.36), top = rng.range(1300, 1700);
        for (size_t i = size_t(start * kRate); i < size_t((start + len) * kRate) && i < s.size(); ++i) {
            double u = (secondsAt(i) - start) / len;
            // The pitch sags slowly at first and then faster, from 1500 Hz to 900 for instance.
            // Since u * len is in seconds, the wobble stays at 28 Hz however long the call is.
            double f = top * (1.0 - 0.4 * u * u) * (1 + 0.02 * sine(28 * u * len));
            ph += f / kRate;
            ph -= std::floor(ph);
            double env = std::pow(std::sin(kPi * u), 0.7);
            s[i] += float(nasal.process(sawBlep(ph, f / kRate)) * env * 1.5);
        }
    }
    return s;
}

Signal carPass(Rng& rng) {
    double dur = rng.range(4, 7), mid = dur * rng.range(0.4, 0.6), width = rng.range(0.5, 0.9);
    double f = rng.range(38, 62);
    Signal s(size_t(dur * kRate));
    Biquad engine, tyres;
    engine.setLowpass(450, 0.8, kRate);
    tyres.setLowpass(1100, 0.6, kRate);
    PinkNoise pink;
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i), x = (t - mid) / width;
        // The level halves when the car is width seconds from its nearest point. This curve never
        // reaches zero (2 seconds away at width 0.9 it is still about 0.17), so the window fades
        // the ends to avoid clicks.
        double near = 1.0 / (1.0 + x * x) * window(t, 0, dur, 0.5);
        // An engine at 50 Hz approaches at about 52.5 and leaves at about 47.5.
        double df = f * (1.0 + 0.05 * std::tanh(-x)) / kRate;  // Doppler drop as it passes
        ph += df;
        ph -= std::floor(ph);
        // The square runs an octave up: its phase is doubled and wrapped again, and its step has
        // to be doubled to match.
        double v = engine.process(sawBlep(ph, df) + 0.5 * squareBlep(ph * 2 - std::floor(ph * 2), 2 * df));
        v += 0.9 * tyres.process(pink.next(rng));
        s[i] = float(v * near);
    }
    return s;
}

Signal horn(Rng& rng) {
    double dur = rng.range(0.2, 0.6), f = rng.range(330, 420);
    Signal s(size_t(dur * kRate));
    Biquad lp;
    lp.setLowpass(1500, 0.7, kRate);
    // The two notes lie a major third apart (ratio 1.26). Each needs its own phase, because a
    // wrapped phase times 1.26 would jump at every wrap.
    double a = 0, b = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        a += f / kRate; a -= std::floor(a);
        b += f * 1.26 / kRate; b -= std::floor(b);
        s[i] = float(lp.process(squareBlep(a, f / kRate) + squareBlep(b, f * 1.26 / kRate)) * window(secondsAt(i), 0, dur, 0.02) * 0.4);
    }
    return s;
}

Signal siren(Rng& rng) {
    double dur = rng.range(6, 9), wail = rng.range(2.8, 3.6), base = rng.range(700, 820);
    Signal s(size_t(dur * kRate));
    Biquad lp;
    lp.setLowpass(1300, 0.7, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i);
        // The wail starts at its lowest pitch and goes up 380 Hz and back in wail seconds: 760 to
        // 1140 to 760, say.
        double f = base + 380 * (0.5 - 0.5 * std::cos(kTwoPi * t / wail));
        ph += f / kRate;
        ph -= std::floor(ph);
        // Three times the wrapped phase still runs on smoothly, since a wrap moves it by three
        // whole cycles.
        s[i] = float(lp.process(sine(ph) + 0.3 * sine(3 * ph)) * window(t, 0, dur, 1.5));
    }
    return s;
}

Signal thunderClap(Rng& rng, bool near) {
    double dur = rng.range(6, 8);
    Signal s(size_t(dur * kRate));
    Biquad lp, crackHp;
    lp.setLowpass(near ? 260 : 150, 0.7, kRate);
    crackHp.setHighpass(1200, 0.7, kRate);
    BrownNoise brown;
    struct Swell { double at, tau, gain; };
    std::vector<Swell> swells;
    // Five overlapping swells within the first 2.2 seconds make the roll uneven. The braces
    // evaluate left to right, so the draws keep a fixed order.
    for (int k = 0; k < 5; ++k) swells.push_back({rng.range(0.0, 2.2), rng.range(0.6, 1.8), rng.range(0.4, 1.0)});
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i), env = 0;
        for (const Swell& w : swells) env += w.gain * attackDecay(t - w.at, 0.15, w.tau);
        double v = lp.process(brown.next(rng)) * env * 1.8;
        if (near) v += crackHp.process(rng.bipolar()) * attackDecay(t, 0.005, 0.12) * 0.8;
        // The window opens a second before the clap, so its fade-in is over by t = 0 and does not
        // blunt the crack; only the end is faded.
        s[i] = float(v * window(t, -1, dur, 1.0));
    }
    return s;
}

Signal plink(Rng& rng) {  // a water drop
    double f = rng.range(1200, 3800), tau = rng.range(0.004, 0.012);
    // Six time constants are enough for the drop to fall to about a quarter of a percent, so the
    // buffer ends without a click. A tau of 0.01 gives 0.06 seconds.
    Signal s(size_t(6 * tau * kRate));
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i);
        ph += f * (1 + 0.8 * t / (6 * tau)) / kRate;
        s[i] = float(sine(ph) * attackDecay(t, 0.0005, tau));
    }
    return s;
}

Signal bubble(Rng& rng) {
    double f = rng.range(350, 1400), tau = rng.range(0.008, 0.025);
    Signal s(size_t(5 * tau * kRate));
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i);
        // The pitch climbs by 35 percent of its start for each tau: over the five taus of the
        // buffer, 400 Hz rises to 1100.
        ph += f * (1 + t / tau * 0.35) / kRate;
        s[i] = float(sine(ph) * attackDecay(t, 0.002, tau));
    }
    return s;
}

Signal cricket(Rng& rng) {
    double f = rng.range(4200, 4900);
    int groups = 2 + rng.below(3), pulses = 3 + rng.below(2);
    Signal s(size_t((groups * 0.35) * kRate));
    for (int g = 0; g < groups; ++g)
        for (int p = 0; p < pulses; ++p) {
            double start = g * 0.35 + p * 0.035;
            for (size_t i = size_t(start * kRate); i < size_t((start + 0.02) * kRate) && i < s.size(); ++i)
                s[i] += float(sine(f * secondsAt(i)) * std::sin(kPi * (secondsAt(i) - start) / 0.02));
        }
    return s;
}

Signal frog(Rng& rng) {
    double f = rng.range(140, 280);
    int pulses = 3 + rng.below(4);
    Signal s(size_t(pulses * 0.07 * kRate));
    Biquad bp;
    bp.setBandpass(rng.range(500, 800), 2.0, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Time is cut into slots of 0.07 seconds with sound in the first half only. The envelope
        // comes after the filter, so the filter's ringing cannot leak into the gaps.
        double t = secondsAt(i), local = std::fmod(t, 0.07);
        ph += f / kRate;
        ph -= std::floor(ph);
        double env = local < 0.035 ? std::sin(kPi * local / 0.035) : 0.0;
        s[i] = float(bp.process(sawBlep(ph, f / kRate)) * env * 2.0);
    }
    return s;
}

Signal beep(double f, double dur) {
    Signal s(size_t(dur * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(sine(f * secondsAt(i)) * window(secondsAt(i), 0, dur, 0.005));
    return s;
}

Signal bell(double f, double tau) {
    Signal s(size_t(tau * 5 * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = secondsAt(i);
        // The modulation dies away twice as fast as the loudness, so the strike is bright and the
        // tail nearly pure. The ratio 2.41 is not whole, which gives the metallic overtones;
        // dividing by kTwoPi turns radians into cycles.
        double idx = 1.8 * expDecay(t, tau * 0.5);
        s[i] = float(sine(f * t + idx * sine(2.41 * f * t) / kTwoPi) * attackDecay(t, 0.002, tau));
    }
    return s;
}

Signal shipHorn(double dur) {
    Signal s(size_t(dur * kRate));
    Biquad lp;
    lp.setLowpass(500, 0.8, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        ph += 92.0 / kRate;
        ph -= std::floor(ph);
        s[i] = float(lp.process(sawBlep(ph, 92.0 / kRate) + 0.6 * sine(ph)) * window(secondsAt(i), 0, dur, 0.25));
    }
    return s;
}

Signal creak(Rng& rng) {  // a mooring rope or a wooden hull rubbing
    double dur = rng.range(0.3, 0.7), f = rng.range(140, 260);
    Signal s(size_t(dur * kRate));
    Biquad bp;
    // The filter sits on the fourth harmonic of whatever pitch was drawn (200 Hz gives 800), so
    // high and low creaks keep the same character.
    bp.setBandpass(f * 4, 3, kRate);
    SmoothRandom jitter(rng, 40, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double df = f * (1 + 0.15 * jitter.next()) / kRate;
        ph += df;
        ph -= std::floor(ph);
        s[i] = float(bp.process(sawBlep(ph, df)) * window(secondsAt(i), 0, dur, 0.08) * 2);
    }
    return s;
}

// One distant talker: a buzzing source through two formants that move syllable by syllable,
// switched on and off in phrases.
auto talker(Rng& rng) {
    struct State {
        Rng* rng; double f0, ph = 0; SmoothRandom pitch, f1, f2, syll, phrase; Biquad a, b; size_t i = 0;
        explicit State(Rng& r)
            : rng(&r), f0(r.range(95, 230)), pitch(r, 3, kRate), f1(r, r.range(4, 6.5), kRate),
              f2(r, r.range(4, 6.5), kRate), syll(r, r.range(4, 6), kRate), phrase(r, 0.25, kRate) {}
        double operator()(double) {
            // The formant filters are retuned every 64 samples, but f1 and f2 must advance on
            // every one. The else branch does that; without it the vowels would move 64 times too
            // slowly.
            if (i++ % 64 == 0) {
                a.setBandpass(550 + 250 * f1.next(), 4, kRate);
                b.setBandpass(1600 + 600 * f2.next(), 5, kRate);
            } else {
                f1.next();
                f2.next();
            }
            double df = f0 * (1 + 0.08 * pitch.next()) / kRate;
            ph += df;
            ph -= std::floor(ph);
            double src = sawBlep(ph, df) + 0.2 * rng->bipolar();
            // Cutting off the negative half leaves pauses between syllables. The phrase gate is
            // shut below -0.3 and fully open from 0.2, with a ramp between, so talking starts and
            // stops without a click.
            double s = std::max(0.0, syll.next()), on = std::clamp(phrase.next() * 2 + 0.6, 0.0, 1.0);
            return (a.process(src) + 0.6 * b.process(src)) * s * on;
        }
    };
    return State(rng);
}

// Every voice is a full bed with a talker of its own, so both rendering time and loudness grow
// with the number of voices.
void crowdInto(Loop& loop, Rng& rng, int voices, double gain) {
    for (int v = 0; v < voices; ++v) loop.bed(gain, talker(rng));
}

}  // namespace

// Wind over open ground; base, gust, whistle and hiss shape desert, winter and blizzard.
Audio renderWind(const SoundRow& row) {
    const Params& p = row.params;
    Loop loop(row);
    Rng rng(row.seed());
    loop.bed(1.0, windBed(rng, {p.num("base", 600), p.num("gust", 0.6), p.num("whistle", 0.1), p.num("hiss", 0.1),
                                p.num("rumble", 0.3)}));
    // The test is needed because scatter lays at least one call even at a rate of 0.
    if (p.num("birds", 0) > 0) loop.scatter(rng, p.num("birds", 0), 0.02, 0.06, birdCall);
    return loop.audio();
}

Audio renderCreek(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    struct Babble {
        Rng* rng; PinkNoise pink; Biquad bp, lp; SmoothRandom am;
        explicit Babble(Rng& r) : rng(&r), am(r, 7, kRate) { bp.setBandpass(1300, 0.6, kRate); lp.setLowpass(450, 0.7, kRate); }
        double operator()(double) {
            double w = rng->bipolar();
            return bp.process(w) * (0.5 + 0.35 * am.next()) + lp.process(pink.next(*rng)) * 0.8;
        }
    };
    loop.bed(0.5, Babble(rng));
    // The values are base, gust, whistle, hiss and rumble, in that order; the whistle is off here,
    // leaving a soft breeze behind the water.
    loop.bed(0.25, windBed(rng, {500, 0.5, 0.0, 0.03, 0.1}));
    loop.scatter(rng, 45, 0.02, 0.08, bubble);
    loop.scatter(rng, row.params.num("birds", 0.5), 0.05, 0.14, birdCall);
    loop.reverb(0.5, 0.5, 0.2);
    return loop.audio();
}

Audio renderTraffic(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    loop.bed(0.5, cityRumble(rng));
    // Over a 40 second loop the default rates give 18 cars and 5 horns (4.8 rounded). Long passes
    // overlap and wrap round the seam.
    loop.scatter(rng, row.params.num("cars", 0.45), 0.3, 0.7, carPass);
    loop.scatter(rng, row.params.num("horns", 0.12), 0.05, 0.12, horn);
    loop.reverb(0.6, 0.5, 0.25);
    return loop.audio();
}

// Rain on a roof and ground; thunder=N adds N claps (the first one near).
Audio renderRain(const SoundRow& row) {
    const Params& p = row.params;
    Loop loop(row);
    Rng rng(row.seed());
    struct Shower {
        Rng* rng; PinkNoise pink; Biquad hp, lp, roof; SmoothRandom am; double heavy;
        Shower(Rng& r, double h) : rng(&r), am(r, 0.3, kRate), heavy(h) {
            hp.setHighpass(900, 0.7, kRate); lp.setLowpass(7500, 0.7, kRate); roof.setLowpass(320, 0.7, kRate);
        }
        double operator()(double) {
            double w = rng->bipolar();
            // heavy scales the bright hiss but not the low roof noise, so lighter rain also sounds
            // duller. The same value sets the number of drops below.
            return lp.process(hp.process(w)) * (0.8 + 0.2 * am.next()) * heavy + roof.process(pink.next(*rng)) * 0.9;
        }
    };
    const double heavy = p.num("heavy", 1.0);
    loop.bed(0.6, Shower(rng, heavy));
    loop.scatter(rng, 140 * heavy, 0.02, 0.09, plink);
    loop.scatter(rng, 3, 0.1, 0.2, plink);  // drips off the eaves
    if (p.num("wind", 0) > 0) loop.bed(p.num("wind", 0), windBed(rng, {400, 0.8, 0.05, 0.1, 0.4}));
    const int claps = int(p.num("thunder", 0));
    // Each clap has an equal slice of the loop and starts 5 to 40 percent into it: with three in
    // 30 seconds, the second falls between 10.5 and 14. With no claps the body, and its division,
    // is never reached.
    for (int k = 0; k < claps; ++k)
        loop.event(thunderClap(rng, k == 0), row.seconds * (k + rng.range(0.05, 0.4)) / claps, k == 0 ? 1.0 : 0.7);
    loop.reverb(0.5, 0.6, 0.15);
    return loop.audio();
}

// Room tone: mains hum, air handling and, with clock=1, a wall clock.
Audio renderRoomTone(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    struct Tone {
        Rng* rng; PinkNoise pink; Biquad lp, vent;
        explicit Tone(Rng& r) : rng(&r) { lp.setLowpass(300, 0.7, kRate); vent.setBandpass(420, 1.2, kRate); }
        double operator()(double t) {
            double hum = 0.05 * sine(50 * t) + 0.03 * sine(100 * t) + 0.01 * sine(150 * t);
            return hum + lp.process(pink.next(*rng)) * 0.7 + vent.process(rng->bipolar()) * 0.25;
        }
    };
    loop.bed(1.0, Tone(rng));
    if (row.params.num("clock", 0) > 0) {
        // The spacing stretches to fit a whole number of ticks, so the gap across the seam equals
        // the others: 20.4 seconds hold 20 ticks, 1.02 apart.
        int ticks = int(std::lround(row.seconds));  // one a second, evenly around the loop
        for (int k = 0; k < ticks; ++k) {
            Signal tick = beep(k % 2 ? 2400 : 2100, 0.006);
            loop.event(tick, row.seconds * k / ticks, 0.08);
        }
    }
    loop.reverb(0.3, 0.6, 0.2);
    return loop.audio();
}

Audio renderSirens(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    loop.bed(0.4, cityRumble(rng));
    loop.bed(0.15, windBed(rng, {500, 0.5, 0.0, 0.02, 0.1}));
    const int sirens = int(row.params.num("sirens", 3));
    // Every siren starts in the first half of its own slice, which spreads them out, though they
    // may last long enough to overlap.
    for (int k = 0; k < sirens; ++k) loop.event(siren(rng), row.seconds * (k + rng.range(0, 0.5)) / sirens, rng.range(0.12, 0.25));
    loop.reverb(0.85, 0.5, 0.5);
    return loop.audio();
}

// A radio playing in another room: the radio song through a small speaker and a wall.
Audio renderRadio(const SoundRow& row) {
    // Works on a copy, as the row belongs to the caller; length and seed stay those of the
    // ambience.
    SoundRow song = row;
    song.params.set("style", "radio");
    Audio music = renderSong(song);
    Loop loop(row);
    // The song is interleaved stereo, averaged here to one channel. This assigns rather than adds,
    // so it has to come before any bed or event.
    for (size_t i = 0; i < loop.n; ++i) loop.mix[i] = 0.5f * (music.samples[2 * i] + music.samples[2 * i + 1]);
    Biquad hp1, hp2, lp1, lp2;
    hp1.setHighpass(380, 0.7, kRate);
    hp2.setHighpass(380, 0.7, kRate);
    lp1.setLowpass(2400, 0.8, kRate);
    lp2.setLowpass(1800, 0.7, kRate);
    // The order matters: bass goes first so that it does not drive the tanh, and the low-passes
    // follow to dull the harmonics the distortion adds. Hiss and crackle are laid later and escape
    // all of this.
    loop.filter([&](double x) { return lp2.process(lp1.process(std::tanh(2.0 * hp2.process(hp1.process(x))))); });
    Rng rng(row.seed());
    struct Hiss {
        Rng* rng; Biquad bp;
        explicit Hiss(Rng& r) : rng(&r) { bp.setBandpass(3000, 0.8, kRate); }
        double operator()(double) { return bp.process(rng->bipolar()); }
    };
    loop.bed(0.03, Hiss(rng));
    loop.scatter(rng, 6, 0.02, 0.05, plink);  // crackle
    loop.reverb(0.35, 0.6, 0.3);
    return loop.audio();
}

Audio renderJungle(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    struct Insects {
        Rng* rng; Biquad cicada, air; SmoothRandom swell; double rate;
        explicit Insects(Rng& r) : rng(&r), swell(r, 0.12, kRate), rate(r.range(38, 48)) {
            cicada.setBandpass(5600, 6, kRate); air.setLowpass(1800, 0.7, kRate);
        }
        double operator()(double t) {
            double w = rng->bipolar();
            double pulse = 0.5 + 0.5 * sine(rate * t);
            return cicada.process(w) * pulse * (0.55 + 0.45 * swell.next()) * 1.5 + air.process(w) * 0.1;
        }
    };
    loop.bed(0.6, Insects(rng));
    loop.scatter(rng, 1.2, 0.06, 0.16, cricket);
    loop.scatter(rng, 0.6, 0.1, 0.25, birdCall);
    loop.scatter(rng, 0.5, 0.1, 0.25, frog);
    loop.reverb(0.7, 0.4, 0.35);
    return loop.audio();
}

// A ward: heart monitor at a steady rate, a ventilator breathing, room tone.
Audio renderHospital(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    // Whole numbers of beats and breaths per loop keep both rhythms seamless.
    const int beats = std::max(1, int(std::lround(row.seconds / row.params.num("beat", 0.8))));
    // A 30 second loop gives 7.5, rounded to 8 breaths of 3.75 seconds each.
    const int breaths = std::max(1, int(std::lround(row.seconds / 4.0)));
    struct Ward {
        Rng* rng; PinkNoise pink; Biquad lp, vent; double breathPeriod;
        Ward(Rng& r, double period) : rng(&r), breathPeriod(period) {
            lp.setLowpass(300, 0.7, kRate); vent.setBandpass(900, 0.8, kRate);
        }
        double operator()(double t) {
            // One half sine per breath, zero at both ends; squaring it below makes the air start
            // and stop more gently.
            double b = std::sin(kPi * std::fmod(t, breathPeriod) / breathPeriod);
            return lp.process(pink.next(*rng)) * 0.5 + vent.process(rng->bipolar()) * 0.35 * b * b + 0.02 * sine(50 * t);
        }
    };
    loop.bed(1.0, Ward(rng, row.seconds / breaths));
    for (int k = 0; k < beats; ++k) loop.event(beep(980, 0.09), row.seconds * k / beats, 0.18);
    loop.event(bell(660, 0.7), row.seconds * 0.6, 0.06);  // a call chime down the corridor
    loop.event(bell(523, 0.9), row.seconds * 0.6 + 0.35, 0.06);
    loop.reverb(0.45, 0.6, 0.25);
    return loop.audio();
}

Audio renderCrowd(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    crowdInto(loop, rng, int(row.params.num("voices", 18)), 0.25);
    Biquad lp;
    lp.setLowpass(3200, 0.7, kRate);
    // Run before the city bed is added, so only the voices are dulled.
    loop.filter([&](double x) { return lp.process(x); });
    loop.bed(0.3, cityRumble(rng));
    loop.reverb(0.75, 0.5, 0.35);
    return loop.audio();
}

// A street at night: far traffic, crickets, a buzzing lamp, a siren a long way off.
Audio renderNightStreet(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    loop.bed(0.35, cityRumble(rng));
    loop.bed(0.12, windBed(rng, {450, 0.6, 0.02, 0.02, 0.2}));
    // The lamp is a plain sum of three harmonics and takes nothing from rng, so changing it leaves
    // the later random events as they are.
    loop.bed(1.0, [](double t) { return 0.012 * (sine(120 * t) + 0.5 * sine(240 * t) + 0.3 * sine(360 * t)); });
    loop.scatter(rng, 0.9, 0.03, 0.07, cricket);
    loop.scatter(rng, 0.12, 0.1, 0.2, carPass);
    loop.event(siren(rng), row.seconds * 0.3, 0.07);
    loop.reverb(0.8, 0.5, 0.35);
    return loop.audio();
}

Audio renderCity(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    loop.bed(0.45, cityRumble(rng));
    crowdInto(loop, rng, 5, 0.05);
    loop.scatter(rng, 0.25, 0.2, 0.45, carPass);
    loop.scatter(rng, 0.1, 0.04, 0.08, horn);
    loop.scatter(rng, 0.35, 0.03, 0.08, birdCall);
    loop.reverb(0.7, 0.5, 0.3);
    return loop.audio();
}

// The challenge range: a low, uneasy drone over a breeze.
Audio renderRangeDrone(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    struct Drone {
        // The starting phases are staggered so the four saws do not jump at the same moment.
        Biquad lp; SmoothRandom sweep; double ph[4] = {0, 0.3, 0.6, 0.9}; size_t i = 0;
        explicit Drone(Rng& r) : sweep(r, 0.07, kRate) {}
        double operator()(double) {
            // The first two differ by 0.48 Hz, which makes them beat about once every two seconds.
            static const double freqs[4] = {73.42, 73.9, 110.0, 146.0};  // D2, a beating D2, A2, a sour D3
            if (i++ % 32 == 0) lp.setLowpass(260 + 180 * sweep.next(), 1.4, kRate);
            double v = 0;
            for (int k = 0; k < 4; ++k) {
                ph[k] += freqs[k] / kRate;
                ph[k] -= std::floor(ph[k]);
                v += sawBlep(ph[k], freqs[k] / kRate) * (k == 3 ? 0.3 : 0.6);
            }
            return lp.process(v);
        }
    };
    loop.bed(0.5, Drone(rng));
    loop.bed(0.5, windBed(rng, {550, 0.6, 0.05, 0.05, 0.2}));
    // Rounding to a whole number of heartbeats keeps the rhythm across the seam: 21 seconds give
    // 11, about 1.91 apart.
    const int pulses = std::max(1, int(std::lround(row.seconds / 2.0)));
    Rng drum(row.seed() + 1);
    for (int k = 0; k < pulses; ++k) {  // a slow heartbeat thud
        Signal thud(size_t(0.5 * kRate));
        double ph = 0;
        for (size_t i = 0; i < thud.size(); ++i) {
            // The pitch drops quickly from 85 Hz towards 45, which gives the thud its knock.
            ph += (45 + 40 * expDecay(secondsAt(i), 0.04)) / kRate;
            thud[i] = float(sine(ph) * attackDecay(secondsAt(i), 0.004, 0.15));
        }
        loop.event(thud, row.seconds * k / pulses, 0.35);
        // The softer second beat reuses the same buffer and starts before the half second of the
        // first has ended; the two simply add.
        loop.event(thud, row.seconds * k / pulses + 0.28, 0.2);
    }
    loop.reverb(0.8, 0.5, 0.3);
    return loop.audio();
}

Audio renderHarbour(const SoundRow& row) {
    Loop loop(row);
    Rng rng(row.seed());
    struct Water {
        Rng* rng; PinkNoise pink; Biquad lp, slap; SmoothRandom wave;
        explicit Water(Rng& r) : rng(&r), wave(r, 0.35, kRate) { lp.setLowpass(550, 0.7, kRate); slap.setBandpass(900, 1, kRate); }
        double operator()(double) {
            double w = 0.5 + 0.5 * wave.next();
            // Cubing w keeps the slaps for the wave crests: at half height they have an eighth of
            // their full strength. The wash follows the same wave, so both move together.
            return lp.process(pink.next(*rng)) * (0.4 + 0.6 * w) + slap.process(rng->bipolar()) * w * w * w * 0.5;
        }
    };
    loop.bed(0.8, Water(rng));
    loop.bed(0.2, windBed(rng, {500, 0.5, 0.05, 0.03, 0.2}));
    loop.scatter(rng, 12, 0.02, 0.06, bubble);
    loop.scatter(rng, row.params.num("gulls", 0.25), 0.08, 0.18, gullCall);
    loop.scatter(rng, 0.3, 0.05, 0.1, creak);
    loop.event(bell(830, 1.4), row.seconds * 0.15, 0.05);
    // Half a loop after the first bell, so the tolling stays evenly spaced when the loop repeats.
    loop.event(bell(830, 1.4), row.seconds * 0.65, 0.04);
    loop.event(shipHorn(2.5), row.seconds * 0.45, 0.12);
    loop.reverb(0.8, 0.5, 0.3);
    return loop.audio();
}

}  // namespace ls::sound
