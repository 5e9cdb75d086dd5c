// Renders the whole sound table in memory (voice lines aside) and checks what the game
// relies on: lengths, levels, effects sounding at once, loops without a seam, determinism.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/soundgen/generate.h"
#include "tools/soundgen/wav.h"

namespace ls::sound {
namespace {

const std::string kTable = LS_SOURCE_DIR "/assets/sounds/sounds.tsv";
const std::string kVoices = LS_SOURCE_DIR "/assets/sounds/voice.txt";

// Row i of the set describes audio i, so the two must keep the same order and length.
struct Rendered {
    SoundSet set;
    std::vector<Audio> audio;
};

// The table's sounds of one kind, rendered once per test program (ambiences and music
// take a few seconds, so each test asks only for the kinds it checks).
const Rendered& rendered(Kind kind) {
    // References into a std::map survive later insertions, so a caller's result stays valid while
    // other kinds are added.
    static std::map<Kind, Rendered> cache;
    auto it = cache.find(kind);
    if (it != cache.end()) return it->second;
    Rendered out;
    out.set = loadSoundSet(kTable, kVoices);
    // Rows of other kinds are dropped before rendering, which is where the time goes.
    std::erase_if(out.set.rows, [&](const SoundRow& s) { return s.kind != kind; });
    out.audio = renderAll(out.set, {}, 8);
    return cache[kind] = std::move(out);
}

// Samples are interleaved by frame: in stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
Signal channel(const Audio& a, int c) {
    Signal s(a.frames());
    for (size_t i = 0; i < s.size(); ++i) s[i] = a.samples[i * size_t(a.channels) + size_t(c)];
    return s;
}

// Takes a copy because nth_element reorders it. For 44098 values and q = 0.999 the index is 44053;
// q = 1 is held to the last one. The vector must not be empty.
double percentile(std::vector<double> v, double q) {
    auto at = v.begin() + long(std::min(v.size() - 1, size_t(q * double(v.size()))));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// How a looping signal behaves across its loop point, against the rest of it.
struct SeamReport { double jump, jumpLimit, bend, bendLimit, levelDb; };

// The limits come from the signal itself: a step or bend across the loop point may be no larger
// than the 99.9th percentile of those inside. A noisy bed is thus allowed more than a smooth one.
// The signal needs at least the 2205 samples of the level window.
SeamReport seamOf(const Signal& x) {
    const size_t n = x.size();
    std::vector<double> steps, bends;
    for (size_t i = 1; i + 1 < n; ++i) {
        steps.push_back(std::fabs(x[i] - x[i - 1]));
        bends.push_back(std::fabs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    SeamReport r;
    r.jump = std::fabs(x[0] - x[n - 1]);
    // Two second differences straddle the loop point, one centred on the last sample and one on
    // the first. The worse one counts, since a kink can click even where the values meet.
    r.bend = std::max(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), std::fabs(x[1] - 2 * x[0] + x[n - 1]));
    // The floor of 1e-4 keeps a very smooth or silent signal from failing on tiny differences.
    r.jumpLimit = std::max(percentile(steps, 0.999), 1e-4);
    r.bendLimit = std::max(percentile(bends, 0.999), 1e-4);
    const size_t w = 2205;  // 50 ms each side of the loop point
    // The added 1e-6 keeps a silent window away from zero before the conversion to decibels.
    r.levelDb = std::fabs(gainToDb(rmsOf(x, n - w, w) + 1e-6) - gainToDb(rmsOf(x, 0, w) + 1e-6));
    return r;
}

TEST(SeamCheck, CatchesALoopThatJumps) {
    Signal ramp(44100);
    Rng rng(3);
    // Each step of the ramp is only about 0.00002 plus the small noise, while the wrap falls by
    // about 0.8, far above the limit.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(0.8 * double(i) / ramp.size() + 0.01 * rng.bipolar());
    SeamReport r = seamOf(ramp);
    EXPECT_GT(r.jump, r.jumpLimit);
    // The same signal folded by the crossfade joins cleanly.
    Signal longer(44100 + 4410);
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = float(0.3 * std::sin(double(i) * 0.001) + 0.01 * rng.bipolar());
    // The 4410 samples beyond the loop length are the material the crossfade blends in.
    r = seamOf(loopCrossfade(longer, 44100, 4410));
    EXPECT_LE(r.jump, r.jumpLimit);
    EXPECT_LE(r.bend, r.bendLimit);
}

TEST(CyclicProcessing, ReverbTailWrapsToTheStart) {
    Signal x(22050, 0.f);
    x[x.size() - 10] = 1.f;  // a hit just before the loop point
    Reverb rv(44100, 0.8, 0.3);
    processCyclic(x, [&](double s) { return rv.process(s); });
    // The input is zero throughout this stretch, so any energy here is reverb carried over from
    // the end.
    EXPECT_GT(rmsOf(x, 0, 4410), 1e-4);  // its echo is heard after the wrap
}

TEST(RenderedSounds, HaveTheirLengthAndAreNotSilent) {
    for (Kind kind : {Kind::Effect, Kind::Ambience, Kind::Music}) {
        const Rendered& r = rendered(kind);
        // Stops before the loop, which indexes both lists with the same i.
        ASSERT_EQ(r.audio.size(), r.set.rows.size());
        for (size_t i = 0; i < r.audio.size(); ++i) {
            const SoundRow& s = r.set.rows[i];
            const Audio& a = r.audio[i];
            EXPECT_TRUE(a.rate == 44100 || a.rate == 22050) << s.name;
            // A sound of 0.3 s must have 13230 frames at 44100 Hz, or 6615 at 22050 Hz.
            EXPECT_EQ(a.frames(), size_t(std::lround(s.seconds * a.rate))) << s.name;
            EXPECT_GT(gainToDb(rmsOf(a.samples)), -40.0) << s.name;
            // ASSERT ends the test at the first bad sample, where EXPECT could print a failure for
            // each of thousands.
            for (float v : a.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << s.name;
            // Music passes here because its own minimum is checked below.
            const bool lengthFits = kind == Kind::Effect     ? s.seconds >= 0.05 && s.seconds <= 3.0
                                    : kind == Kind::Ambience ? s.seconds >= 10 && s.seconds <= 20
                                                             : true;
            EXPECT_TRUE(lengthFits) << s.name << " is " << s.seconds << " s";
            if (kind == Kind::Music) {
                EXPECT_GE(s.seconds, 60.0) << s.name;
                EXPECT_EQ(a.channels, 2) << s.name;
            }
        }
    }
}

TEST(RenderedSounds, EffectsStartAtOnceAndPeakAtTheirLevel) {
    const Rendered& r = rendered(Kind::Effect);
    for (size_t i = 0; i < r.audio.size(); ++i) {
        const SoundRow& s = r.set.rows[i];
        if (s.kind != Kind::Effect) continue;
        const Signal& x = r.audio[i].samples;
        Signal first(x.begin(), x.begin() + 220);  // 5 ms
        EXPECT_GT(gainToDb(peakOf(first)), -40.0) << s.name << " starts late";
        // A row that sets no peak is held to -1 dB.
        EXPECT_NEAR(gainToDb(peakOf(x)), s.params.num("peak", -1), 0.1) << s.name;
        EXPECT_LT(std::fabs(x.back()), 0.01) << s.name << " stops on a click";
    }
}

TEST(RenderedSounds, LoopsJoinWithoutAClick) {
    int loops = 0;
    for (Kind kind : {Kind::Ambience, Kind::Music}) {
        const Rendered& r = rendered(kind);
        for (size_t i = 0; i < r.audio.size(); ++i) {
            const SoundRow& s = r.set.rows[i];
            ASSERT_TRUE(s.loop) << s.name;
            ++loops;
            // Each channel is checked alone, because neighbouring samples of an interleaved stereo
            // signal belong to different channels.
            for (int c = 0; c < r.audio[i].channels; ++c) {
                SeamReport seam = seamOf(channel(r.audio[i], c));
                EXPECT_LE(seam.jump, seam.jumpLimit) << s.name << " channel " << c;
                EXPECT_LE(seam.bend, seam.bendLimit) << s.name << " channel " << c;
                // Beds keep their level across the loop point; music may change section there.
                if (kind == Kind::Ambience) {
                    EXPECT_LT(seam.levelDb, 6.0) << s.name;
                }
            }
        }
    }
    // Keeps the test from passing on an empty table. A new ambience or music row needs this count
    // raised.
    EXPECT_EQ(loops, 19);
}

TEST(RenderedSounds, AmbiencesSitNearTheirLevel) {
    const Rendered& r = rendered(Kind::Ambience);
    for (size_t i = 0; i < r.audio.size(); ++i) {
        const SoundRow& s = r.set.rows[i];
        if (s.kind != Kind::Ambience) continue;
        const double rms = gainToDb(rmsOf(r.audio[i].samples)), want = s.params.num("rms", -12);
        // The band is uneven: with the default of -12 dB, a level from -16 to -11.8 passes.
        EXPECT_LE(rms, want + 0.2) << s.name;
        EXPECT_GE(rms, want - 4.0) << s.name;
        EXPECT_LE(gainToDb(peakOf(r.audio[i].samples)), -0.99) << s.name;
    }
}

TEST(RenderedSounds, MusicHasNoLongSilence) {
    const Rendered& r = rendered(Kind::Music);
    for (size_t i = 0; i < r.audio.size(); ++i) {
        if (r.set.rows[i].kind != Kind::Music) continue;
        Signal left = channel(r.audio[i], 0);
        // Steps through whole blocks of 44100 samples, and a shorter remainder at the end is not
        // judged.
        for (size_t from = 0; from + 44100 <= left.size(); from += 44100)
            EXPECT_GT(gainToDb(rmsOf(left, from, 44100)), -35.0) << r.set.rows[i].name << " second " << from / 44100;
    }
}

TEST(RenderedSounds, SameTableSameBytesWhateverTheThreads) {
    // Every effect plus the ambiences with the most parts (the radio runs the sequencer).
    SoundSet subset = loadSoundSet(kTable, kVoices);
    std::erase_if(subset.rows, [](const SoundRow& s) {
        return s.kind != Kind::Effect && s.name != "ambience_thunder1" && s.name != "ambience_music1" &&
               s.name != "ambience_boat1";
    });
    // One thread against five: state shared between sounds, or a dependence on their order, would
    // show up as different bytes.
    std::vector<Audio> one = renderAll(subset, {}, 1), many = renderAll(subset, {}, 5);
    for (size_t k = 0; k < subset.rows.size(); ++k)
        EXPECT_EQ(encodeWav(one[k]), encodeWav(many[k])) << subset.rows[k].name;
}

TEST(RenderedSounds, SeedChangesTheNoise) {
    // Both rows ask for a gunshot of 0.3 s, so the files can differ only in their samples and not
    // in their length.
    SoundSet set = parseSoundSet("a effect no 0.3 yes gunshot\nb effect no 0.3 yes gunshot seed=99\n", "t.tsv", "", "v");
    std::vector<Audio> out = renderAll(set, {}, 2);
    EXPECT_NE(encodeWav(out[0]), encodeWav(out[1]));
}

// The files the build wrote, when this build has made them.
TEST(BuiltSounds, IndexListsEveryFileWithItsLength) {
    const std::string dir = LS_BINARY_DIR "/assets/sounds";
    std::ifstream index(dir + "/index.txt");
    if (!index) GTEST_SKIP() << "sounds not built yet";
    // The set is left unfiltered, so voice lines count here too.
    SoundSet set = loadSoundSet(kTable, kVoices);
    size_t lines = 0;
    for (std::string line; std::getline(index, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name, loop, kind;
        double seconds = 0;
        ASSERT_TRUE(in >> name >> seconds >> loop >> kind) << line;
        auto it = std::find_if(set.rows.begin(), set.rows.end(), [&](const SoundRow& s) { return s.name == name; });
        ASSERT_NE(it, set.rows.end()) << name;
        // The index writes the loop flag as yes or no, so the row's bool is turned into the same
        // words.
        EXPECT_EQ(loop, it->loop ? "yes" : "no") << name;
        Audio a = decodeWav(readFile(dir + "/" + name + ".wav"), name);
        // Compares the index with the file's real length, to within a millisecond.
        EXPECT_NEAR(a.seconds(), seconds, 0.001) << name;
        ++lines;
    }
    // Each line was matched to a row above; the equal count catches rows the index leaves out.
    EXPECT_EQ(lines, set.rows.size());
}

}  // namespace
}  // namespace ls::sound
