// Compositing: the rounding of one pixel's channels, and the eight-pixel path, where the
// processor has it, giving exactly the pixels of the four-pixel and one-pixel paths, on runs
// of every length and alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/composite.h"

namespace ls {
namespace {

struct Bytes {
    uint64_t s;
    uint32_t next() {
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return uint32_t(s >> 16);
    }
    // A premultiplied pixel; some fully transparent, some opaque, the rest translucent.
    uint32_t pixel() {
        uint32_t kind = next() % 4, a = kind == 0 ? 0 : kind == 1 ? 255 : next() & 255;
        auto ch = [&] { return a == 0 ? 0u : next() % (a + 1); };
        return ch() | (ch() << 8) | (ch() << 16) | (a << 24);
    }
    // Coverage with runs of none and of full, as edges leave it.
    uint8_t coverage() {
        uint32_t kind = next() % 4;
        return uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : next() & 255);
    }
};

using Op = void (*)(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, uint32_t color, uint32_t cov);

struct Case {
    const char* name;
    Op op;
};

const Case kCases[] = {
    {"blendSolid", [](uint32_t* d, const uint32_t*, const uint8_t*, int n, uint32_t color, uint32_t) {
         composite::blendSolid(d, n, color & 0x7fffffffu);  // never opaque
     }},
    {"solidSpan", [](uint32_t* d, const uint32_t*, const uint8_t*, int n, uint32_t color, uint32_t cov) {
         composite::solidSpan(d, n, color, cov);
     }},
    {"solidMask", [](uint32_t* d, const uint32_t*, const uint8_t* m, int n, uint32_t color, uint32_t) {
         composite::solidMask(d, n, color, m);
     }},
    {"overRow full", [](uint32_t* d, const uint32_t* s, const uint8_t*, int n, uint32_t, uint32_t) {
         composite::overRow(d, s, n, 255);
     }},
    {"overRow partial", [](uint32_t* d, const uint32_t* s, const uint8_t*, int n, uint32_t, uint32_t cov) {
         composite::overRow(d, s, n, cov);
     }},
    {"overMask", [](uint32_t* d, const uint32_t* s, const uint8_t* m, int n, uint32_t, uint32_t) {
         composite::overMask(d, s, n, m);
     }},
};

// Every channel of every pixel is x * a / 255 rounded to nearest, whatever the others hold.
TEST(Composite, MulPixelRoundsEachChannelOnItsOwn) {
    Bytes g{12345};
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t x = 0; x < 256; ++x) {
            const uint32_t others = g.next();
            for (int lane = 0; lane < 4; ++lane) {
                const uint32_t shift = uint32_t(lane) * 8;
                const uint32_t c = (others & ~(0xffu << shift)) | (x << shift);
                const uint32_t got = (composite::mulPixel(c, a) >> shift) & 0xff;
                const uint32_t want = (x * a * 2 + 255) / 510;  // round(x * a / 255)
                ASSERT_EQ(got, want) << "channel " << lane << ", " << x << " * " << a;
            }
        }
}

TEST(Composite, EveryPathGivesTheSamePixels) {
#if LS_WIDE_COMPOSITE
    if (!composite::wide::enabled) GTEST_SKIP() << "no AVX2 here: only one path to compare";
    for (const Case& c : kCases) {
        Bytes g{0x9e3779b97f4a7c15ull};
        for (int trial = 0; trial < 200; ++trial) {
            const int n = int(g.next() % 80), offset = int(g.next() % 8);
            std::vector<uint32_t> dst(size_t(n + offset)), src(size_t(n + offset));
            std::vector<uint8_t> mask(size_t(n + offset));
            for (size_t i = 0; i < dst.size(); ++i) {
                dst[i] = g.pixel();
                src[i] = g.pixel();
                mask[i] = g.coverage();
            }
            // Long runs of transparent and opaque sources, which the wide path skips or copies.
            for (int i = 0; i < n / 3; ++i) src[size_t(offset + i)] = trial % 2 ? 0 : 0xff336699u;
            const uint32_t color = g.pixel(), cov = g.next() & 255;
            std::vector<uint32_t> narrow = dst, wide = dst;
            composite::wide::enabled = false;
            c.op(narrow.data() + offset, src.data() + offset, mask.data() + offset, n, color, cov);
            composite::wide::enabled = true;
            c.op(wide.data() + offset, src.data() + offset, mask.data() + offset, n, color, cov);
            ASSERT_EQ(narrow, wide) << c.name << ", run of " << n << " at offset " << offset;
        }
    }
#else
    GTEST_SKIP() << "this target has one compositing path";
#endif
}

}  // namespace
}  // namespace ls
