// Eight-pixel compositing with AVX2, for x86-64 processors that have it: the same arithmetic
// as the four-pixel path (x * y / 255 as ((x * y + 128) * 257) >> 16), so every pixel comes
// out identical whichever path draws it.
#include "platform/render/composite.h"

#if LS_WIDE_COMPOSITE
#include <immintrin.h>

namespace ls::composite::wide {

namespace {

bool detect() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// Allows AVX2 instructions in the marked functions alone; detect() goes without, since it runs
// before the processor is known to have them.
#define LS_AVX2 __attribute__((target("avx2")))

LS_AVX2 inline __m256i load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
LS_AVX2 inline void store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// x * y / 255 per byte, rounded.
LS_AVX2 inline __m256i mul8(__m256i x, __m256i y) {
    const __m256i zero = _mm256_setzero_si256(), k128 = _mm256_set1_epi16(128), k257 = _mm256_set1_epi16(257);
    // Unpacking works inside each 128-bit half, so lo gets pixels 0, 1, 4, 5 and hi gets 2, 3, 6,
    // 7; the final pack also works by halves and puts them back in order. For 200 * 128 the sum is
    // 25728, and 25728 * 257 >> 16 gives 100.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero));
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero));
    lo = _mm256_mulhi_epu16(_mm256_add_epi16(lo, k128), k257);
    hi = _mm256_mulhi_epu16(_mm256_add_epi16(hi, k128), k257);
    return _mm256_packus_epi16(lo, hi);
}

// Each pixel's alpha in all four of its bytes.
LS_AVX2 inline __m256i alphas(__m256i s) {
    // The shuffle's indexes count within a 128-bit half, hence the same sixteen twice.
    const __m256i pick = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                          3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    return _mm256_shuffle_epi8(s, pick);
}

// Source over destination, both premultiplied: s + d * (255 - alpha) / 255.
LS_AVX2 inline __m256i over8(__m256i s, __m256i d) {
    // Flipping every bit of a byte is 255 minus it: alpha 200 leaves 55.
    const __m256i inv = _mm256_xor_si256(alphas(s), _mm256_set1_epi8(-1));
    return _mm256_add_epi8(s, mul8(d, inv));
}

// Eight coverage bytes, each spread over its pixel's four bytes.
LS_AVX2 inline __m256i coverage8(const uint8_t* m) {
    uint64_t m8;
    std::memcpy(&m8, m, 8);
    // Both halves hold a copy of all eight bytes, so the upper half can pick bytes 4 to 7 although
    // a shuffle cannot cross halves.
    const __m256i pick = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                          4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    return _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(m8)), pick);
}

LS_AVX2 inline bool allZero(__m256i v) { return _mm256_testz_si256(v, v); }

LS_AVX2 inline bool allOpaque(__m256i s) {
    const __m256i a = _mm256_set1_epi32(int(0xff000000u));
    // One mask bit per byte: 32 set bits read as an int are -1.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, a), a)) == -1;
}

}  // namespace

// False until this initialiser runs, so a run drawn during earlier static initialisation takes the
// four-pixel path.
bool enabled = detect();

LS_AVX2 int blendSolid(uint32_t* d, int n, uint32_t c) {
    const __m256i vc = _mm256_set1_epi32(int(c)), inv = _mm256_set1_epi8(char(255 - (c >> 24)));
    int i = 0;
    for (; i + 8 <= n; i += 8) store8(d + i, _mm256_add_epi8(vc, mul8(load8(d + i), inv)));
    return i;
}

LS_AVX2 int fill(uint32_t* d, int n, uint32_t c) {
    const __m256i vc = _mm256_set1_epi32(int(c));
    int i = 0;
    // A run of 100 gets 96 pixels here and none below, and the 4 left are the caller's.
    for (; i + 32 <= n; i += 32) {
        store8(d + i, vc);
        store8(d + i + 8, vc);
        store8(d + i + 16, vc);
        store8(d + i + 24, vc);
    }
    for (; i + 8 <= n; i += 8) store8(d + i, vc);
    return i;
}

LS_AVX2 int solidMask(uint32_t* d, int n, uint32_t color, const uint8_t* m) {
    const __m256i vc = _mm256_set1_epi32(int(color));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t m8;
        std::memcpy(&m8, m + i, 8);
        if (m8 == 0) continue;
        store8(d + i, over8(mul8(vc, coverage8(m + i)), load8(d + i)));
    }
    return i;
}

LS_AVX2 int overRow(uint32_t* d, const uint32_t* s, int n, uint32_t cov) {
    int i = 0;
    if (cov == 255) {
        for (; i + 8 <= n; i += 8) {
            const __m256i v = load8(s + i);
            // Opaque pixels replace the destination without reading it; a mixed eight goes through
            // the full blend, which gives the same for its opaque and empty pixels.
            if (allOpaque(v)) store8(d + i, v);
            else if (!allZero(v)) store8(d + i, over8(v, load8(d + i)));
        }
        return i;
    }
    const __m256i vcov = _mm256_set1_epi8(char(cov));
    for (; i + 8 <= n; i += 8) {
        const __m256i v = load8(s + i);
        if (allZero(v)) continue;
        store8(d + i, over8(mul8(v, vcov), load8(d + i)));
    }
    return i;
}

LS_AVX2 int overMask(uint32_t* d, const uint32_t* s, int n, const uint8_t* m) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t m8;
        std::memcpy(&m8, m + i, 8);
        // Eight zero coverages leave the destination as it is, whatever s holds.
        if (m8 == 0) continue;
        store8(d + i, over8(mul8(load8(s + i), coverage8(m + i)), load8(d + i)));
    }
    return i;
}

}  // namespace ls::composite::wide

#endif
