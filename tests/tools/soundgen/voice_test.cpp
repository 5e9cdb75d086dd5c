/*
 * Checks that a missing speech program gives a helpful error, that finishing a recording trims and
 * limits it, and, where espeak-ng is installed, that a real line comes out at a plausible length
 * and loudness.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "tools/soundgen/voice.h"

namespace ls::sound {
namespace {

TEST(Voice, MissingSpeechProgramSaysWhatToInstall) {
    VoiceOptions o;
    o.program = "no-such-speech-program-here";
    o.workDir = ::testing::TempDir();
    try {
        speak("vo1", "Hello.", o);
        ADD_FAILURE();
    } catch (const SoundError& e) {
        EXPECT_NE(std::string(e.what()).find("install espeak-ng"), std::string::npos) << e.what();
    }
}

TEST(Voice, FinishingTrimsSilenceAndKeepsPeaksInRange) {
    Audio raw;
    raw.rate = 22050;
    raw.samples.assign(22050, 0.f);
    // Leaves 5000 silent samples before 10000 of tone and 7050 after. The result may keep at most
    // a tenth of a second, 2205 samples, beyond the tone.
    for (size_t i = 5000; i < 15000; ++i) raw.samples[i] = float(0.3 * std::sin(double(i) * 0.2));
    Audio a = finishVoice(raw);
    EXPECT_LT(a.frames(), 10000u + size_t(0.1 * 22050));
    EXPECT_GT(a.frames(), 9000u);
    EXPECT_GT(std::fabs(a.samples[100]), 0.05f);  // speech right from the start
    EXPECT_LE(peakOf(a.samples), 1.0);
    // Silence alone leaves nothing to keep and must be refused.
    raw.samples.assign(100, 0.f);
    EXPECT_THROW(finishVoice(raw), SoundError);
}

TEST(Voice, SpeaksAShortLine) {
    if (access("/usr/bin/espeak-ng", X_OK) != 0) GTEST_SKIP() << "espeak-ng is not installed";
    VoiceOptions o;
    o.workDir = ::testing::TempDir();
    Audio a = speak("test_line", "Fire.", o);
    EXPECT_EQ(a.channels, 1);
    EXPECT_GT(a.seconds(), 0.2);
    EXPECT_LT(a.seconds(), 3.0);
    EXPECT_GT(peakOf(a.samples), 0.3);
}

}  // namespace
}  // namespace ls::sound
