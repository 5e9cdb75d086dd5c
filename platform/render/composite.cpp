/*
 * Draws a run of one colour, wide path first where present: its return value is the index at which
 * the narrower loops carry on.
 */
#include "platform/render/composite.h"

namespace ls::composite {

void blendSolid(uint32_t* d, int n, uint32_t c) {
    const uint32_t inv = 255 - (c >> 24);
    int i = 0;
#if LS_WIDE_COMPOSITE
    if (wide::use(n)) i = wide::blendSolid(d, n, c);
#endif
    const U8x16 vc = (U8x16)(U32x4{} + c);
    const U8x16 vinv = (U8x16){} + uint8_t(inv);
    // No byte sum wraps while c's channels are at most its alpha.
    for (; i + 4 <= n; i += 4) store4(d + i, vc + mul4(load4(d + i), vinv));
    for (; i < n; ++i) d[i] = c + mulPixel(d[i], inv);
}

void fillSolid(uint32_t* d, int n, uint32_t c) {
    int i = 0;
#if LS_WIDE_COMPOSITE
    if (n >= 64 && wide::use(n)) i = wide::fill(d, n, c);
#endif
    std::fill(d + i, d + n, c);
}

}  // namespace ls::composite
