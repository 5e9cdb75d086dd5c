// Source-over compositing of premultiplied RGBA8 pixels over runs, 8-bit exact: every
// channel is x * a / 255 rounded, the same whether a pixel goes through the scalar or the
// vector path. Runs are done four pixels at a time with compiler vector types (SSE2 on
// x86-64, where the divide by 255 is a high-half multiply; other targets get the compiler's
// own lowering), the rest one by one.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LS_WIDE_COMPOSITE 1
#else
#define LS_WIDE_COMPOSITE 0
#endif

namespace ls::composite {

#if LS_WIDE_COMPOSITE
// Eight pixels at a time where the processor has AVX2 (composite_wide.cpp). Each does the
// first multiple of eight of a run and returns how many it did; the caller does the rest.
namespace wide {
extern bool enabled;  // the processor has AVX2; tests turn it off to compare both paths
int blendSolid(uint32_t* d, int n, uint32_t c);
int fill(uint32_t* d, int n, uint32_t c);
int solidMask(uint32_t* d, int n, uint32_t color, const uint8_t* m);
int overRow(uint32_t* d, const uint32_t* s, int n, uint32_t cov);
int overMask(uint32_t* d, const uint32_t* s, int n, const uint8_t* m);
// Whether a run of n pixels goes eight at a time.
inline bool use(int n) { return n >= 16 && enabled; }
}  // namespace wide
#endif

// c * a / 255 for each of the four 8-bit channels, rounded: the channels spread over four
// 16-bit lanes of one 64-bit word (R, B, G, A), one multiply for all four.
inline uint32_t mulPixel(uint32_t c, uint32_t a) {
    constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
    uint64_t x = (c & 0x00ff00ffu) | (uint64_t(c & 0xff00ff00u) << 24);
    x = x * a + 0x0080008000800080ull;
    x = ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
    return uint32_t(x & 0x00ff00ffu) | uint32_t((x >> 24) & 0xff00ff00u);
}

// x * y / 255 rounded, for one 8-bit channel: what mulPixel does in each lane.
inline uint32_t mul8(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A colour at coverage `cov` over dst, with no branch: the scaled colour plus what shows
// through it. The same pixel as over(mulPixel(color, cov), dst) for every coverage.
__attribute__((always_inline)) inline uint32_t coverPixel(uint32_t color, uint32_t cov, uint32_t dst) {
    return mulPixel(color, cov) + mulPixel(dst, 255 - mul8(color >> 24, cov));
}

// Source over, both premultiplied.
inline uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 255) return src;
    return src + mulPixel(dst, 255 - a);
}

typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));

inline U8x16 load4(const uint32_t* p) {
    U8x16 v;
    std::memcpy(&v, p, 16);
    return v;
}
inline void store4(uint32_t* p, U8x16 v) { std::memcpy(p, &v, 16); }

// Each byte of four 32-bit lanes (each below 256) set to that lane's value. Shifts, not a
// multiply: SSE2 has no 32-bit lane multiply.
inline U8x16 spread4(U32x4 v) {
    v |= v << 8;
    return (U8x16)(v | (v << 16));
}

// x * y / 255 per channel, rounded like mulPixel. With t = x * y + 128 (below 2^16),
// (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every t: SSE2 has that as one high-half
// multiply.
inline U8x16 mul4(U8x16 x, U8x16 y) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), k128 = _mm_set1_epi16(128), k257 = _mm_set1_epi16(257);
    const __m128i a = (__m128i)x, b = (__m128i)y;
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    lo = _mm_mulhi_epu16(_mm_add_epi16(lo, k128), k257);
    hi = _mm_mulhi_epu16(_mm_add_epi16(hi, k128), k257);
    return (U8x16)_mm_packus_epi16(lo, hi);
#else
    U16x16 t = __builtin_convertvector(x, U16x16) * __builtin_convertvector(y, U16x16) + 128;
    t = (t + (t >> 8)) >> 8;
    return __builtin_convertvector(t, U8x16);
#endif
}

// Four source pixels over four destination pixels.
inline U8x16 over4(U8x16 s, U8x16 d) {
    U32x4 inv = 255 - ((U32x4)s >> 24);
    return s + mul4(d, spread4(inv));
}

// One colour (not opaque) over a run: d = c + d * inv / 255. Out of line (composite.cpp),
// as is filling a longer run: spans are composited from many places, most only a pixel or
// a few long, and those are done in line.
void blendSolid(uint32_t* d, int n, uint32_t c);
void fillSolid(uint32_t* d, int n, uint32_t c);

// One colour over a run at one coverage.
__attribute__((always_inline)) inline void solidSpan(uint32_t* d, int n, uint32_t color, uint32_t cov) {
    const uint32_t c = cov == 255 ? color : mulPixel(color, cov);
    if ((c >> 24) == 255) {
        if (n > 8) return fillSolid(d, n, c);
        for (int i = 0; i < n; ++i) d[i] = c;
    } else if (c != 0) {
        if (n > 2) return blendSolid(d, n, c);
        const uint32_t inv = 255 - (c >> 24);
        for (int i = 0; i < n; ++i) d[i] = c + mulPixel(d[i], inv);
    }
}

// One colour over a run, each pixel at its own coverage m[i]. Most such runs are an edge's
// pixel or two: those go one by one.
__attribute__((always_inline)) inline void solidMask(uint32_t* d, int n, uint32_t color, const uint8_t* m) {
    int i = 0;
    if (n < 8) {
        for (; i < n; ++i)
            if (m[i]) d[i] = over(m[i] == 255 ? color : mulPixel(color, m[i]), d[i]);
        return;
    }
#if LS_WIDE_COMPOSITE
    if (wide::use(n)) i = wide::solidMask(d, n, color, m);
#endif
    const U8x16 vc = (U8x16)(U32x4{} + color);
    for (; i + 4 <= n; i += 4) {
        uint32_t m4;
        std::memcpy(&m4, m + i, 4);
        if (m4 == 0) continue;
        U32x4 cov = {m4 & 0xff, (m4 >> 8) & 0xff, (m4 >> 16) & 0xff, m4 >> 24};
        store4(d + i, over4(mul4(vc, spread4(cov)), load4(d + i)));
    }
    for (; i < n; ++i)
        if (m[i]) d[i] = over(m[i] == 255 ? color : mulPixel(color, m[i]), d[i]);
}

// Source pixels s[i] over a run, each scaled by `cov` first (255: as they are).
inline void overRow(uint32_t* d, const uint32_t* s, int n, uint32_t cov) {
    int i = 0;
#if LS_WIDE_COMPOSITE
    if (wide::use(n)) i = wide::overRow(d, s, n, cov);
#endif
    if (cov == 255) {
        for (; i + 4 <= n; i += 4) {
            uint32_t all = s[i] & s[i + 1] & s[i + 2] & s[i + 3];
            uint32_t any = s[i] | s[i + 1] | s[i + 2] | s[i + 3];
            if ((all >> 24) == 255) std::memcpy(d + i, s + i, 16);
            else if (any) store4(d + i, over4(load4(s + i), load4(d + i)));
        }
        for (; i < n; ++i) d[i] = over(s[i], d[i]);
        return;
    }
    const U8x16 vcov = (U8x16){} + uint8_t(cov);
    for (; i + 4 <= n; i += 4) {
        if ((s[i] | s[i + 1] | s[i + 2] | s[i + 3]) == 0) continue;
        store4(d + i, over4(mul4(load4(s + i), vcov), load4(d + i)));
    }
    for (; i < n; ++i) d[i] = over(mulPixel(s[i], cov), d[i]);
}

// Source pixels s[i] over a run, each at its own coverage m[i].
inline void overMask(uint32_t* d, const uint32_t* s, int n, const uint8_t* m) {
    int i = 0;
#if LS_WIDE_COMPOSITE
    if (wide::use(n)) i = wide::overMask(d, s, n, m);
#endif
    for (; i + 4 <= n; i += 4) {
        uint32_t m4;
        std::memcpy(&m4, m + i, 4);
        if (m4 == 0) continue;
        U32x4 cov = {m4 & 0xff, (m4 >> 8) & 0xff, (m4 >> 16) & 0xff, m4 >> 24};
        store4(d + i, over4(mul4(load4(s + i), spread4(cov)), load4(d + i)));
    }
    for (; i < n; ++i)
        if (m[i]) d[i] = over(m[i] == 255 ? s[i] : mulPixel(s[i], m[i]), d[i]);
}

}  // namespace ls::composite
