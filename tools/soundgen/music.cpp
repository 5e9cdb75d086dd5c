// A small sequencer for the menu music, the credits theme and the radio in one level:
// chord progression, pad, bass, drums, arpeggio and a generated lead melody.
// Notes that ring past the end wrap to the start, so every song loops without a seam.

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/soundgen/recipes.h"

namespace ls::sound {

namespace {

// Shared by the instruments and the mix, so note buffers can be added sample by sample without
// resampling.
constexpr int kRate = 44100;

// ---- instruments: each renders one note into its own buffer ----

Signal kick(Rng& rng) {
    Signal s(size_t(0.45 * kRate));
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Phase is counted in cycles and summed step by step because the pitch is falling;
        // sine(frequency * t) with a changing frequency would give the wrong pitch.
        ph += (48 + 110 * expDecay(t, 0.035)) / kRate;
        s[i] = float(sine(ph) * attackDecay(t, 0.001, 0.22) + 0.3 * rng.bipolar() * expDecay(t, 0.002));
    }
    return s;
}

Signal snare(Rng& rng) {
    Signal s(size_t(0.35 * kRate));
    Biquad bp;
    bp.setBandpass(3000, 0.7, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] = float(0.5 * sine(185 * t) * expDecay(t, 0.05) + 1.2 * bp.process(rng.bipolar()) * expDecay(t, 0.1));
    }
    return s;
}

Signal hat(Rng& rng, bool open) {
    Signal s(size_t((open ? 0.3 : 0.08) * kRate));
    Biquad hp;
    hp.setHighpass(7000, 0.7, kRate);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(hp.process(rng.bipolar()) * expDecay(double(i) / kRate, open ? 0.1 : 0.018));
    return s;
}

Signal tom(Rng& rng, double f) {
    Signal s(size_t(1.0 * kRate));
    Biquad lp;
    lp.setLowpass(400, 0.7, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch starts at up to 1.6 times f and settles on f, so lowTom drops from about 104
        // Hz to 65 Hz.
        ph += f * (1 + 0.6 * expDecay(t, 0.04)) / kRate;
        s[i] = float(sine(ph) * attackDecay(t, 0.002, 0.35) + 0.5 * lp.process(rng.bipolar()) * expDecay(t, 0.05));
    }
    return s;
}

// Held-note envelope: raised-cosine attack, hold, exponential release after `hold`.
double heldEnv(double t, double attack, double hold, double release) {
    // The release multiplies this attack curve instead of replacing it, so a note whose hold is
    // shorter than its attack still has no step at t = hold.
    double a = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    return t < hold ? a : a * std::exp(-(t - hold) / release);
}

Signal bass(double f, double hold) {
    // The extra 0.3 s is five times the 0.06 s release constant, so the tail is below 1% when the
    // buffer ends.
    Signal s(size_t((hold + 0.3) * kRate));
    Biquad lp;
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        ph += f / kRate;
        ph -= std::floor(ph);
        // The cutoff slides down towards 180 Hz. Recomputing the filter every 32 samples, about
        // 0.7 ms, follows the slide closely without paying for new coefficients on each sample.
        if (i % 32 == 0) lp.setLowpass(180 + 900 * expDecay(t, 0.09), 1.1, kRate);
        double v = 0.6 * sawBlep(ph, f / kRate) + 0.7 * sine(ph);
        s[i] = float(lp.process(v) * heldEnv(t, 0.004, hold, 0.06));
    }
    return s;
}

Signal pad(Rng& rng, double f, double hold, double cutoff) {
    Signal s(size_t((hold + 1.2) * kRate));
    Biquad lp;
    lp.setLowpass(cutoff, 0.6, kRate);
    // Three saws 0.6% apart, about 10 cents, beat slowly against each other. The random start
    // phases below keep them from lining up at the start of every note.
    const double detune[] = {0.994, 1.0, 1.006};
    double ph[3] = {rng.uniform(), rng.uniform(), rng.uniform()};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, v = 0;
        for (int k = 0; k < 3; ++k) {
            double df = f * detune[k] / kRate;
            ph[k] += df;
            ph[k] -= std::floor(ph[k]);
            v += sawBlep(ph[k], df);
        }
        s[i] = float(lp.process(v) * 0.3 * heldEnv(t, 0.5, hold, 0.4));
    }
    return s;
}

Signal pluck(double f, double tau) {
    Signal s(size_t((tau * 5 + 0.05) * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The modulation index fades faster than the note itself, so the pluck starts bright and
        // ends close to a pure sine. Dividing by kTwoPi turns the index from radians into the
        // cycles that sine takes.
        double idx = 2.5 * expDecay(t, tau * 0.3);
        s[i] = float(sine(f * t + idx * sine(2 * f * t) / kTwoPi) * attackDecay(t, 0.002, tau));
    }
    return s;
}

// Short bowed string for the cinematic ostinato.
Signal stab(double f, double hold) {
    Signal s(size_t((hold + 0.2) * kRate));
    Biquad lp;
    lp.setLowpass(1600, 0.8, kRate);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        ph += f / kRate;
        ph -= std::floor(ph);
        s[i] = float(lp.process(sawBlep(ph, f / kRate)) * heldEnv(t, 0.006, hold, 0.05) * (0.7 + 0.3 * expDecay(t, 0.05)));
    }
    return s;
}

Signal lead(double f, double hold, bool soft) {
    Signal s(size_t((hold + 0.35) * kRate));
    Biquad lp;
    lp.setLowpass(soft ? 1800 : 2800, 0.9, kRate);
    double ph = 0, ph2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Vibrato is off for the first 0.15 s and reaches its full 0.6% at 0.45 s, so short notes
        // stay straight and only long ones waver.
        double vib = 1.0 + 0.006 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3)) * sine(5.2 * t);
        double df = f * vib / kRate;
        ph += df; ph -= std::floor(ph);
        // Runs at half speed. The hard voice uses it for a square an octave below the note; the
        // soft voice doubles it back to the note's own pitch.
        ph2 += df * 0.5; ph2 -= std::floor(ph2);
        double v = soft ? 0.8 * sine(ph) + 0.25 * triangle(ph2 * 2) + 0.1 * sawBlep(ph, df)
                        : 0.5 * sawBlep(ph, df) + 0.3 * squareBlep(ph2, df * 0.5) + 0.3 * sine(ph);
        s[i] = float(lp.process(v) * heldEnv(t, soft ? 0.04 : 0.012, hold, 0.12));
    }
    return s;
}

// FM electric piano: a soft tine over a warm body.
Signal piano(double f, double hold) {
    Signal s(size_t((hold + 0.8) * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double idx = 1.4 * expDecay(t, 0.5);
        double v = sine(f * t + idx * sine(f * t) / kTwoPi) + 0.15 * sine(14 * f * t) * expDecay(t, 0.03);
        // The key-up release multiplies the natural decay, so a held note fades anyway and a
        // released one fades faster.
        double env = attackDecay(t, 0.003, 1.2) * (t < hold ? 1.0 : std::exp(-(t - hold) / 0.25));
        s[i] = float(v * env);
    }
    return s;
}

// ---- harmony ----

struct Chord { int root = 0; bool minor = false; };

// The name must begin with a letter from A to G, since it indexes the table directly. "Bb" gives
// (11 + 11) % 12 = 10; "Dm" gives root 2 and minor. Without an 'm' after the root the chord is
// major.
Chord parseChord(std::string_view name) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};
    Chord c;
    c.root = letters[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == 'b') c.root = (c.root + 11) % 12, ++i;
    if (i < name.size() && name[i] == '#') c.root = (c.root + 1) % 12, ++i;
    c.minor = i < name.size() && name[i] == 'm';
    return c;
}

// Triad pitches with the root in the octave starting at `base` (a MIDI C).
std::array<int, 3> triad(Chord c, int base) {
    // Dm with base 48 gives 50, 53, 57. The root stays within base to base + 11, so upper notes
    // may pass the octave.
    int r = base + c.root;
    return {r, r + (c.minor ? 3 : 4), r + 7};
}

bool isChordTone(Chord c, int pitch) {
    // The second modulo keeps the interval in 0 to 11 even when pitch lies below the root, where %
    // alone would be negative.
    int pc = ((pitch - c.root) % 12 + 12) % 12;
    return pc == 0 || pc == 7 || pc == (c.minor ? 3 : 4);
}

// Scale tones that do not rub a semitone against the chord: safe passing notes.
bool fitsChord(Chord c, const std::vector<int>& scale, int pitch) {
    int pc = ((pitch % 12) + 12) % 12;
    // The scale test comes before the chord test, so a chord tone outside the scale is refused. In
    // the menu song the C sharp of the A chord can fall on strong beats, which use isChordTone,
    // but not on weak ones.
    if (std::find(scale.begin(), scale.end(), pc) == scale.end()) return false;
    if (isChordTone(c, pitch)) return true;
    // Over Dm in the menu scale, G passes because neither neighbour is in the chord, while E is
    // refused because it lies a semitone below F.
    return !isChordTone(c, pitch + 1) && !isChordTone(c, pitch - 1);
}

// ---- the mix ----

struct Mix {
    size_t n;
    // Derived from the song length, not from a set tempo: 64 s over the menu's 128 beats gives
    // 22050 samples, or 0.5 s, per beat.
    double samplesPerBeat;
    // left and right hold the dry mix; send is the mono feed for the reverb. All three are n
    // frames long.
    Signal left, right, send;
    Mix(size_t frames, int beats) : n(frames), samplesPerBeat(double(frames) / beats), left(frames), right(frames), send(frames) {}
    double beatSeconds() const { return samplesPerBeat / kRate; }
    void place(const Signal& note, double beat, double gain, double pan, double reverb) {
        // Rounds from the absolute beat each time, so rounding errors cannot add up over the song.
        long at = long(std::lround(beat * samplesPerBeat));
        // Maps pan from -1..1 to an angle of 0..pi/2, so cos and sin keep the total power
        // constant: the centre gives 0.707 on each side. The reverb feed ignores pan.
        double a = (pan + 1) * 0.25 * kPi;
        mixInto(left, note, at, gain * std::cos(a), true);
        mixInto(right, note, at, gain * std::sin(a), true);
        mixInto(send, note, at, gain * reverb, true);
    }
};

// A drum line over one bar as sixteenths: 'x' hit, 'o' accent-free soft hit, '.' rest.
void drumBar(Mix& m, Rng& rng, std::string_view grid, int bar, double gain, double pan, double reverb,
             Signal (*voice)(Rng&)) {
    // Each character is a quarter of a beat, so index 6 in bar 2 lands on beat 9.5. Every hit is
    // rendered afresh and draws new noise, which keeps repeats from sounding identical.
    for (size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] == '.') continue;
        double g = grid[i] == 'o' ? gain * 0.5 : gain;
        m.place(voice(rng), bar * 4 + i * 0.25, g, pan, reverb);
    }
}

// These wrappers fix the extra arguments of hat and tom to fit the function pointer that drumBar
// takes.
Signal closedHat(Rng& r) { return hat(r, false); }
Signal lowTom(Rng& r) { return tom(r, 65); }
Signal midTom(Rng& r) { return tom(r, 98); }

// beat counts from the start of the song and len is in beats; pitch is a MIDI note.
struct MelodyNote { double beat, len; int pitch; };

// A four-bar phrase: rhythm from a small bank, strong beats on chord tones,
// weak ones stepping through safe scale tones. The same seed over the same chords
// gives the same phrase, which is how motifs come back.
std::vector<MelodyNote> phrase(const std::vector<Chord>& chords, int firstBar, uint64_t seed,
                               const std::vector<int>& scale, int low, int high) {
    struct Hit { int at, len; };  // eighths within a bar
    // The number of rhythms must match the rng.below(5) draws that index them.
    static const std::vector<std::vector<Hit>> rhythms = {
        {{0, 3}, {3, 1}, {4, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 3}, {7, 1}},
        {{0, 6}, {6, 2}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 4}},
    };
    Rng rng(seed);
    // Bars 1 and 2 each draw a rhythm, -1 repeats the rhythm of bar 1, and -2 closes the phrase on
    // a single long note.
    const int shape[4] = {rng.below(5), rng.below(5), -1, -2};
    std::vector<MelodyNote> out;
    int prev = (low + high) / 2;
    for (int b = 0; b < 4; ++b) {
        int bar = firstBar + b;
        Chord c = chords[size_t(bar) % chords.size()];
        std::vector<Hit> hits = shape[b] >= 0 ? rhythms[size_t(shape[b])]
                              : shape[b] == -1 ? rhythms[size_t(shape[0])] : std::vector<Hit>{{0, 6}};
        for (Hit h : hits) {
            // Eighths 0 and 4 are the first and third beats of the bar.
            bool strong = h.at == 0 || h.at == 4;
            int target = prev + (rng.below(7) - 3);
            int best = prev;
            // Searches outwards from the target and tries the upper pitch first. On a strong beat
            // over Dm, target 67 fails, as do 68 and 66, then 69 is taken before 65 is tried. If
            // nothing fits, the previous pitch is repeated.
            for (int d = 0; d < 12; ++d) {
                int cands[2] = {target + d, target - d};
                bool found = false;
                for (int p : cands) {
                    if (p < low || p > high) continue;
                    if (strong ? isChordTone(c, p) : fitsChord(c, scale, p)) { best = p; found = true; break; }
                }
                if (found) break;
            }
            // The next note steps from the pitch actually chosen, not from the target, so the line
            // moves in small steps.
            prev = best;
            out.push_back({bar * 4 + h.at * 0.5, h.len * 0.5, best});
        }
    }
    return out;
}

// ---- songs ----

enum Part : unsigned { kPad = 1, kOstinato = 2, kBass = 4, kDrums = 8, kArp = 16, kLead = 32,
                       kFill = 64, kPiano = 128, kBigTom = 256 };

// toBar is exclusive, parts is a set of Part bits, and melodySeed matters only when kLead is among
// them.
struct Section { int fromBar, toBar; unsigned parts; uint64_t melodySeed; };

// A whole song as data. bars times four beats is spread over the row's length, so sections should
// stay within 0 to bars.
struct SongPlan {
    std::vector<std::string_view> progression;  // one chord per bar, repeated
    std::vector<int> scale;                     // pitch classes
    std::vector<Section> sections;
    int bars;
    std::string_view kick, snare, hats;         // one bar of sixteenths each
    // Selects more than the lead sound: it also darkens the pads, thins the bass, lowers the snare
    // and hats and changes the reverb.
    bool softLead;
    // Inclusive MIDI range of the melody; phrase starts from its middle.
    int leadLow, leadHigh;
};

// The section at bar 24 is six bars long, so it fits one four-bar phrase, and bars 28 and 29 play
// without a new melody.
const SongPlan kMenu = {
    {"Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A", "A"},
    {2, 4, 5, 7, 9, 10, 0},
    {{0, 8, kPad | kOstinato | kBigTom, 0},
     {8, 16, kPad | kOstinato | kBass | kDrums, 0},
     {16, 24, kPad | kBass | kDrums | kArp | kLead, 11},
     {24, 30, kPad | kBass | kDrums | kArp | kLead, 23},
     {30, 32, kPad | kOstinato | kBass | kFill, 0}},
    32, "x.....x...x.....", "........x.......", "o.o.o.o.o.o.o.o.", false, 62, 79,
};

const SongPlan kCredits = {
    {"C", "G", "Am", "F", "F", "C", "Dm", "G"},
    {0, 2, 4, 5, 7, 9, 11},
    {{0, 4, kPad | kPiano, 0},
     {4, 12, kPad | kPiano | kBass | kDrums | kLead, 5},
     {12, 20, kPad | kPiano | kBass | kDrums | kArp | kLead, 17},
     {20, 24, kPad | kPiano, 0}},
    24, "x.......x.......", "....o.......o...", "o.o.o.o.o.o.o.o.", true, 64, 81,
};

const SongPlan kRadio = {
    {"Am", "F", "C", "G"},
    {9, 11, 0, 2, 4, 5, 7},
    {{0, 8, kPiano | kBass | kDrums | kLead, 3}},
    8, "x...x...x...x...", "....x.......x...", "..x...x...x...x.", false, 64, 79,
};

struct SongStyle { const char* name; const SongPlan* plan; };
// A new song needs an entry here before the table's style parameter can select it.
const SongStyle kStyles[] = {{"menu", &kMenu}, {"credits", &kCredits}, {"radio", &kRadio}};

// The noise parts and pads draw from the one shared rng, so reordering these blocks or adding a
// hit changes the noise of everything rendered later.
void playBar(Mix& m, Rng& rng, const SongPlan& plan, int bar, unsigned parts) {
    const Chord c = parseChord(plan.progression[size_t(bar) % plan.progression.size()]);
    const double beat0 = bar * 4.0, bs = m.beatSeconds();
    const auto low = triad(c, 36), mid = triad(c, 48), high = triad(c, 60);
    if (parts & kPad)
        for (int p : mid) m.place(pad(rng, midiToHz(p), 4 * bs, plan.softLead ? 900 : 1300), beat0, 0.22, 0, 0.6);
    if (parts & kOstinato) {
        // Indexes into the triad. The fourth and eighth notes go up an octave.
        static const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i)
            m.place(stab(midiToHz(mid[size_t(order[i])] + (i % 4 == 3 ? 12 : 0)), 0.45 * bs), beat0 + i * 0.5,
                    i % 2 ? 0.16 : 0.22, -0.3, 0.35);
    }
    if (parts & kBigTom) m.place(tom(rng, 55), beat0, 0.9, 0, 0.7);
    if (parts & kBass) {
        if (plan.softLead) {
            m.place(bass(midiToHz(low[0]), 1.9 * bs), beat0, 0.5, 0, 0.05);
            // The fifth of the chord taken below the root: for C, 36 on the first beat and 43 - 12
            // = 31 on the third.
            m.place(bass(midiToHz(low[2] - 12), 1.9 * bs), beat0 + 2, 0.45, 0, 0.05);
        } else {
            for (int i = 0; i < 8; ++i)
                m.place(bass(midiToHz(low[0] + (i == 7 ? 7 : 0)), 0.4 * bs), beat0 + i * 0.5, i % 2 ? 0.4 : 0.5, 0, 0.05);
        }
    }
    if (parts & kDrums) {
        drumBar(m, rng, plan.kick, bar, 0.9, 0, 0.1, kick);
        drumBar(m, rng, plan.snare, bar, plan.softLead ? 0.35 : 0.55, 0.1, 0.4, snare);
        drumBar(m, rng, plan.hats, bar, plan.softLead ? 0.12 : 0.18, 0.35, 0.1, closedHat);
    }
    if (parts & kFill) {
        // In the menu song bar 30 plays the sparse low-tom pattern and bar 31 the dense mid-tom
        // one, building up to the loop point.
        drumBar(m, rng, bar % 2 ? "x.x.x.x.xxxxxxxx" : "x...x...x.x.x.x.", bar, 0.6, -0.2, 0.5, bar % 2 ? midTom : lowTom);
        if (bar % 2) m.place(hat(rng, true), beat0 + 3.5, 0.2, 0.3, 0.5);
    }
    if (parts & kArp)
        for (int i = 0; i < 16; ++i) {
            // A cycle of three chord tones over sixteen steps keeps shifting against the beat; the
            // last two steps of each eight jump up an octave.
            int p = high[size_t(i % 3)] + (i % 8 >= 6 ? 12 : 0);
            m.place(pluck(midiToHz(p), 0.12), beat0 + i * 0.25, 0.1, 0.4 * (i % 2 ? 1 : -1), 0.5);
        }
    if (parts & kPiano) {  // broken chord in eighths
        static const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i)
            m.place(piano(midiToHz(mid[size_t(order[i])] + (i >= 4 && order[i] == 0 ? 12 : 0)), 0.5 * bs),
                    beat0 + i * 0.5, 0.2, -0.25, 0.45);
    }
}

}  // namespace

// The song's bars fill exactly row.seconds, so the tempo follows from the table.
Audio renderSong(const SoundRow& row) {
    const std::string style = row.params.str("style", "menu");
    const SongPlan* plan = nullptr;
    for (const SongStyle& s : kStyles)
        if (style == s.name) plan = s.plan;
    if (!plan) throw SoundError("unknown song style '" + style + "'");

    const size_t frames = size_t(std::lround(row.seconds * kRate));
    Mix m(frames, plan->bars * 4);
    Rng rng(row.seed());
    std::vector<Chord> chords;
    for (auto name : plan->progression) chords.push_back(parseChord(name));

    for (const Section& sec : plan->sections) {
        // Melodies use their own generator inside phrase, so changing a melodySeed leaves the
        // drums and pads as they were.
        for (int bar = sec.fromBar; bar < sec.toBar; ++bar) playBar(m, rng, *plan, bar, sec.parts);
        if (!(sec.parts & kLead)) continue;
        for (int first = sec.fromBar; first + 4 <= sec.toBar; first += 4) {
            // Phrases A B A C: the first returns, the others vary.
            int k = (first - sec.fromBar) / 4;
            // Even k adds nothing and odd k adds itself. For melodySeed 11 the first two phrases
            // mix 87109 and 87110 into the row's seed.
            uint64_t seed = row.seed() ^ (sec.melodySeed * 7919 + uint64_t(k % 2 == 0 ? 0 : k));
            for (const MelodyNote& n : phrase(chords, first, seed, plan->scale, plan->leadLow, plan->leadHigh))
                m.place(lead(midiToHz(n.pitch), n.len * m.beatSeconds() * 0.92, plan->softLead), n.beat,
                        plan->softLead ? 0.32 : 0.36, 0.15, 0.55);
        }
    }

    // Both sides start from the same mono send. The differing last Reverb argument, 0 and 23, is
    // what makes the left and right tails differ.
    Signal wetL = m.send, wetR = m.send;
    Reverb rvL(kRate, plan->softLead ? 0.85 : 0.75, 0.45, 0), rvR(kRate, plan->softLead ? 0.85 : 0.75, 0.45, 23);
    processCyclic(wetL, [&](double x) { return rvL.process(x); });
    processCyclic(wetR, [&](double x) { return rvR.process(x); });

    Audio a;
    a.rate = kRate;
    a.channels = 2;
    a.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // tanh holds the sum of all parts within -1 to 1, bending loud moments instead of clipping
        // them: 2.0 becomes about 0.96, while 0.3 stays near 0.29.
        a.samples[2 * i] = float(std::tanh(m.left[i] + 0.6 * wetL[i]));
        a.samples[2 * i + 1] = float(std::tanh(m.right[i] + 0.6 * wetR[i]));
    }
    return a;
}

}  // namespace ls::sound
