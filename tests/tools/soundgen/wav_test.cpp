/*
 * Encodes small buffers to WAV bytes, checks header fields and samples at fixed offsets, and
 * decodes them again. Damaged copies of a good encoding then show what the decoder tolerates and
 * how it names what it refuses.
 */
#include <gtest/gtest.h>

#include "tools/soundgen/wav.h"

namespace ls::sound {
namespace {

TEST(Wav, EncodesPcm16HeaderAndRoundsSamples) {
    Audio a;
    a.rate = 22050;
    a.channels = 2;
    a.samples = {0.f, 1.f, -1.f, 2.f, 0.5f, -3.f};
    std::vector<uint8_t> b = encodeWav(a);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    // WAV fields are little-endian, so the low byte comes first. Samples start at byte 44, two
    // bytes each, which puts sample i at 44 + 2 * i.
    auto u16 = [&](size_t i) { return int(b[i]) | int(b[i + 1]) << 8; };
    EXPECT_EQ(u16(22), 2);            // channels
    EXPECT_EQ(u16(24), 22050);        // rate (low half)
    EXPECT_EQ(u16(34), 16);           // bits
    EXPECT_EQ(u16(40), 12);           // data bytes
    EXPECT_EQ(int16_t(u16(46)), 32767);   // 1.0
    EXPECT_EQ(int16_t(u16(50)), 32767);   // 2.0 clamps
    // 0.5 * 32767 is 16383.5, which rounds up. Negative full scale is -32767, not -32768, so both
    // signs scale alike.
    EXPECT_EQ(int16_t(u16(52)), 16384);   // 0.5 rounds
    EXPECT_EQ(int16_t(u16(54)), -32767);  // -3.0 clamps

    Audio back = decodeWav(b, "x.wav");
    EXPECT_EQ(back.rate, 22050);
    EXPECT_EQ(back.channels, 2);
    ASSERT_EQ(back.samples.size(), 6u);
    EXPECT_NEAR(back.samples[4], 0.5f, 1e-4);
}

TEST(Wav, ReadsStreamedDataChunkToTheEnd) {
    Audio a;
    a.samples = {0.25f, -0.25f, 0.125f};
    std::vector<uint8_t> b = encodeWav(a);
    // Bytes 40 to 43 hold the data chunk's size; the decoder must then take the samples that are
    // really there.
    for (int i = 40; i < 44; ++i) b[size_t(i)] = 0xFF;  // size left open by a streaming writer
    EXPECT_EQ(decodeWav(b, "s.wav").samples.size(), 3u);
}

TEST(Wav, BrokenFilesAreNamed) {
    Audio a;
    a.samples = {0.1f};
    std::vector<uint8_t> good = encodeWav(a);
    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    std::vector<uint8_t> float32 = good;
    float32[20] = 3;  // format tag 3: IEEE float
    // The first 36 bytes end just before the data chunk's own header.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{}, "b.wav: not a RIFF/WAVE file"}, {notRiff, "b.wav: not a RIFF/WAVE file"},
        {float32, "b.wav: not PCM"}, {noData, "b.wav: no data chunk"},
    };
    for (const auto& [bytes, expect] : cases) {
        try {
            decodeWav(bytes, "b.wav");
            ADD_FAILURE() << expect;
        } catch (const SoundError& e) {
            EXPECT_STREQ(e.what(), expect);
        }
    }
}

}  // namespace
}  // namespace ls::sound
