// One-shot effects: shots, weapon mechanics, scope, breath, UI blips, chimes and stings.
// All of them start sounding on their first sample.

#include <algorithm>
#include <sstream>

#include "tools/soundgen/recipes.h"

namespace ls::sound {

namespace {

// The clips, filters and reverb here all run at this rate, so times in seconds are multiplied by
// it to get sample counts.
constexpr int kRate = 44100;

// Allocates the whole clip as silence. The length is fixed here, 0.5 s giving 22050 samples, and
// the renderers fill or add into it without growing it.
Audio monoOf(const SoundRow& row) {
    Audio a;
    a.rate = kRate;
    a.samples.assign(size_t(row.seconds * kRate), 0.f);
    return a;
}

// A short fade at the very end so a clip never stops on a non-zero sample.
void fadeTail(Signal& x, double seconds = 0.01) {
    // Clips shorter than the fade are faded over their whole length. The loop runs backwards from
    // the end: i = 0 multiplies the last sample by 0, and the gain rises towards 1 further in.
    size_t n = std::min(x.size(), size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) x[x.size() - 1 - i] *= float(double(i) / double(n));
}

// Adds the reverb on top of the untouched dry signal. The shortest comb is 1116 samples, so the
// first wet sound comes about 25 ms in and the attack stays sharp. The clip is not lengthened, so
// a tail running past its end is cut off.
void addReverb(Signal& x, double room, double damp, double wet) {
    if (wet <= 0) return;
    Reverb rv(kRate, room, damp);
    for (float& s : x) s = float(s + wet * rv.process(s));
}

// ---- mechanical parts, shared by reloads and the draw ----

Signal metalClick(Rng& rng, double pitch, double weight) {
    Signal out(size_t(0.08 * kRate));
    Biquad bp;
    bp.setBandpass(3500 * pitch, 1.2, kRate);
    // The ratios are not whole numbers (3720 / 2150 is about 1.73), so the ring sounds like struck
    // metal and not like a musical note.
    const double partials[] = {2150, 3720, 5310};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = bp.process(rng.bipolar()) * 2.2 * expDecay(t, 0.002);
        for (double f : partials) v += 0.18 * sine(f * pitch * t) * expDecay(t, 0.012);
        v += weight * sine(130 * t) * expDecay(t, 0.02);
        out[i] = float(v);
    }
    return out;
}

// Built like metalClick, but with lower partials, slower decays and a fixed 140 Hz thump, so it
// needs a longer buffer: 0.15 s against 0.08 s.
Signal heavyClack(Rng& rng, double pitch) {
    Signal out(size_t(0.15 * kRate));
    Biquad bp;
    bp.setBandpass(1800 * pitch, 1.0, kRate);
    const double partials[] = {910, 1650, 2870};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = bp.process(rng.bipolar()) * 2.0 * expDecay(t, 0.008);
        for (double f : partials) v += 0.2 * sine(f * pitch * t) * expDecay(t, 0.03);
        v += 0.7 * sine(140 * t) * expDecay(t, 0.025);
        out[i] = float(v);
    }
    return out;
}

Signal slideScrape(Rng& rng, double pitch, double dur, bool rising) {
    Signal out(size_t(dur * kRate));
    Biquad bp;
    SmoothRandom rough(rng, 90, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate, u = t / dur;
        // Before the pitch factor, the band climbs from 1200 to 2700 Hz when rising, and otherwise
        // drops from 2700 to 1300 Hz.
        double fc = pitch * (rising ? 1200 + 1500 * u : 2700 - 1400 * u);
        // Retuned on each sample; the filter keeps its memory between calls, so the sweep has no
        // steps.
        bp.setBandpass(fc, 2.0, kRate);
        // The absolute value folds the random curve, so the level wanders between 0.55 and 1 and
        // the scrape never drops out.
        double grit = 0.55 + 0.45 * std::fabs(rough.next());
        out[i] = float(bp.process(rng.bipolar()) * grit * window(t, 0, dur, 0.015) * 0.9);
    }
    return out;
}

Signal rustle(Rng& rng, double dur) {
    Signal out(size_t(dur * kRate));
    Biquad lp;
    lp.setLowpass(2200, 0.7, kRate);
    SmoothRandom flutter(rng, 35, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double f = flutter.next();
        // The window opens 10 ms before the clip, so at t = 0 the 30 ms rise is a third done and
        // the gain is already 0.25. Squaring the flutter makes uneven swells over a floor of 0.3.
        out[i] = float(lp.process(rng.bipolar()) * (0.3 + f * f) * window(t, -0.01, dur, 0.03) * 0.8);
    }
    return out;
}

// One event of a mechanism line: kind@time or kind@time/duration.
struct MechEvent { std::string kind; double at = 0, dur = 0.15; };

std::vector<MechEvent> parseEvents(const std::string& text) {
    std::vector<MechEvent> out;
    std::stringstream ss(text);
    for (std::string tok; std::getline(ss, tok, ',');) {
        MechEvent e;
        size_t at = tok.find('@');
        if (at == std::string::npos) throw SoundError("event '" + tok + "' lacks @time");
        e.kind = tok.substr(0, at);
        std::string when = tok.substr(at + 1);
        size_t slash = when.find('/');
        try {
            // Without a slash, find returns npos and substr takes the whole string.
            e.at = std::stod(when.substr(0, slash));
            if (slash != std::string::npos) e.dur = std::stod(when.substr(slash + 1));
        } catch (const std::exception&) {
            throw SoundError("event '" + tok + "' has a bad time");
        }
        out.push_back(e);
    }
    return out;
}

// ---- tones ----

struct Note { std::vector<int> pitches; double at = 0, dur = -1; };

std::vector<Note> parseNotes(const std::string& text) {
    std::vector<Note> out;
    std::stringstream ss(text);
    for (std::string tok; std::getline(ss, tok, ',');) {
        Note n;
        size_t at = tok.find('@');
        if (at == std::string::npos) throw SoundError("note '" + tok + "' lacks @time");
        std::stringstream chord(tok.substr(0, at));
        // Stays outside the try block below, so a bad pitch keeps its own message and is not
        // reported as a bad time.
        for (std::string p; std::getline(chord, p, '+');) n.pitches.push_back(parseNoteName(p));
        std::string when = tok.substr(at + 1);
        size_t slash = when.find('/');
        try {
            n.at = std::stod(when.substr(0, slash));
            if (slash != std::string::npos) n.dur = std::stod(when.substr(slash + 1));
        } catch (const std::exception&) {
            throw SoundError("note '" + tok + "' has a bad time");
        }
        out.push_back(n);
    }
    return out;
}

// One voice of a timbre at frequency f, time t into the note, held for `hold` seconds.
using Timbre = double (*)(double f, double t, double hold, double tau, double& phase);

// Frequency modulation at 3.5 times the note gives inharmonic overtones. The index decays faster
// than the loudness, so the strike is bright and the ring gets purer. Dividing by kTwoPi turns
// radians into cycles, the unit sine() takes.
double bellVoice(double f, double t, double, double tau, double&) {
    double idx = 2.2 * expDecay(t, tau * 0.6);
    return (sine(f * t + idx * sine(3.5 * f * t) / kTwoPi) + 0.25 * sine(2.0 * f * t)) * attackDecay(t, 0.001, tau);
}
// The overtone at 2.76 times the note fades sooner than the note itself, leaving a plain sine at
// the end.
double chimeVoice(double f, double t, double, double tau, double&) {
    return (sine(f * t) + 0.4 * sine(2.76 * f * t) * expDecay(t, tau * 0.3)) * attackDecay(t, 0.001, tau);
}
// The modulator runs at twice the note, so the sidebands fall on odd harmonics. As the index
// decays, the tone mellows towards a sine.
double pluckVoice(double f, double t, double, double tau, double&) {
    double idx = 3.0 * expDecay(t, tau * 0.4);
    return sine(f * t + idx * sine(2.0 * f * t) / kTwoPi) * attackDecay(t, 0.0015, tau);
}
double squareVoice(double f, double t, double hold, double tau, double& ph) {
    // Phase is accumulated and wrapped because squareBlep needs it in [0, 1). The caller must
    // therefore step t one sample at a time and keep a separate phase for each pitch.
    ph += f / kRate;
    ph -= std::floor(ph);
    // The release starts from the level the envelope had reached at hold, so there is no jump when
    // the note is let go.
    double env = t < hold ? attackDecay(t, 0.002, tau * 4) : attackDecay(hold, 0.002, tau * 4) * expDecay(t - hold, tau);
    return 0.6 * squareBlep(ph, f / kRate) * env;
}
double brassVoice(double f, double t, double hold, double tau, double& ph) {
    ph += f / kRate;
    ph -= std::floor(ph);
    double ph2 = ph * 1.003 - std::floor(ph * 1.003);
    double rise = t < 0.012 ? 0.5 - 0.5 * std::cos(kPi * t / 0.012) : 1.0;
    double env = t < hold ? rise * (0.75 + 0.25 * expDecay(t, 0.2)) : 0.75 * expDecay(t - hold, tau);
    // At full envelope the mix is all saw; at 0.5 it is 0.675 saw, with the rest a sine at the
    // same phase.
    double bright = 0.35 + 0.65 * env;
    // Brightness follows loudness: a cheap stand-in for a lip-buzz filter.
    double v = sawBlep(ph, f / kRate) + sawBlep(ph2, f / kRate);
    return 0.35 * env * (v * bright + (1 - bright) * sine(ph) * 2.0);
}
double sineVoice(double f, double t, double hold, double tau, double&) {
    return sine(f * t) * attackDecay(t, 0.002, tau);
}

const std::pair<const char*, Timbre> kTimbres[] = {
    {"bell", bellVoice}, {"chime", chimeVoice}, {"pluck", pluckVoice},
    {"square", squareVoice}, {"brass", brassVoice}, {"sine", sineVoice},
};

// Names must match exactly, including case; an unknown one stops the render with an error.
Timbre findTimbre(const std::string& name) {
    for (auto& [n, fn] : kTimbres)
        if (name == n) return fn;
    throw SoundError("unknown timbre '" + name + "'");
}

}  // namespace

// A rifle-type shot: supersonic crack, muzzle blast, low boom and a rolling outdoor tail.
Audio renderGunshot(const SoundRow& row) {
    const Params& p = row.params;
    const double crack = p.num("crack", 1), boom = p.num("boom", 1), body = p.num("body", 60);
    const double tail = p.num("tail", 0.6), bright = p.num("bright", 3500), snap = p.num("snap", 0.004);
    const double blastTau = p.num("blast", 0.03);
    Audio a = monoOf(row);
    // All layers draw from this one generator, so adding, removing or reordering a draw changes
    // the noise in the rest of the clip for the same seed.
    Rng rng(row.seed());
    Biquad crackHp, blastLp, boomLp, tailLp;
    crackHp.setHighpass(bright, 0.7, kRate);
    blastLp.setLowpass(2600, 0.7, kRate);
    boomLp.setLowpass(320, 0.7, kRate);
    BrownNoise brown;
    SmoothRandom roll(rng, 14, kRate);
    double boomPhase = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        double t = double(i) / kRate;
        // One noise value feeds both the crack and the blast, so the two layers move together as
        // one event. The boom and the tail draw their own from the brown source.
        double w = rng.bipolar();
        double v = 0;
        // Falls in a straight line from +crack at t = 0 through zero at 0.6 ms to nearly -crack at
        // 1.2 ms.
        if (t < 0.0012) v += crack * (1.0 - 2.0 * t / 0.0012);  // the N-wave of the crack
        v += crack * crackHp.process(w) * 1.6 * expDecay(t, snap);
        v += blastLp.process(w) * attackDecay(t, 0.0004, blastTau);
        // The boom starts at 2.6 times body and sinks to body, for the default 156 Hz down to 60
        // Hz. Summing the frequency into a phase keeps the wave continuous while it glides.
        boomPhase += body * (1.0 + 1.6 * expDecay(t, 0.025)) / kRate;
        v += boom * 0.9 * sine(boomPhase) * attackDecay(t, 0.002, 0.11);
        v += boom * 0.8 * boomLp.process(brown.next(rng)) * attackDecay(t, 0.004, 0.22);
        // The cutoff sinks from 1200 towards 300 Hz, twice as fast as the tail fades, so the tail
        // gets duller as it gets quieter.
        tailLp.setLowpass(300 + 900 * expDecay(t, tail * 0.5), 0.7, kRate);
        double r = 0.6 + 0.4 * roll.next();
        v += 0.35 * tailLp.process(brown.next(rng)) * r * attackDecay(t, 0.02, tail);
        a.samples[i] = float(v);
    }
    // Reverb goes before the fade, so the fade also brings the reverb tail to zero at the end of
    // the clip.
    addReverb(a.samples, p.num("room", 0.7), 0.4, p.num("wet", 0.3));
    fadeTail(a.samples, 0.05);
    return a;
}

// Clicks, clacks and slides laid out on a time line: reloads and the draw.
Audio renderMechanism(const SoundRow& row) {
    const Params& p = row.params;
    const double pitch = p.num("pitch", 1);
    Audio a = monoOf(row);
    Rng rng(row.seed());
    // Events share one generator and are rendered in text order, so swapping two of them changes
    // their noise even if their times stay the same. Overlapping events add up, and samples past
    // the end of the clip are dropped.
    for (const MechEvent& e : parseEvents(p.str("events", ""))) {
        long at = long(e.at * kRate);
        // A tick is the same click, half as high again in pitch, without the thump and at a lower
        // level.
        if (e.kind == "tick") mixInto(a.samples, metalClick(rng, pitch * 1.5, 0.0), at, 0.45, false);
        else if (e.kind == "click") mixInto(a.samples, metalClick(rng, pitch, 0.3), at, 0.8, false);
        else if (e.kind == "clack") mixInto(a.samples, heavyClack(rng, pitch), at, 1.0, false);
        else if (e.kind == "slide") mixInto(a.samples, slideScrape(rng, pitch, e.dur, true), at, 0.35, false);
        else if (e.kind == "slideback") mixInto(a.samples, slideScrape(rng, pitch, e.dur, false), at, 0.35, false);
        else if (e.kind == "rustle") mixInto(a.samples, rustle(rng, e.dur), at, 0.5, false);
        else if (e.kind == "rack") {  // pull back, then the spring slams it home
            mixInto(a.samples, slideScrape(rng, pitch, e.dur, true), at, 0.4, false);
            mixInto(a.samples, metalClick(rng, pitch, 0.2), at + long(e.dur * kRate), 0.7, false);
            mixInto(a.samples, heavyClack(rng, pitch * 1.2), at + long((e.dur + 0.05) * kRate), 0.8, false);
        } else {
            throw SoundError("unknown mechanism event '" + e.kind + "'");
        }
    }
    addReverb(a.samples, 0.3, 0.6, p.num("wet", 0.15));
    fadeTail(a.samples);
    return a;
}

// Swept band of noise with a lens click at the start or end: the scope going up or down.
Audio renderWhoosh(const SoundRow& row) {
    const Params& p = row.params;
    const double f0 = p.num("f0", 400), f1 = p.num("f1", 2500), q = p.num("q", 1.6);
    const std::string click = p.str("click", "none");
    Audio a = monoOf(row);
    Rng rng(row.seed());
    PinkNoise pink;
    Biquad bp1, bp2;  // two in series: a narrower band that the ear follows as it moves
    const double T = row.seconds;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        double t = double(i) / kRate, u = t / T;
        // Moves by equal ratios, so the sweep sounds even: from 400 to 2500 Hz the halfway point
        // is 1000 Hz. Both ends must be above zero.
        double fc = f0 * std::pow(f1 / f0, u);
        // Retuning once in 16 samples saves most of the trigonometry and still gives about 2750
        // updates a second.
        if (i % 16 == 0) {
            bp1.setBandpass(fc, q, kRate);
            bp2.setBandpass(fc, q, kRate);
        }
        // Begins at sin(0.18 pi), about 0.54, so the sound is present from the first sample; the
        // last tenth is ramped down to zero.
        double env = std::sin(kPi * (0.18 + 0.8 * u)) * (u > 0.9 ? (1.0 - u) / 0.1 : 1.0);
        a.samples[i] = float(bp2.process(bp1.process(pink.next(rng) + 0.3 * rng.bipolar())) * env * 2.0);
    }
    if (click == "start") mixInto(a.samples, metalClick(rng, 1.3, 0.1), 0, 1.0, false);
    if (click == "end") {
        mixInto(a.samples, metalClick(rng, 1.6, 0.0), 0, 0.5, false);  // the hand on the scope
        // Starting 0.1 s before the end leaves room for the whole 0.08 s click.
        mixInto(a.samples, metalClick(rng, 1.3, 0.1), long((T - 0.1) * kRate), 1.0, false);
    }
    addReverb(a.samples, 0.25, 0.5, 0.2);
    fadeTail(a.samples);
    return a;
}

// Breathing in or out: noise through two moving formants under a breath-shaped envelope.
Audio renderBreath(const SoundRow& row) {
    const Params& p = row.params;
    // Any value other than "in" is rendered as breathing out.
    const bool in = p.str("phase", "in") == "in";
    Audio a = monoOf(row);
    Rng rng(row.seed());
    PinkNoise pink;
    Biquad f1, f2, hp;
    hp.setHighpass(250, 0.7, kRate);
    SmoothRandom wobble(rng, 3, kRate);
    const double T = row.seconds;
    const double formA = in ? 1400 : 900, formB = in ? 2700 : 1900;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        double t = double(i) / kRate, u = t / T;
        // One slow drift of up to 8 percent moves both formants together, so their spacing keeps
        // its proportion.
        double w = 1.0 + 0.08 * wobble.next();
        // Breathing in raises the lower formant from 1400 to 1610 Hz; breathing out lowers it from
        // 900 to 810 Hz, before the wobble.
        f1.setBandpass(formA * w * (in ? 1.0 + 0.15 * u : 1.0 - 0.1 * u), 2.0, kRate);
        f2.setBandpass(formB * w, 2.5, kRate);
        // In: starts audibly, swells, closes quickly. Out: opens at once and trails away.
        double env = in ? (0.3 + 0.7 * std::sin(0.5 * kPi * std::min(1.0, u / 0.75))) * (u > 0.85 ? (1 - u) / 0.15 : 1)
                        : (0.5 + 0.5 * std::min(1.0, u / 0.08)) * std::pow(1 - u, 1.6);
        double src = 0.6 * pink.next(rng) + 0.4 * rng.bipolar();
        double v = f1.process(src) + 0.6 * f2.process(src);
        a.samples[i] = float(hp.process(v) * env * 3.0);
    }
    fadeTail(a.samples);
    return a;
}

// A UI blip: a short sine with a pitch glide and a touch of noise for the edge.
Audio renderBlip(const SoundRow& row) {
    const Params& p = row.params;
    const double f0 = p.num("f0", 1500), f1 = p.num("f1", 1000), tau = p.num("tau", 0.02);
    const double noise = p.num("noise", 0.2);
    Audio a = monoOf(row);
    Rng rng(row.seed());
    Biquad hp;
    hp.setHighpass(2500, 0.7, kRate);
    double phase = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch decays from f0 towards f1: with the defaults it starts at 1500 Hz and is near
        // 1184 Hz after 20 ms. Accumulating the phase avoids jumps during the glide.
        phase += (f1 + (f0 - f1) * expDecay(t, tau)) / kRate;
        double v = sine(phase) * attackDecay(t, 0.0005, tau);
        // The noise dies in under a third of the time of the tone, so it is heard only as an edge
        // on the attack.
        v += noise * hp.process(rng.bipolar()) * expDecay(t, tau * 0.3);
        a.samples[i] = float(v);
    }
    fadeTail(a.samples, 0.005);
    return a;
}

// Notes and chords in a timbre: chimes, the upgrade arpeggio, win and fail stings.
// notes=E6@0,B6@0.07 or C4+G4@0.45/1.2 (pitches@start[/held seconds]).
Audio renderTones(const SoundRow& row) {
    const Params& p = row.params;
    // Looked up before any rendering, so a wrong name fails at once.
    const Timbre voice = findTimbre(p.str("timbre", "bell"));
    const double tau = p.num("decay", 0.3), whoosh = p.num("whoosh", 0), bend = p.num("bend", 0);
    Audio a = monoOf(row);
    Rng rng(row.seed());
    for (const Note& n : parseNotes(p.str("notes", ""))) {
        long start = long(n.at * kRate);
        // A note without a duration is held to the end of the clip: at 0.45 s in a 1.2 s clip,
        // hold is 0.75 s.
        double hold = n.dur > 0 ? n.dur : row.seconds - n.at;
        // Keeps the power of a chord close to that of a single note; two pitches get about 0.71
        // each.
        double gain = 1.0 / std::sqrt(double(n.pitches.size()));
        for (int pitch : n.pitches) {
            // Only the square and brass voices use this phase; the random start keeps the waves of
            // a chord from lining up. It is drawn for the other timbres too, so the generator
            // advances equally for each of them.
            double phase = rng.uniform();
            for (long i = start; i < long(a.samples.size()); ++i) {
                double t = double(i - start) / kRate;
                // Bend is in semitones, is reached when the hold ends and then stays: -2 takes the
                // frequency passed for A4 from 440 to 392 Hz. The lower limit of 0.01 avoids
                // dividing by a zero hold.
                double f = midiToHz(pitch + bend * std::min(1.0, t / std::max(hold, 0.01)));
                a.samples[size_t(i)] += float(gain * voice(f, t, hold, tau, phase));
            }
        }
    }
    if (whoosh > 0) {  // a rising swell of air under the first notes
        PinkNoise pink;
        Biquad bp;
        for (size_t i = 0; i < a.samples.size() && double(i) / kRate < whoosh; ++i) {
            double u = double(i) / kRate / whoosh;
            // Rises three octaves, from 500 to 4000 Hz, over the length of the whoosh.
            bp.setBandpass(500 * std::pow(8.0, u), 1.2, kRate);
            // The level starts at 0.3 and reaches zero at u = 1, so the swell ends without a click
            // where the loop stops.
            a.samples[i] += float(bp.process(pink.next(rng)) * (0.3 + 0.7 * u) * (1 - u * u) * 2.0);
        }
    }
    addReverb(a.samples, p.num("room", 0.6), 0.4, p.num("wet", 0.35));
    fadeTail(a.samples, 0.03);
    return a;
}

// Gives MIDI numbers, the scale midiToHz expects: A4 is 12 * 5 + 9 = 69, C#4 is 61, and Cb4 is 59,
// the same as B3.
int parseNoteName(const std::string& name) {
    // Semitones above C, because octave numbers change at C; A and B are therefore the highest of
    // their octave.
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw SoundError("bad note name '" + name + "'");
    int semis = letters[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') semis++, i++;
    else if (name[i] == 'b') semis--, i++;
    // Catches a name that ends after its accidental, such as "C#", which passes the length check
    // above.
    if (i >= name.size()) throw SoundError("bad note name '" + name + "'");
    int octave = 0;
    for (; i < name.size(); ++i) {
        // Only digits are accepted, so a negative octave such as "C-1" is rejected.
        if (name[i] < '0' || name[i] > '9') throw SoundError("bad note name '" + name + "'");
        octave = octave * 10 + (name[i] - '0');
    }
    return 12 * (octave + 1) + semis;
}

}  // namespace ls::sound
