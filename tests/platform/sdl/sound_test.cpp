// The mixer sound service on SDL's silent "dummy" audio device, with WAV files made here.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/sdl/sdl_sound.h"
#include "platform/services/log.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit tone of `ms` milliseconds.
void writeTone(const fs::path& file, int ms) {
    const int rate = 22050;
    // The product is taken in 32 bits before the division, so ms must stay below about 194,000. A
    // 150 ms tone gives 3,307 frames, rounded down from 3,307.5, and 3000 ms gives 66,150.
    const uint32_t frames = uint32_t(rate) * uint32_t(ms) / 1000;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts all that follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8
    // of the data header make 36, then two bytes per frame. For 3000 ms that is 132,336.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // A square wave: 25 frames up and 25 down make a period of 50, so 22050 / 50 gives 441 Hz.
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t((i % 50) < 25 ? 4000 : -4000)));
}

class DeviceSoundTest : public ::testing::Test {
protected:
    // One folder per process: ctest runs the cases of this file side by side.
    fs::path dir = fs::path(::testing::TempDir()) / ("sdl_sound_test_" + std::to_string(::getpid()));
    std::unique_ptr<SoundService> sound;

    void SetUp() override {
        fs::create_directories(dir / "sounds");
        writeTone(dir / "sounds" / "short.wav", 150);
        writeTone(dir / "sounds" / "long.wav", 3000);
        // SDL reads this variable when its audio starts, so it has to be set before
        // openDeviceSound.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sound = openDeviceSound(files());
        // A skip leaves out the test body, but GoogleTest still calls TearDown, so TearDown has to
        // cope with a null sound.
        if (!sound) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    void TearDown() override {
        sound.reset();
        fs::remove_all(dir);
    }

    SoundFiles files() const {
        return [dir = dir](std::string_view name) { return (dir / "sounds" / (std::string(name) + ".wav")).string(); };
    }

    // Waits up to 3 s for a channel to end by itself.
    bool endsWithin3s(int channel) {
        for (int i = 0; i < 300; ++i) {
            if (!sound->isPlaying(channel)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(DeviceSoundTest, EachPlayHasItsOwnChannelAndStopsAlone) {
    int a = sound->play("long", 0, 1);
    int b = sound->play("long", 0, 1);  // the same sound overlapping itself
    EXPECT_NE(a, kNoChannel);
    EXPECT_NE(a, b);
    EXPECT_TRUE(sound->isPlaying(a));
    EXPECT_TRUE(sound->isPlaying(b));
    sound->stop(a);
    EXPECT_FALSE(sound->isPlaying(a));
    EXPECT_TRUE(sound->isPlaying(b));
    sound->stop(a);            // again: nothing
    sound->stop(kNoChannel);   // nothing
    sound->stop(12345);        // unknown: nothing
    EXPECT_TRUE(sound->isPlaying(b));
    sound->stopAll();
    EXPECT_FALSE(sound->isPlaying(b));
}

TEST_F(DeviceSoundTest, MoreSoundsThanTheFirstChannelsAllPlay) {
    std::vector<int> ids;
    // Each sound lasts 3 s and the plays start back to back, so all forty should still overlap
    // when they are checked.
    for (int i = 0; i < 40; ++i) ids.push_back(sound->play("long", 0, 1));
    for (int id : ids) EXPECT_TRUE(sound->isPlaying(id)) << id;
    sound->stopAll();
    // A mixer channel reused by a new play belongs to the new channel only.
    int fresh = sound->play("long", 0, 1);
    EXPECT_TRUE(sound->isPlaying(fresh));
    // The old numbers must stay dead while new sounds play, so that a stale number never reports
    // another sound as its own.
    for (int id : ids) EXPECT_FALSE(sound->isPlaying(id)) << id;
}

TEST_F(DeviceSoundTest, SoundsEndByThemselvesAfterTheirLoops) {
    int once = sound->play("short", 0, 1);
    int looped = sound->play("short", 0, 30);  // 4.5 s in all
    // The loop count is the total number of plays: once lasts 150 ms, looped 30 x 150 ms. That is
    // longer than this wait can take by its 3 s limit, so looped should still be going afterwards.
    EXPECT_TRUE(endsWithin3s(once));
    EXPECT_TRUE(sound->isPlaying(looped));
    int forever = sound->play("short", 0, 1000000);
    // 400 ms is more than two plays of the 150 ms file, so a sound still going by then has really
    // repeated.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(sound->isPlaying(forever));
    sound->stopAll();
}

TEST_F(DeviceSoundTest, StartPositionsSkipIntoTheSound) {
    int whole = sound->play("long", 0, 1);
    int late = sound->play("long", 2950, 1);  // the last 50 ms of 3 s
    EXPECT_TRUE(endsWithin3s(late));
    EXPECT_TRUE(sound->isPlaying(whole));
    int past = sound->play("long", 5000, 1);  // past the end: nothing to play
    EXPECT_NE(past, kNoChannel);
    EXPECT_FALSE(sound->isPlaying(past));
    int middle = sound->play("long", 1000, 1);
    EXPECT_TRUE(sound->isPlaying(middle));
    sound->stopAll();
}

TEST_F(DeviceSoundTest, AMissingSoundIsOneLineNamingItAndSilence) {
    LogCapture log;
    int a = sound->play("nosuch", 0, 1);
    int b = sound->play("nosuch", 0, 1);
    EXPECT_NE(a, kNoChannel);
    EXPECT_NE(a, b);
    EXPECT_FALSE(sound->isPlaying(a));
    // Two plays but one line: the second failure of the same name is silent, although it still
    // gets its own channel.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nosuch"), std::string::npos);
    EXPECT_NE(log.lines[0].find((dir / "sounds" / "nosuch.wav").string()), std::string::npos);
    // A broken file too.
    std::ofstream(dir / "sounds" / "broken.wav") << "not a wave";
    sound->play("broken", 0, 1);
    sound->play("broken", 0, 1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("broken"), std::string::npos);
}

TEST(DeviceSound, WithoutAnAudioDeviceItIsOneLineAndNoService) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(openDeviceSound([](std::string_view) { return std::string(); }), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos);
    // The environment belongs to the whole process, so the dummy driver is put back for tests that
    // run after this one.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace ls
