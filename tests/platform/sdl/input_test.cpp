// Finger numbering, tilt emulation, the input queue and the recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/sdl/fingers.h"
#include "platform/sdl/input_queue.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/tilt.h"

namespace ls {
namespace {

// The ids passed in are arbitrary, such as 9001 or -5, while the numbers handed out stay small and
// are reused. With 9001 on the pointer, 42 gets 1 and 7 gets 2. Releasing 42 frees 1, which -5
// then takes. When 9001 lifts, 7 and -5 still hold 2 and 1, so 11 gets 3 even though the pointer
// number is free.
TEST(FingerMap, FirstFingerIsThePointerOthersTakeTheLowestFreeNumber) {
    FingerMap m;
    EXPECT_EQ(m.press(9001, true), kPointerFinger);  // a tap also clicks
    EXPECT_EQ(m.press(42, true), 1);
    EXPECT_EQ(m.press(7, true), 2);
    EXPECT_EQ(m.press(42, true), 1);  // already down: same number
    EXPECT_EQ(m.find(7), 2);
    EXPECT_EQ(m.release(42), 1);
    EXPECT_EQ(m.press(-5, true), 1);  // the freed number comes back first
    EXPECT_EQ(m.release(9001), kPointerFinger);
    // The pointer goes only to the first finger of a gesture: fingers are still down.
    EXPECT_EQ(m.press(11, true), 3);
    // An id that is not down gives -1 from both calls, which a caller must tell apart from a
    // finger number.
    EXPECT_EQ(m.release(12345), -1);
    EXPECT_EQ(m.find(12345), -1);
}

TEST(FingerMap, MouseHoldingThePointerAndTooManyFingers) {
    FingerMap m;
    EXPECT_EQ(m.press(1, false), 1);  // the mouse button is down: touches start at 1
    // Id 1 already holds number 1, so ids and numbers run in step here and the loop uses up every
    // touch number.
    for (int64_t id = 2; id <= kLastTouchFinger; ++id) EXPECT_EQ(m.press(id, false), int(id));
    EXPECT_EQ(m.press(99, false), -1);  // no number left: ignored
    // The refused press left no entry behind, so lifting that finger has no number to give back.
    EXPECT_EQ(m.release(99), -1);
    // Clearing forgets all held fingers without their releases, so the next press counts as the
    // first of a new gesture and may take the pointer again.
    m.clear();
    EXPECT_EQ(m.press(5, true), kPointerFinger);
}

// The product is taken in double and compared with the nearest whole number. 0.123f lands within a
// few millionths of 123 and passes, while 0.1234f gives about 123.4 and fails. The tolerance
// absorbs the rounding of the float itself.
bool onThousandths(float v) {
    double k = double(v) * 1000.0;
    return std::fabs(k - std::round(k)) < 1e-3;
}

// A step normally reports a reading when it has changed, but the first one reports the rest
// position so that the game starts with a value. The y of the reading carries the z axis.
TEST(TiltEmulator, FirstStepGivesTheRestReadingThenOnlyChanges) {
    TiltEmulator t;
    auto first = t.step();
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->x, 0);
    EXPECT_FLOAT_EQ(first->y, TiltEmulator::kRestZ);
    EXPECT_FALSE(t.step());  // at rest, nothing new
}

TEST(TiltEmulator, LeaningEasesTowardsTheTargetAndBack) {
    TiltEmulator t;
    // Takes away the initial rest reading, so that xs collects nothing but the changes caused by
    // the lean.
    t.step();
    t.setLean({1, 0});  // aim right: x goes negative
    std::vector<float> xs;
    // Sixty steps are more than the easing needs. Steps after it settles return nothing and add no
    // entry.
    for (int i = 0; i < 60; ++i)
        if (auto r = t.step()) {
            xs.push_back(r->x);
            EXPECT_TRUE(onThousandths(r->x) && onThousandths(r->y));
            EXPECT_FLOAT_EQ(r->y, TiltEmulator::kRestZ);
        }
    ASSERT_GE(xs.size(), 5u);
    EXPECT_LT(xs.front(), 0);
    // The first reading must lie strictly between -0.25 and 0.
    EXPECT_GT(xs.front(), -0.5f * 0.5f);  // eased, not a jump
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LT(xs[i], xs[i - 1]);  // steadily further
    EXPECT_FLOAT_EQ(xs.back(), -TiltEmulator::kMaxLean);  // settles on the target exactly
    // The lean is still held, yet a settled reading is not reported again.
    EXPECT_FALSE(t.step());

    t.setLean({0, 0});
    // Starting from the current reading keeps last meaningful even if no step reports a change.
    Vec2 last = t.reading();
    for (int i = 0; i < 60; ++i)
        if (auto r = t.step()) last = *r;
    EXPECT_FLOAT_EQ(last.x, 0);

    t.setLean({0, 1});  // aim up: z rises from rest
    for (int i = 0; i < 60; ++i)
        if (auto r = t.step()) last = *r;
    EXPECT_FLOAT_EQ(last.y, TiltEmulator::kRestZ + TiltEmulator::kMaxLean);
    // The clamp works on each axis by itself: both reach the full kMaxLean, where a limit on the
    // length of the lean would leave each one short. Lean x changes sign on its way to the reading
    // and lean y does not.
    t.setLean({-3, -3});  // clamped to a full lean
    for (int i = 0; i < 60; ++i)
        if (auto r = t.step()) last = *r;
    EXPECT_FLOAT_EQ(last.x, TiltEmulator::kMaxLean);
    EXPECT_FLOAT_EQ(last.y, TiltEmulator::kRestZ - TiltEmulator::kMaxLean);
}

// Readings are divided by g, not by the length of the vector: 0.5 g and 0.8 g come out as 0.5 and
// 0.8 in size. z is the negated az. x is the negated ay in landscape, ay with its sign kept when
// flipped, and ax with its sign kept in portrait.
TEST(DeviceTilt, DeviceAxesBecomeLandscapeXAndZ) {
    const float g = 9.80665f;
    struct Case {
        const char* what;
        float ax, ay, az;
        ScreenTurn turn;
        // The expected z is compared with the y of the returned Vec2.
        float x, z;
    };
    const Case cases[] = {
        {"face up on a table", 0, 0, g, ScreenTurn::Landscape, 0, -1},
        {"landscape, right edge tipped down", 0, 0.5f * g, 0.8f * g, ScreenTurn::Landscape, -0.5f, -0.8f},
        {"flipped landscape, right edge tipped down", 0, -0.5f * g, 0.8f * g, ScreenTurn::LandscapeFlipped, -0.5f, -0.8f},
        {"portrait, right edge tipped down", -0.5f * g, 0, 0.8f * g, ScreenTurn::Portrait, -0.5f, -0.8f},
        {"upright in front of the player", 0, 0, 0, ScreenTurn::Landscape, 0, 0},
    };
    for (const Case& c : cases) {
        Vec2 t = deviceAccelToTilt(c.ax, c.ay, c.az, c.turn);
        EXPECT_NEAR(t.x, c.x, 1e-5) << c.what;
        EXPECT_NEAR(t.y, c.z, 1e-5) << c.what;
    }
    // Rounds to the nearest thousandth: -0.8996 becomes -0.9, where cutting off digits would give
    // -0.899.
    EXPECT_FLOAT_EQ(quantizeTilt(0.12345f), 0.123f);
    EXPECT_FLOAT_EQ(quantizeTilt(-0.8996f), -0.9f);
}

ScriptEvent ev(ScriptEvent::Kind kind, float x, float y, int finger = 0) {
    ScriptEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.finger = finger;
    return e;
}

// Seven pushes leave five events. A press ends a run of moves, so the move to 7 cannot overwrite
// the move to 6 that came before the press, and the order of moves, presses and lifts survives.
TEST(InputQueue, KeepsOnlyTheLastOfARunOfMovesPerFinger) {
    using K = ScriptEvent::Kind;
    InputQueue q;
    q.push(ev(K::Move, 1, 1));
    q.push(ev(K::Move, 2, 2));  // replaces the first
    q.push(ev(K::Move, 5, 5, 1));  // another finger: kept
    q.push(ev(K::Move, 6, 6, 1));  // replaces that
    q.push(ev(K::Down, 6, 6, 1));
    q.push(ev(K::Move, 7, 7, 1));  // after a down: kept
    q.push(ev(K::Up, 7, 7, 1));
    auto got = q.take();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].x, 2);
    EXPECT_EQ(got[1].x, 6);
    EXPECT_EQ(got[1].finger, 1);
    EXPECT_EQ(got[2].kind, K::Down);
    EXPECT_EQ(got[3].x, 7);
    EXPECT_EQ(got[4].kind, K::Up);
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(q.take().empty());
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ScriptRecorder, WritesLinesTheScriptReaderReadsBackExactly) {
    std::string file = ::testing::TempDir() + "/sdl_recorder_test.txt";
    ScriptRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(file, {"recorded in a test", "seed 7"}, error)) << error;
    std::vector<ScriptEvent> events;
    using K = ScriptEvent::Kind;
    events.push_back(ev(K::Tilt, 0, -0.9f));
    events.push_back(ev(K::Down, 352.8f, 256.125f, 0));
    // One third has no short decimal form, so it comes back equal only if enough digits are
    // written; a float can need nine significant ones.
    events.push_back(ev(K::Move, 1.0f / 3.0f, 639.99f, 9));
    events.push_back(ev(K::Up, -80, 700, 9));
    ScriptEvent key;
    key.kind = K::Key;
    key.key = DeviceKey::Back;
    events.push_back(key);
    for (size_t i = 0; i < events.size(); ++i) {
        // Integer division gives ticks 1, 1, 2, 2, 3, so events sharing a tick are covered too.
        events[i].tick = int64_t(i / 2 + 1);
        rec.write(events[i]);
        // Every line is on disk as soon as it is written (a crash keeps it).
        auto sofar = parseScript(readAll(file), nullptr);
        ASSERT_TRUE(sofar);
        // The two header lines start with # and add no events, so the count follows the writes
        // from 1 to 5.
        EXPECT_EQ(sofar->size(), i + 1);
    }
    rec.close();
    std::string text = readAll(file);
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(text.rfind("# recorded in a test\n# seed 7\n", 0), 0u);
    auto back = parseScript(text, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ((*back)[i].tick, events[i].tick);
        EXPECT_EQ((*back)[i].kind, events[i].kind);
        EXPECT_EQ((*back)[i].x, events[i].x);  // bit for bit
        EXPECT_EQ((*back)[i].y, events[i].y);
        if (events[i].kind != K::Tilt && events[i].kind != K::Key) {
            EXPECT_EQ((*back)[i].finger, events[i].finger);
        }
    }
    EXPECT_EQ((*back)[4].key, DeviceKey::Back);
    std::remove(file.c_str());
}

TEST(ScriptRecorder, AnUnwritableFileIsOneLineNamingIt) {
    ScriptRecorder rec;
    std::string error;
    EXPECT_FALSE(rec.open("/nonexistent-dir/rec.txt", {}, error));
    EXPECT_EQ(error, "record: cannot write /nonexistent-dir/rec.txt");
    EXPECT_FALSE(rec.isOpen());
    rec.write(ScriptEvent{});  // harmless
}

TEST(MixerSound, LoopCountsAndStartOffsets) {
    // The game's count is the total number of plays, while the mixer counts repeats after the
    // first, so 5 becomes 4. Zero and negative counts still play once. From 10000 up the result is
    // -1, which SDL_mixer takes as looping forever.
    const struct {
        int loops, mixer;
    } loops[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {5, 4}, {9999, 9998}, {10000, -1}, {999999, -1}};
    for (const auto& c : loops) EXPECT_EQ(mixerLoops(c.loops), c.mixer) << c.loops;

    // 44100 frames per second of 4 bytes (16-bit stereo); a 1 s sound.
    const unsigned total = 44100 * 4;
    // Times are cut down to whole frames: 0.05 ms is 2.205 frames, so 2 frames or 8 bytes, and
    // 999.99 ms is 44099 frames or 176396 bytes. Negative times start at 0, and times at or past
    // the end give the full length.
    const struct {
        double ms;
        unsigned bytes;
    } starts[] = {{0, 0}, {-5, 0}, {0.05, 8}, {0.01, 0}, {500, 88200}, {999.99, 176396},
                  {1000, total}, {5000, total}};
    for (const auto& c : starts) EXPECT_EQ(startOffsetBytes(c.ms, 44100, 4, total), c.bytes) << c.ms;
    // Offsets always fall on whole sample frames.
    for (double ms = 0; ms < 1000; ms += 7.3) EXPECT_EQ(startOffsetBytes(ms, 44100, 4, total) % 4, 0u);
    // NaN fails every ordered comparison, so it can slip past range checks, and converting it to
    // an integer is undefined.
    EXPECT_EQ(startOffsetBytes(std::nan(""), 44100, 4, total), 0u);
}

}  // namespace
}  // namespace ls
