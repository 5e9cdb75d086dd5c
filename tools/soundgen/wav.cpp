/*
 * Converts between Audio and the bytes of a WAV file, and moves such bytes to and from disk.
 * encodeWav writes one fixed 44-byte header followed by the samples, while decodeWav walks the
 * chunks in whatever order they come, needing only that "fmt " precedes "data". Both work purely
 * in memory through the little-endian helpers, so file access stays in writeFile and readFile.
 */
#include "tools/soundgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace ls::sound {

namespace {

// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// Neither reader checks bounds, so the caller must know that two or four bytes are there.
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

}  // namespace

std::vector<uint8_t> encodeWav(const Audio& audio) {
    const uint32_t channels = uint32_t(audio.channels), rate = uint32_t(audio.rate);
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 gives 36.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * 2);
    put16(b, channels * 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (float s : audio.samples) {
        double v = std::clamp(double(s), -1.0, 1.0) * 32767.0;
        // lround rounds halves away from zero, so 0.5 becomes 16383.5 and then 16384. The cast to
        // uint16_t keeps the two's complement bits of negative values.
        put16(b, uint16_t(int16_t(std::lround(v))));
    }
    return b;
}

Audio decodeWav(const std::vector<uint8_t>& bytes, const std::string& what) {
    auto fail = [&](const std::string& why) { throw SoundError(what + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        fail("not a RIFF/WAVE file");
    Audio a;
    int bits = 0;
    bool haveFmt = false;
    size_t pos = 12;
    // Each chunk has an 8-byte header, which must fit before its tag and size are read.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = get32(chunk + 4);
        size_t body = pos + 8;
        if (!std::memcmp(chunk, "fmt ", 4)) {
            // The fields used here end at byte 16, so a longer fmt chunk is accepted and its extra
            // bytes are ignored.
            if (size < 16 || body + 16 > bytes.size()) fail("short fmt chunk");
            if (get16(bytes.data() + body) != 1) fail("not PCM");
            a.channels = int(get16(bytes.data() + body + 2));
            a.rate = int(get32(bytes.data() + body + 4));
            bits = int(get16(bytes.data() + body + 14));
            if (a.channels < 1 || a.channels > 2) fail("unsupported channel count");
            if (bits != 8 && bits != 16) fail("unsupported sample size");
            if (a.rate < 1000 || a.rate > 192000) fail("unsupported sample rate");
            haveFmt = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFmt) fail("data before fmt");
            size_t end = std::min(bytes.size(), size > bytes.size() ? bytes.size() : body + size);
            size_t step = size_t(bits / 8);
            size_t frameBytes = step * size_t(a.channels);
            // Drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame, are
            // cut to 8. This also keeps the two-byte read below inside the buffer.
            end = body + (end - body) / frameBytes * frameBytes;
            for (size_t i = body; i < end; i += step) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0 maps to -1. 16-bit ones
                // are signed and -32768 maps to -1.
                double v = bits == 16 ? double(int16_t(get16(bytes.data() + i))) / 32768.0
                                      : (double(bytes[i]) - 128.0) / 128.0;
                a.samples.push_back(float(v));
            }
            return a;
        }
        // Chunks of odd size are followed by a pad byte: a size of 5 advances 14 bytes in all,
        // header included. Unknown chunks are skipped this way.
        pos = body + size + (size & 1);
    }
    fail("no data chunk");
    return a;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Opening truncates, so the previous contents are gone even if the write then fails.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw SoundError(path + ": cannot write");
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw SoundError(path + ": write failed");
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw SoundError(path + ": cannot open");
    // istreambuf_iterator takes raw bytes without skipping whitespace, and the {} is its
    // end-of-stream value.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace ls::sound
