#include "platform/render/rasterizer.h"

#include "platform/render/composite.h"
#include "platform/render/flatten.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace ls {

namespace {

using namespace composite;

inline float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Floor and ceiling of a float in [0, 2^31): truncation is the floor there, which spares
// the longer sequence std::floor needs without SSE4.1.
inline int floorNonNegative(float v) { return int(v); }
inline int ceilNonNegative(float v) {
    int i = int(v);
    return i + (float(i) < v);
}

// ---- compositing sources ----

struct SolidSrc {
    uint32_t color;

    // Edge pixels may be composited one by one as their coverage comes out of the sum.
    const uint32_t* directColor(int) const { return &color; }

    __attribute__((always_inline)) void span(uint32_t* d, int, int, int n, uint32_t cov) const {
        solidSpan(d, n, color, cov);
    }
    __attribute__((always_inline)) void mask(uint32_t* d, int, int, int n, const uint8_t* m) const {
        solidMask(d, n, color, m);
    }
};

inline float spreadT(float t, Paint::Spread s) {
    switch (s) {
        case Paint::Spread::Pad: return clamp01(t);
        case Paint::Spread::Repeat: return t - std::floor(t);
        case Paint::Spread::Reflect: {
            t = std::fabs(t);
            t -= 2 * std::floor(t * 0.5f);
            return t > 1 ? 2 - t : t;
        }
    }
    return clamp01(t);
}

inline int lutIndex(float t) { return int(t * 255 + 0.5f); }

typedef float F32x4 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));

// Whether every lane of a is below the same lane of b.
inline bool allBelow(F32x4 a, F32x4 b) {
#if defined(__SSE__)
    return _mm_movemask_ps(_mm_cmplt_ps((__m128)a, (__m128)b)) == 15;
#else
    return a[0] < b[0] && a[1] < b[1] && a[2] < b[2] && a[3] < b[3];
#endif
}

// a > b ? a : b and a < b ? a : b in each lane (b where a is NaN), one instruction each.
inline F32x4 max4(F32x4 a, F32x4 b) {
#if defined(__SSE__)
    return (F32x4)_mm_max_ps((__m128)a, (__m128)b);
#else
    return a > b ? a : b;
#endif
}
inline F32x4 min4(F32x4 a, F32x4 b) {
#if defined(__SSE__)
    return (F32x4)_mm_min_ps((__m128)a, (__m128)b);
#else
    return a < b ? a : b;
#endif
}

// std::floor of each lane: truncated, less one where that rounded up; from 2^23 on a float
// is a whole number already (and NaN stays NaN).
inline F32x4 floor4(F32x4 v) {
    const F32x4 big = F32x4{} + 8388608.0f;
    const F32x4 magnitude = v < F32x4{} ? -v : v;
    const auto small = magnitude < big;  // false for NaN too
    const F32x4 inRange = small ? v : F32x4{};  // only these are truncated to integers
    F32x4 f = __builtin_convertvector(__builtin_convertvector(inRange, I32x4), F32x4);
    f = f > v ? f - 1.0f : f;
    return small ? f : v;
}

// spreadT's reflect for each lane.
inline F32x4 reflect4(F32x4 t) {
    t = t < F32x4{} ? -t : t;
    t -= 2 * floor4(t * 0.5f);
    return t > 1.0f ? 2.0f - t : t;
}

inline F32x4 sqrt4(F32x4 v) {
#if defined(__SSE__)
    return (F32x4)_mm_sqrt_ps((__m128)v);
#else
    return F32x4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Four pixels of a plain colour at the coverages of four running sums under the non-zero
// rule: the same coverage and the same source-over as one pixel at a time.
inline void groupOfFour(uint32_t* d, uint32_t color, F32x4 sums) {
    const F32x4 one = F32x4{} + 1.0f;
    F32x4 s = sums < F32x4{} ? -sums : sums;
    s = one < s ? one : s;
    const U32x4 c = (U32x4)__builtin_convertvector(s * 255.0f + 0.5f, I32x4);
    store4(d, over4(mul4((U8x16)(U32x4{} + color), spread4(c)), load4(d)));
}

// Gradients write their colours for a run into a scratch row, then composite it. The
// gradient parameter of each pixel is computed four pixels at a time, then turned into a
// table index (pad: clamped, NaN to 0) and looked up.
struct GradientSrc {
    static constexpr int kChunk = 256;
    const PaintSource& p;
    // Linear: t = tx * x + ty * y + t0 at pixel centres.
    float tx = 0, ty = 0, t0 = 0;
    // Radial: constants of the focal-point equation.
    Vec2 focal, d;
    float a = 0, invA = 0;
    bool degenerate = false;
    // Table indices outside first..last give transparent colours (pad only).
    int first = 0, last = 255;
    alignas(16) uint32_t buf[kChunk];

    explicit GradientSrc(const PaintSource& src) : p(src) {
        if (p.spread == Paint::Spread::Pad) {
            while (first < 255 && p.lut[first] == 0) ++first;
            while (last > first && p.lut[last] == 0) --last;
        }
        const Matrix& m = p.toGradient;
        if (p.kind == PaintSource::Kind::Linear) {
            Vec2 v = p.p1 - p.p0;
            float vv = v.x * v.x + v.y * v.y;
            if (vv <= 1e-12f) { degenerate = true; return; }
            tx = (m.a * v.x + m.b * v.y) / vv;
            ty = (m.c * v.x + m.d * v.y) / vv;
            t0 = ((m.tx - p.p0.x) * v.x + (m.ty - p.p0.y) * v.y) / vv;
        } else {
            float r = p.radius;
            if (!(r > 1e-12f)) { degenerate = true; return; }
            // The focal point is kept inside the circle, as gradients define it.
            Vec2 fc = p.p1 - p.p0;
            float fl = std::hypot(fc.x, fc.y);
            if (fl > r * 0.99f) fc = fc * (r * 0.99f / fl);
            focal = p.p0 + fc;
            d = p.p0 - focal;
            a = d.x * d.x + d.y * d.y - r * r;  // < 0
            invA = 1 / a;
        }
    }

    // Colours of n (<= kChunk) pixels from (x, y) along the row: the gradient parameter four
    // pixels at a time, turned into table indices (pad: clamped, NaN to 0) and looked up.
    void colors(int x, int y, int n, uint32_t* out) {
        if (degenerate) {
            std::fill(out, out + n, p.lut[255]);
            return;
        }
        const uint32_t* lut = p.lut;
        const bool pad = p.spread == Paint::Spread::Pad;
        const Paint::Spread spread = p.spread;
        const F32x4 zero = {}, top = F32x4{} + 255.0f, scale = top, half = F32x4{} + 0.5f;
        // Indices below `first` or above `last`, as floats before truncation.
        const F32x4 flo = F32x4{} + float(first), fhi = F32x4{} + float(last + 1);
        const bool clearLow = first > 0, clearHigh = last < 255;
        auto look = [&](F32x4 t, uint32_t* o) {
            if (pad) {
                const F32x4 u = min4(max4(t * scale + half, zero), top);
                // A transparent clear centre or rim (a vignette) costs no lookups.
                if ((clearLow && allBelow(u, flo)) || (clearHigh && allBelow(fhi, u))) {
                    std::memset(o, 0, 16);
                    return;
                }
                alignas(16) int32_t k[4];
                I32x4 ki = __builtin_convertvector(u, I32x4);
                std::memcpy(k, &ki, 16);
                o[0] = lut[k[0]]; o[1] = lut[k[1]]; o[2] = lut[k[2]]; o[3] = lut[k[3]];
                return;
            }
            // Repeat and reflect: spreadT four at a time (NaN to index 0).
            F32x4 u = spread == Paint::Spread::Repeat ? t - floor4(t) : reflect4(t);
            u = u * scale + half;
            u = t == t ? u : zero;
            alignas(16) int32_t k[4];
            I32x4 ki = __builtin_convertvector(u, I32x4);
            std::memcpy(k, &ki, 16);
            o[0] = lut[k[0]]; o[1] = lut[k[1]]; o[2] = lut[k[2]]; o[3] = lut[k[3]];
        };
        // out holds kChunk colours, a multiple of four: the last group may run past n. Every
        // pixel's parameter comes from its own column, never stepped from where the run
        // starts, so a pixel gets the same colour however its row is cut into runs.
        const F32x4 lane = {0, 1, 2, 3}, four = F32x4{} + 4.0f;
        F32x4 xs = float(x) + lane;
        if (p.kind == PaintSource::Kind::Linear) {
            const F32x4 row = F32x4{} + rowStart(y), vtx = F32x4{} + tx;
            for (int i = 0; i < n; i += 4, xs += four) look(row + vtx * xs, out + i);
            return;
        }
        // The focal-point equation: with g the gradient point less the focal point,
        // b = g.d, c = g.g, t = (b - sqrt(b^2 - a c)) / a.
        const Matrix& m = p.toGradient;
        const float gx0 = m.c * (y + 0.5f) + m.tx + 0.5f * m.a - focal.x;
        const float gy0 = m.d * (y + 0.5f) + m.ty + 0.5f * m.b - focal.y;
        const F32x4 inv = F32x4{} + invA, ma = F32x4{} + m.a, mb = F32x4{} + m.b;
        const F32x4 dx = F32x4{} + d.x, dy = F32x4{} + d.y, va = F32x4{} + a;
        const F32x4 vgx0 = F32x4{} + gx0, vgy0 = F32x4{} + gy0;
        if (d.x == 0 && d.y == 0) {
            // The focal point at the centre: b is 0, and t = -sqrt(-a c) / a, the same sums.
            const F32x4 na = F32x4{} - a, ninv = F32x4{} - invA;
            for (int i = 0; i < n; i += 4, xs += four) {
                F32x4 gx = vgx0 + ma * xs, gy = vgy0 + mb * xs;
                F32x4 disc = na * (gx * gx + gy * gy);
                F32x4 dd = disc > zero ? disc : zero;
                look(sqrt4(dd) * ninv, out + i);
            }
            return;
        }
        for (int i = 0; i < n; i += 4, xs += four) {
            F32x4 gx = vgx0 + ma * xs, gy = vgy0 + mb * xs;
            F32x4 b = gx * dx + gy * dy;
            F32x4 disc = b * b - va * (gx * gx + gy * gy);
            F32x4 dd = disc > zero ? disc : zero;  // NaN to 0 too
            look((b - sqrt4(dd)) * inv, out + i);
        }
    }

    // A linear gradient's parameter at column 0 of row y; column x adds tx * x.
    float rowStart(int y) const { return ty * (y + 0.5f) + t0 + 0.5f * tx; }

    // The colour of a whole run when it does not change along it (a gradient across rows).
    bool constant(int x, int y, int n, uint32_t& c) const {
        if (degenerate) { c = p.lut[255]; return true; }
        if (p.kind != PaintSource::Kind::Linear) return false;
        // The same sums as colors() makes: the parameter is monotonic along the row.
        const float row = rowStart(y);
        float ta = row + tx * float(x), tb = row + tx * float(x + n - 1);
        if (!(ta == ta) || std::fabs(tx) * float(n) > 0.5f) return false;
        int ia = lutIndex(spreadT(ta, p.spread)), ib = lutIndex(spreadT(tb, p.spread));
        if (ia != ib) return false;
        c = p.lut[ia];
        return true;
    }

    void span(uint32_t* dst, int x, int y, int n, uint32_t cov) {
        uint32_t c;
        if (n > 8 && constant(x, y, n, c)) {
            solidSpan(dst, n, c, cov);
            return;
        }
        while (n > 0) {
            int k = std::min(n, kChunk);
            colors(x, y, k, buf);
            if (cov == 255 && p.opaque) std::memcpy(dst, buf, size_t(k) * 4);
            else overRow(dst, buf, k, cov);
            dst += k; x += k; n -= k;
        }
    }
    void mask(uint32_t* dst, int x, int y, int n, const uint8_t* m) {
        while (n > 0) {
            int k = std::min(n, kChunk);
            colors(x, y, k, buf);
            overMask(dst, buf, k, m);
            dst += k; x += k; n -= k; m += k;
        }
    }
};

// Calls use(src) with the compositing source for the paint: a plain colour or a gradient.
template <class Use>
void withSource(const PaintSource& paint, Use&& use) {
    if (paint.kind == PaintSource::Kind::Solid) {
        SolidSrc s{paint.color};
        use(s);
    } else {
        GradientSrc g(paint);
        use(g);
    }
}

inline uint32_t coverageNonZero(float s) {
    return uint32_t(std::min(std::fabs(s), 1.0f) * 255 + 0.5f);
}

inline uint32_t coverageEvenOdd(float s) {
    float c = std::fabs(s);
    c -= 2 * float(floorNonNegative(c * 0.5f));
    if (c > 1) c = 2 - c;
    return uint32_t(c * 255 + 0.5f);
}

}  // namespace

// ---- collecting edges ----

void Rasterizer::begin(const IRect& clip) {
    clip_ = clip;
    edges_.clear();
    minX_ = minY_ = std::numeric_limits<float>::max();
    maxX_ = maxY_ = std::numeric_limits<float>::lowest();
    reachesRight_ = false;
    seq_ = 0;
    contourFirst_ = 0;
}

void Rasterizer::addLine(Vec2 a, Vec2 b) {
    // Horizontal edges add no coverage; their neighbours are joined through them. Edges
    // culled outside the clip still count, so the parts either side of them stay unrelated,
    // and the contour's extent includes them all.
    contourLeft_ = std::min(contourLeft_, std::min(a.x, b.x));
    contourRight_ = std::max(contourRight_, std::max(a.x, b.x));
    if (a.y == b.y) return;
    uint32_t seq = seq_++;
    int dir = b.y > a.y ? 1 : -1;
    bool turn = lastDir_ != 0 && dir != lastDir_;
    bool first = firstDir_ == 0;
    if (first) firstDir_ = dir;
    lastDir_ = dir;
    float ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    // Also rejects NaN: every comparison with it is false.
    if (!(yhi > float(clip_.y0) && ylo < float(clip_.y1))) return;
    float xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
    if (!(xlo < float(clip_.x1))) {
        if (xlo >= float(clip_.x1) && std::isfinite(xhi)) reachesRight_ = true;
        return;
    }
    if (!std::isfinite(xlo) || !std::isfinite(xhi) || !std::isfinite(ylo) || !std::isfinite(yhi))
        return;
    if (first) firstKept_ = true;
    edges_.push_back({a.x, a.y, b.x, b.y, seq, contourFirst_, 0, turn});
    minX_ = std::min(minX_, xlo); maxX_ = std::max(maxX_, xhi);
    minY_ = std::min(minY_, ylo); maxY_ = std::max(maxY_, yhi);
}

void Rasterizer::addPath(const Path& path, const Matrix& m, float tolerance) {
    struct Sink {
        Rasterizer& r;
        Vec2 start, last;
        void move(Vec2 p) {
            r.beginContour();
            start = last = p;
        }
        void line(Vec2 p) {
            r.addLine(last, p);
            last = p;
        }
        void close(bool) {
            if (!(last == start)) r.addLine(last, start);
            r.endContour();
            last = start;
        }
    } sink{*this, {}, {}};
    // Widened a little so that no curve touching the clip's edge pixels is straightened.
    Rect cull{clip_.x0 - 1.0f, clip_.y0 - 1.0f, clip_.x1 + 1.0f, clip_.y1 + 1.0f};
    flattenPath(path, m, tolerance, &cull, sink);
}

void Rasterizer::addPolylines(const Polylines& poly, const Matrix& m) {
    for (const Polylines::Contour& c : poly.contours) {
        if (c.count < 2) continue;
        beginContour();
        const Vec2* p = poly.points.data() + c.first;
        Vec2 first = m.apply(p[0]), prev = first;
        for (uint32_t i = 1; i < c.count; ++i) {
            Vec2 q = m.apply(p[i]);
            addLine(prev, q);
            prev = q;
        }
        addLine(prev, first);
        endContour();
    }
}

void Rasterizer::beginContour() {
    seq_ += 2;  // a new contour's edges are not neighbours of the last one's
    contourFirst_ = seq_;
    contourFirstIndex_ = edges_.size();
    contourLeft_ = std::numeric_limits<float>::max();
    contourRight_ = std::numeric_limits<float>::lowest();
    firstDir_ = lastDir_ = 0;
    firstKept_ = false;
}

void Rasterizer::endContour() {
    if (edges_.size() <= contourFirstIndex_) return;
    // Rounded outwards and clamped: wider, never narrower within the frame.
    auto column = [](float x) { return int16_t(std::clamp(x, -32768.0f, 32767.0f)); };
    const int16_t left = column(std::floor(contourLeft_)), right = column(std::ceil(contourRight_));
    for (size_t i = contourFirstIndex_; i < edges_.size(); ++i) {
        edges_[i].last = seq_ - 1;
        edges_[i].left = left;
        edges_[i].right = right;
    }
    Edge& first = edges_[contourFirstIndex_];
    if (firstKept_ && firstDir_ != lastDir_) first.turn = true;
}

// ---- accumulation ----

void Rasterizer::vertical(float y0, float y1, float dir) {
    // An edge at or left of the first column: all of its cover lands in cell 0.
    int r0 = int(y0), r1 = std::min(band1_, ceilNonNegative(y1));
    for (int r = r0; r < r1; ++r) {
        float dy = std::min(float(r + 1), y1) - std::max(float(r), y0);
        size_t band = size_t(r - band0_);
        acc_[band * stride_] += dy * dir;
        // Pure cover from the left: it makes a pixel complex only through its end points,
        // which vertexInRow watches.
        bits_[band * words_] |= 1;
    }
}

// One edge piece lying within 0 <= x <= w_, 0 <= y0 < y1 <= h_: per row it crosses, the
// exact area to its right within each cell it spans, as differences along the row.
namespace {

// The area one edge piece leaves in a row of cells: it runs from x to xnext (both within the
// row's cells) while covering `d` of the row's height (signed by direction). Writes the exact
// area right of it per cell as differences along the row, into cells first..last (returned).
struct CellRange {
    int first, last;
};

inline CellRange rowArea(float* a, float x, float xnext, float d) {
    float xa = std::min(x, xnext), xb = std::max(x, xnext);
    // Both lie within the area's cells, so at or right of 0.
    int ia = floorNonNegative(xa);
    float xaFloor = float(ia);
    int ib = ceilNonNegative(xb);
    if (ib <= ia + 1) {
        float xmf = 0.5f * (x + xnext) - xaFloor;
        a[ia] += d - d * xmf;
        a[ia + 1] += d * xmf;
        return {ia, ia + 1};
    }
    float s = 1 / (xb - xa);
    float xaf = xa - xaFloor;
    float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
    float xbf = xb - float(ib) + 1;
    float am = 0.5f * s * xbf * xbf;
    a[ia] += d * a0;
    if (ib == ia + 2) {
        a[ia + 1] += d * (1 - a0 - am);
    } else {
        float a1 = s * (1.5f - xaf);
        a[ia + 1] += d * (a1 - a0);
        float ds = d * s;
        for (int i = ia + 2; i < ib - 1; ++i) a[i] += ds;
        float a2 = a1 + float(ib - ia - 3) * s;
        a[ib - 1] += d * (1 - a2 - am);
    }
    a[ib] += d * am;
    return {ia, ib};
}

}  // namespace

// One edge piece lying within 0 <= x <= w_, 0 <= y0 < y1 <= h_: per row it crosses, the
// exact area to its right within each cell it spans, as differences along the row.
void Rasterizer::raster(float x0, float y0, float x1, float y1, float dir) {
    float dxdy = (x1 - x0) / (y1 - y0);
    float x = x0;
    int r0 = int(y0), r1 = std::min(band1_, ceilNonNegative(y1));
    // Most pieces of small shapes, and every upright side, stay within one column: each row
    // leaves its area in that cell and the next, with no cell to find.
    const int column = floorNonNegative(std::min(x0, x1));
    if (std::max(x0, x1) < float(column + 1)) {
        const float left = float(column);
        float* a = &acc_[size_t(r0 - band0_) * stride_ + size_t(column)];
        for (int r = r0; r < r1; ++r, a += stride_) {
            float rowTop = std::max(float(r), y0), rowBottom = std::min(float(r + 1), y1);
            float dy = rowBottom - rowTop;
            float xnext = r + 1 >= r1 ? x1 : x + dxdy * dy;
            float d = dy * dir, xmf = 0.5f * (x + xnext) - left;
            a[0] += d - d * xmf;
            a[1] += d * xmf;
            touchColumn(r, column);
            x = xnext;
        }
        return;
    }
    const float wmax = float(w_);
    for (int r = r0; r < r1; ++r) {
        float rowTop = std::max(float(r), y0), rowBottom = std::min(float(r + 1), y1);
        float dy = rowBottom - rowTop;
        float xnext = r + 1 >= r1 ? x1 : std::min(wmax, std::max(0.0f, x + dxdy * dy));
        CellRange c = rowArea(&acc_[size_t(r - band0_) * stride_], x, xnext, dy * dir);
        touch(r, c.first, c.last);
        x = xnext;
    }
}

// Splits an edge (y0 < y1, inside 0..h_) where it crosses x = 0 and x = w_: pieces left of the
// area fold onto its first column, pieces right of it are dropped.
void Rasterizer::accumulateClipped(float x0, float y0, float x1, float y1, float dir) {
    const float w = float(w_);
    if (x0 >= w && x1 >= w) return;
    if (x0 <= 0 && x1 <= 0) return vertical(y0, y1, dir);
    if (x0 >= 0 && x1 >= 0 && x0 <= w && x1 <= w) return raster(x0, y0, x1, y1, dir);
    float ts[4] = {0, 0, 0, 1};
    int n = 1;
    float dx = x1 - x0;
    for (float edge : {0.0f, w}) {
        float t = (edge - x0) / dx;
        if (t > 0 && t < 1) ts[n++] = t;
    }
    if (n == 3 && ts[1] > ts[2]) std::swap(ts[1], ts[2]);
    ts[n] = 1;
    float dy = y1 - y0;
    for (int i = 0; i < n; ++i) {
        float ta = ts[i], tb = ts[i + 1];
        float ya = y0 + dy * ta, yb = i + 1 == n ? y1 : y0 + dy * tb;
        if (!(yb > ya)) continue;
        float xa = std::clamp(x0 + dx * ta, 0.0f, w), xb = std::clamp(x0 + dx * tb, 0.0f, w);
        float mid = x0 + dx * (ta + tb) * 0.5f;
        if (mid < 0) vertical(ya, yb, dir);
        else if (mid <= w) raster(xa, ya, xb, yb, dir);
    }
}

void Rasterizer::vertexInRow(float y) {
    if (!(y > 0 && y < float(h_))) return;
    int r = int(y);
    if (r < band0_ || r >= band1_) return;  // another band's
    if (float(r) == y) return;  // on a row boundary: no change within a row
    // Turning vertices of unrelated contours make a row complex only where the contours'
    // extents come within a pixel of each other: apart, they cannot share a pixel.
    uint32_t& owner = rowOwner_[size_t(r)];
    int16_t& left = rowLeft_[size_t(r)];
    int16_t& right = rowRight_[size_t(r)];
    if (owner == 0) {
        left = cur_->left;
        right = cur_->right;
    } else {
        if (!related(E_[(owner & kIndexMask) - 1]) && cur_->left <= right + 1 && left <= cur_->right + 1)
            markComplex(r);
        left = std::min(left, cur_->left);
        right = std::max(right, cur_->right);
    }
    owner = tag_;
}

namespace {

// Whether two edges cross at a height within [top, bottom).
bool crossWithin(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1,
                 float top, float bottom) {
    float rx = ax1 - ax0, ry = ay1 - ay0, sx = bx1 - bx0, sy = by1 - by0;
    float den = rx * sy - ry * sx;
    if (den == 0) return false;
    float qx = bx0 - ax0, qy = by0 - ay0;
    float t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    float y = ay0 + t * ry;
    return y >= top && y < bottom;
}

}  // namespace

// A cell the current edge shares with another. Edges of one chain bound one region. Edges of
// unrelated parts leave an exact sum only while the windings in the pixel stay within one step:
// not when two of them run the same way (w, w+1, w+2) or when they cross (w-1, w, w+1).
void Rasterizer::shareCell(uint32_t& owner, int row) {
    const Edge& o = E_[(owner & kIndexMask) - 1];
    uint32_t dirs = owner & ~kIndexMask, dir = tag_ & ~kIndexMask;
    if (related(o)) {
        relatedTag_ = owner & kIndexMask;
    } else if (!complexRows_[size_t(row)]) {
        float top = float(oy_ + row);
        if ((dirs & dir) || crossWithin(o.x0, o.y0, o.x1, o.y1, cur_->x0, cur_->y0, cur_->x1, cur_->y1, top, top + 1))
            markComplex(row);
    }
    owner = tag_ | dirs;
}

void Rasterizer::accumulate(const Edge& e) {
    cur_ = &e;
    const uint32_t index = uint32_t(&e - E_);
    tag_ = (index + 1) | (e.y1 > e.y0 ? 0x40000000u : 0x80000000u);
    // Cells it shares with a related edge (first of all the one before it) are just handed
    // over; the last related owner found is remembered, as the next cells mostly have it too.
    relatedTag_ = index > 0 && related(E_[index - 1]) ? index : ~0u;
    if (e.turn) vertexInRow(e.y0 - oy_);
    float x0 = e.x0 - ox_, y0 = e.y0 - oy_, x1 = e.x1 - ox_, y1 = e.y1 - oy_;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float top = float(band0_), bottom = float(band1_);
    if (y1 <= top || y0 >= bottom) return;
    if (y0 < top || y1 > bottom) {  // most edges lie within one band: no division for them
        const float dxdy = (x1 - x0) / (y1 - y0);
        if (y0 < top) { x0 += (top - y0) * dxdy; y0 = top; }
        if (y1 > bottom) { x1 -= (y1 - bottom) * dxdy; y1 = bottom; }
        if (!(y1 > y0)) return;
    }
    accumulateClipped(x0, y0, x1, y1, dir);
}

// ---- sweeping ----

// Exact coverage of one row, stretch by stretch: in each, the edge pieces are ordered left to
// right, the fill rule says which of them bound the inside, and those alone leave their area.
// The edges that may reach the row are the band's (all of them when the fill has one band).
void Rasterizer::exactRow(int row, FillRule rule, BandState& st) {
    const float top = float(oy_ + row), bottom = top + 1;
    float* ex = exact_.data();
    std::fill(ex, ex + stride_ + 1, 0.0f);
    const float w = float(w_);
    // The active edges within this row, as x at the row's top plus a slope, in area cells.
    pieces_.clear();
    auto addPiece = [&](const Edge& e) {
        float ya = std::max(std::min(e.y0, e.y1), top), yb = std::min(std::max(e.y0, e.y1), bottom);
        if (!(yb > ya)) return;
        float dxdy = (e.x1 - e.x0) / (e.y1 - e.y0);
        float xTop = e.x0 + (top - e.y0) * dxdy - float(ox_);
        float xa = xTop + (ya - top) * dxdy, xb = xTop + (yb - top) * dxdy;
        if (xa >= w && xb >= w) return;  // changes nothing inside the area
        pieces_.push_back({ya, yb, xTop, dxdy, e.y1 > e.y0 ? 1 : -1});
    };
    forEachBandEdge(st, addPiece);
    // In order of their x at mid-row: each stretch's crossings then come out nearly sorted.
    std::sort(pieces_.begin(), pieces_.end(), [](const Piece& p, const Piece& q) {
        return p.xTop + 0.5f * p.dxdy < q.xTop + 0.5f * q.dxdy;
    });
    auto inside = [rule](int winding) { return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0; };
    // Within a stretch of the row where every piece runs from top to bottom and no two cross,
    // the pieces keep their order: the fill rule picks the same ones all the way down, and
    // their exact areas make the exact coverage.
    auto stretch = [&](float b0, float b1) {
        crossings_.clear();
        const float t0 = b0 - top, t1 = b1 - top;
        for (const Piece& p : pieces_) {
            if (!(p.ya <= b0 && p.yb >= b1)) continue;
            float xa = p.xTop + t0 * p.dxdy, xb = p.xTop + t1 * p.dxdy;
            crossings_.push_back({std::clamp(xa, 0.0f, w), std::clamp(xb, 0.0f, w), p.dir});
        }
        // Insertion sort: the pieces' order holds nearly everywhere in the row.
        for (size_t i = 1; i < crossings_.size(); ++i) {
            Crossing c = crossings_[i];
            float key = c.xa + c.xb;
            size_t j = i;
            for (; j > 0 && crossings_[j - 1].xa + crossings_[j - 1].xb > key; --j) crossings_[j] = crossings_[j - 1];
            crossings_[j] = c;
        }
        const float d = b1 - b0;
        int winding = 0;
        for (const Crossing& c : crossings_) {
            bool was = inside(winding);
            winding += c.dir;
            bool is = inside(winding);
            // Entering the inside leaves coverage to the right, as an edge going down would.
            if (was != is) rowArea(ex, c.xa, c.xb, is ? d : -d);
        }
    };
    // The row is cut where a piece starts or ends or crosses a side of the area (beyond which
    // it is clamped)...
    cuts_.clear();
    cuts_.push_back(top);
    cuts_.push_back(bottom);
    for (const Piece& p : pieces_) {
        if (p.ya > top) cuts_.push_back(p.ya);
        if (p.yb < bottom) cuts_.push_back(p.yb);
        if (p.dxdy == 0) continue;
        for (float side : {0.0f, w}) {
            float y = top + (side - p.xTop) / p.dxdy;
            if (y > p.ya && y < p.yb) cuts_.push_back(y);
        }
    }
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
    // ...and then where two pieces cross: pieces sorted by x at a stretch's top come out of
    // order at its bottom exactly where they cross.
    for (size_t k = 0; k + 1 < cuts_.size(); ++k) {
        const float b0 = cuts_[k], b1 = cuts_[k + 1];
        ends_.clear();
        for (const Piece& p : pieces_) {
            if (!(p.ya <= b0 && p.yb >= b1)) continue;
            ends_.push_back({p.xTop + (b0 - top) * p.dxdy, p.xTop + (b1 - top) * p.dxdy});
        }
        std::sort(ends_.begin(), ends_.end());
        crossYs_.clear();
        for (size_t i = 1; i < ends_.size(); ++i) {
            const std::pair<float, float> e = ends_[i];
            size_t j = i;
            for (; j > 0 && ends_[j - 1].second > e.second; --j) {
                const std::pair<float, float>& o = ends_[j - 1];
                const float gapTop = e.first - o.first, gapBottom = e.second - o.second;  // >= 0, < 0
                const float y = b0 + (b1 - b0) * (gapTop / (gapTop - gapBottom));
                if (y > b0 && y < b1) crossYs_.push_back(y);
                ends_[j] = ends_[j - 1];
            }
            ends_[j] = e;
        }
        if (crossYs_.empty()) {
            stretch(b0, b1);
            continue;
        }
        std::sort(crossYs_.begin(), crossYs_.end());
        float from = b0;
        for (float y : crossYs_) {
            if (y > from) stretch(from, y);
            from = std::max(from, y);
        }
        stretch(from, b1);
    }
    float sum = 0;
    for (size_t i = 0; i < size_t(w_); ++i) {
        sum += ex[i];
        ex[i] = std::fabs(sum);
    }
}

Rasterizer::Box Rasterizer::boxOf(const Edge* e, size_t n, bool reachesRight) {
    Box b;
    auto vertical = [](const Edge& v) { return v.x0 == v.x1; };
    if (n == 1 && reachesRight && vertical(e[0])) {
        b = {true, e[0].x0, std::min(e[0].y0, e[0].y1), std::numeric_limits<float>::max(), std::max(e[0].y0, e[0].y1)};
    } else if (n == 2 && vertical(e[0]) && vertical(e[1])) {
        const Edge &p = e[0], &q = e[1];
        const bool opposite = (p.y1 > p.y0) != (q.y1 > q.y0);
        const float top = std::min(p.y0, p.y1), bottom = std::max(p.y0, p.y1);
        if (opposite && top == std::min(q.y0, q.y1) && bottom == std::max(q.y0, q.y1))
            b = {true, std::min(p.x0, q.x0), top, std::max(p.x0, q.x0), bottom};
    }
    return b;
}

// Rows band0_..band1_ of a rectangle: per row, a pixel at each side and the run between, each
// at the row's share of the height times its share of the width.
template <class Src>
void Rasterizer::boxRows(Framebuffer* fb, Src& src) {
    const float xl = std::max(box_.x0, float(ox_)), xr = std::min(box_.x1, float(ox_ + w_));
    if (!(xr > xl)) return;
    const int left = floorNonNegative(xl - float(ox_)), right = floorNonNegative(xr - float(ox_));
    const float leftShare = float(left + 1) - (xl - float(ox_)), rightShare = (xr - float(ox_)) - float(right);
    // Rows wholly inside the rectangle's height all have these side pixels.
    const uint32_t fullLeft = coverageNonZero(left == right ? xr - xl : leftShare);
    const uint32_t fullRight = coverageNonZero(rightShare);
    for (int r = band0_; r < band1_; ++r) {
        const int y = oy_ + r;
        const float fy = std::min(float(y + 1), box_.y1) - std::max(float(y), box_.y0);
        if (!(fy > 0)) continue;
        // A plain colour with nothing to cut: the side pixels straight from their coverage.
        if constexpr (requires { src.directColor(y); }) {
            const uint32_t* direct = fb && !window_ ? src.directColor(y) : nullptr;
            if (direct) {
                uint32_t* d = fb->row(y) + ox_;
                const uint32_t color = *direct;
                const bool full = fy >= 1;
                auto pixel = [&](int i, uint32_t c) { d[i] = coverPixel(color, c, d[i]); };
                if (left == right) {
                    pixel(left, full ? fullLeft : coverageNonZero(fy * (xr - xl)));
                    continue;
                }
                pixel(left, full ? fullLeft : coverageNonZero(fy * leftShare));
                if (right > left + 1) solidSpan(d + left + 1, right - left - 1, color, full ? 255 : coverageNonZero(fy));
                // A right side on a pixel boundary leaves nothing in the pixel there, which may
                // lie past the area's last column.
                if (rightShare > 0) pixel(right, full ? fullRight : coverageNonZero(fy * rightShare));
                continue;
            }
        }
        int lo, hi;
        windowCols(r, lo, hi);
        uint32_t* dst = fb ? fb->row(y) + ox_ : nullptr;
        auto run = [&](int from, int to, uint32_t c) {
            from = std::max(from, lo);
            to = std::min(to, hi);
            if (from < to && c) src.span(dst ? dst + from : nullptr, ox_ + from, y, to - from, c);
        };
        if (left == right) {
            run(left, left + 1, coverageNonZero(fy * (xr - xl)));
            continue;
        }
        run(left, left + 1, coverageNonZero(fy * leftShare));
        run(left + 1, right, coverageNonZero(fy));
        if (rightShare > 0) run(right, right + 1, coverageNonZero(fy * rightShare));
    }
}

template <class Src>
void Rasterizer::sweep(Framebuffer* fb, FillRule rule, Src& src) {
    E_ = edges_.data();
    nE_ = edges_.size();
    box_ = boxOf(E_, nE_, reachesRight_);
    BandState& st = immediate_;
    const int bands = startBands(st);
    for (int b = 0; b < bands; ++b) drawBand(st, b, rule, fb, src);
    band0_ = band1_ = 0;
}

// Band b (of the area's) of the current fill into src: a rectangle straight from its sides,
// anything else accumulated and swept.
template <class Src>
void Rasterizer::drawBand(BandState& st, int b, FillRule rule, Framebuffer* fb, Src& src) {
    if (box_.on) {
        setBand(st, b);
        boxRows(fb, src);
        return;
    }
    accumulateBand(st, b);
    sweepRows(fb, rule, src, st);
}

// Frame rows are cut into bands from row 0, so that fills drawn a band at a time
// together meet the same rows. Returns how many bands the current area reaches into and sets
// up their edge lists.
int Rasterizer::startBands(BandState& st) {
    st.reset();
    st.firstBand = oy_ >> bandShift_;
    const int bands = ((oy_ + h_ - 1) >> bandShift_) - st.firstBand + 1;
    if (bands > kSortBands && !box_.on) sortIntoBands(st, bands);
    return bands;
}

void Rasterizer::setBand(const BandState& st, int b) {
    band0_ = std::max(0, ((st.firstBand + b) << bandShift_) - oy_);
    band1_ = std::min(h_, ((st.firstBand + b + 1) << bandShift_) - oy_);
}

void Rasterizer::accumulateBand(BandState& st, int b) {
    setBand(st, b);
    if (!st.first.empty()) enterBand(st, b);
    forEachBandEdge(st, [this](const Edge& e) { accumulate(e); });
}

// Sweeps the area rows band0_..band1_, accumulated, into the paint.
template <class Src>
void Rasterizer::sweepRows(Framebuffer* fb, FillRule rule, Src& src, BandState& st) {
    const bool nonZero = rule == FillRule::NonZero;
    auto cov = [nonZero](float s) { return nonZero ? coverageNonZero(s) : coverageEvenOdd(s); };
    uint8_t* mask = mask_.data();
    // The area's shape in locals: the cells written below are of types that could alias
    // these members, which the compiler would otherwise read again after every store.
    const int band0 = band0_, band1 = band1_, ox = ox_, oy = oy_, width = w_;
    const size_t stride = stride_, words = words_;
    float* const acc = acc_.data();
    uint32_t* const owners = owner_.data();
    uint64_t* const allBits = bits_.data();
    uint8_t* const complexRows = complexRows_.data();
    uint32_t* const rowOwner = rowOwner_.data();
    const bool cut = window_ != nullptr;  // runs and masks are cut to the window's columns
    for (int r = band0; r < band1; ++r) {
        const size_t band = size_t(r - band0);
        float* const a = acc + band * stride;
        uint32_t* const owner = owners + band * stride;
        uint64_t* const bits = allBits + band * words;
        int lo = 0, hi = width;
        if (cut) windowCols(r, lo, hi);
        const bool shown = lo < hi;
        const bool complexRow = shown && complexRows[r] != 0;
        complexRows[r] = 0;
        if (complexRow) {
            exactRow(r, rule, st);
            ++stats_.exactRows;
        }
        rowOwner[r] = 0;
        const float* ex = exact_.data();
        auto rowCov = [&](int i, float s) -> uint32_t {
            if (!complexRow) return cov(s);
            return coverageNonZero(ex[i]);
        };
        const int y = oy + r;
        uint32_t* const dst = fb ? fb->row(y) + ox : nullptr;
        auto span = [&](int from, int to, uint32_t c) {
            if (cut) {
                from = std::max(from, lo);
                to = std::min(to, hi);
                if (from >= to) return;
            }
            src.span(dst ? dst + from : nullptr, ox + from, y, to - from, c);
        };
        auto masked = [&](int from, int to) {
            if (cut) {
                from = std::max(from, lo);
                to = std::min(to, hi);
                if (from >= to) return;
            }
            src.mask(dst ? dst + from : nullptr, ox + from, y, to - from, mask + from);
        };
        // A plain colour, where nothing cuts the row: each touched cell's pixel is composited
        // as its coverage comes out of the sum, with no mask in between (faster than a mask
        // even for the long runs of a nearly level edge).
        const uint32_t* direct = nullptr;
        if constexpr (requires { src.directColor(y); }) {
            if (dst && !cut && !complexRow) direct = src.directColor(y);
        }
        float sum = 0;
        // The running sum through cell i, the cell cleared as it is read.
        auto take = [&](int i) {
            owner[i] = 0;
            sum += a[i];
            a[i] = 0;
            return sum;
        };
        int x = 0;           // first cell not yet composited
        int runStart = -1;   // start of the current run of touched cells
        // The gap from x to a run starting at `end`: what the mask holds so far, then one span.
        auto gapTo = [&](int end) {
            if (runStart >= 0) {
                masked(runStart, x);
                runStart = -1;
            }
            uint32_t c = rowCov(x, sum);
            if (c) span(x, end, c);
        };
        // Touched cells come in runs of set bits: each run is summed into the mask in one go,
        // the gap before it composited as one span.
        for (size_t w = 0; w < words; ++w) {
            uint64_t b = bits[w];
            if (!b) continue;
            bits[w] = 0;
            while (b) {
                const int s = __builtin_ctzll(b);
                const uint64_t rest = ~(b >> s);
                const int len = rest ? std::min(__builtin_ctzll(rest), 64 - s) : 64 - s;
                b = s + len >= 64 ? 0 : b & (~uint64_t(0) << (s + len));
                int i0 = int(w * 64) + s;
                const int i1 = i0 + len;
                if (i0 < x) {  // begun by a group of four (below)
                    if (i1 < x) continue;
                    i0 = x;
                    if (i0 == i1) {  // only its carry is left
                        sum += a[i1];
                        a[i1] = 0;
                        owner[i1] = 0;
                        continue;
                    }
                }
                // A plain colour: the run and its carry four cells at a time, summed in order
                // and composited together, the span's first pixels among them.
                const int groupsEnd = i0 + ((i1 - i0) / 4 + 1) * 4;
                if (direct && nonZero && groupsEnd <= width) {
                    if (i0 != x) gapTo(i0);
                    const uint32_t color = *direct;
                    for (int g0 = i0; g0 < groupsEnd; g0 += 4) {
                        float* g = a + g0;
                        const float s0 = sum + g[0], s1 = s0 + g[1], s2 = s1 + g[2], s3 = s2 + g[3];
                        std::memset(g, 0, 16);
                        std::memset(owner + g0, 0, 16);
                        sum = s3;
                        groupOfFour(dst + g0, color, F32x4{s0, s1, s2, s3});
                    }
                    x = groupsEnd;
                    continue;
                }
                // What the run's pieces carry into the cell after it, summed once it is done.
                const float carry = a[i1];
                a[i1] = 0;
                owner[i1] = 0;
                const int shownEnd = shown ? std::min(i1, width) : i0;
                for (int i = std::max(i0, shownEnd); i < i1; ++i) {  // nothing to show: only cleared
                    owner[i] = 0;
                    a[i] = 0;
                }
                if (i0 >= shownEnd) continue;
                if (i0 != x) gapTo(i0);
                if (direct) {
                    const uint32_t color = *direct;
                    for (int i = i0; i < shownEnd; ++i) dst[i] = coverPixel(color, cov(take(i)), dst[i]);
                } else {
                    if (runStart < 0) runStart = i0;
                    for (int i = i0; i < shownEnd; ++i) mask[i] = uint8_t(rowCov(i, take(i)));
                }
                sum += carry;
                x = shownEnd;
            }
        }
        if (!shown) continue;
        if (runStart >= 0) masked(runStart, x);
        if (x < width) {
            uint32_t c = rowCov(x, sum);
            if (c) span(x, width, c);
        }
    }
}

void Rasterizer::BandState::reset() {
    first.clear();
    active.clear();
    mergedTo = 0;
}

// Buckets the edges by the first band they reach into, each bucket in the order the edges
// were added (accumulating them in that order keeps complex rows found as in one pass).
void Rasterizer::sortIntoBands(BandState& st, int bands) {
    st.first.assign(size_t(bands) + 1, 0);
    auto firstBand = [this, bands, &st](const Edge& e) {
        int top = int(std::max(std::min(e.y0, e.y1), float(oy_)));
        return std::clamp((top >> bandShift_) - st.firstBand, 0, bands - 1);
    };
    for (size_t i = 0; i < nE_; ++i) ++st.first[size_t(firstBand(E_[i])) + 1];
    for (int b = 0; b < bands; ++b) st.first[size_t(b) + 1] += st.first[size_t(b)];
    st.order.resize(nE_);
    st.merged.assign(st.first.begin(), st.first.end() - 1);  // next free slot per bucket
    for (uint32_t i = 0; i < uint32_t(nE_); ++i) st.order[st.merged[size_t(firstBand(E_[i]))]++] = i;
}

// The edges reaching into band b, in the order they were added: those still running from
// earlier bands merged with those starting in it (and in any band passed over).
void Rasterizer::enterBand(BandState& st, int b) {
    const float top = float(oy_ + band0_);
    std::erase_if(st.active, [&](uint32_t i) { return std::max(E_[i].y0, E_[i].y1) <= top; });
    const uint32_t* from = st.order.data() + st.first[size_t(st.mergedTo)];
    const uint32_t* to = st.order.data() + st.first[size_t(b) + 1];
    st.mergedTo = b + 1;
    if (from == to) return;
    if (b > 0 && st.first[size_t(b)] != size_t(from - st.order.data())) {
        // Buckets of bands passed over: their edges may already have ended.
        st.merged.clear();
        for (const uint32_t* i = from; i != to; ++i)
            if (std::max(E_[*i].y0, E_[*i].y1) > top) st.merged.push_back(*i);
        std::sort(st.merged.begin(), st.merged.end());
        mergeScratch_.resize(st.active.size() + st.merged.size());
        std::merge(st.active.begin(), st.active.end(), st.merged.begin(), st.merged.end(), mergeScratch_.begin());
        st.active.swap(mergeScratch_);
        return;
    }
    st.merged.resize(st.active.size() + size_t(to - from));
    std::merge(st.active.begin(), st.active.end(), from, to, st.merged.begin());
    st.active.swap(st.merged);
}

// Sets up the accumulation area for the edges: their bounds within the clip, the frame and
// the window. False when nothing of them can show.
bool Rasterizer::areaOf(const IRect& frame, IRect& area) const {
    if (edges_.empty()) return false;
    IRect clip = clip_.intersect(frame);
    // Kept edges reach into the clip, which lies within the frame: every value rounded here
    // lies between 0 and the clip's far side.
    int x0 = std::max(clip.x0, floorNonNegative(std::max(minX_, float(clip.x0))));
    int x1 = reachesRight_ ? clip.x1 : std::min(clip.x1, ceilNonNegative(std::min(maxX_, float(clip.x1))) + 1);
    int y0 = std::max(clip.y0, floorNonNegative(std::max(minY_, float(clip.y0))));
    int y1 = std::min(clip.y1, ceilNonNegative(std::min(maxY_, float(clip.y1))));
    area = {x0, y0, x1, y1};
    return x0 < x1 && y0 < y1;
}

void Rasterizer::setArea(const IRect& area) {
    ox_ = area.x0; oy_ = area.y0; w_ = area.x1 - area.x0; h_ = area.y1 - area.y0;
    stride_ = size_t(w_) + 2;
    words_ = (stride_ + 63) / 64;
    const size_t bandRows = size_t(std::min(h_, this->bandRows()));
    // The buffers only grow; one comparison each for their widths, cells and rows.
    const size_t cells = stride_ * bandRows, words = words_ * bandRows, rows = size_t(h_);
    if (cells > capacity_.cells) {
        acc_.resize(cells, 0.0f);
        owner_.resize(cells, 0);
        capacity_.cells = cells;
    }
    if (words > capacity_.words) {
        bits_.resize(words, 0);
        capacity_.words = words;
    }
    if (stride_ + 1 > capacity_.stride) {
        mask_.resize(stride_ + 1);
        exact_.resize(stride_ + 1);
        capacity_.stride = stride_ + 1;
    }
    if (rows > capacity_.rows) {
        rowOwner_.resize(rows, 0);
        rowLeft_.resize(rows);
        rowRight_.resize(rows);
        complexRows_.resize(rows, 0);
        capacity_.rows = rows;
    }
}

bool Rasterizer::setUpArea(const IRect& frame) {
    bandShift_ = bandShiftFor(frame.width());
    IRect area;
    if (!areaOf(frame, area)) return false;
    const int x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
    if (window_) {
        // Nothing to do when the window leaves no part of the box. Otherwise the area stays
        // the box: the same sums as without a window, so the pixels shown are the same too.
        bool open = false;
        for (int y = std::max(y0, 0); y < std::min(y1, windowRows_) && !open; ++y)
            open = std::max(x0, window_[y].x0) < std::min(x1, window_[y].x1);
        if (!open) return false;
    }
    setArea(area);
    stats_.edges += edges_.size();
    stats_.rows += size_t(h_);
    return true;
}

namespace {

// Cuts a run of row y to the window's columns; false when none is left.
bool cutToWindow(const RowSpan* window, int windowRows, int y, int& x, int& n) {
    if (!window) return n > 0;
    if (y < 0 || y >= windowRows) return false;
    int x0 = std::max(x, window[y].x0), x1 = std::min(x + n, window[y].x1);
    if (x0 >= x1) return false;
    n = x1 - x0;
    x = x0;
    return true;
}

// Passes a fill's runs to the paint, cut to the window, and keeps them all.
template <class Src>
struct Recorder {
    Src& src;
    Coverage& out;
    const RowSpan* window;
    int windowRows;
    Framebuffer& fb;

    bool cut(int y, int& x, int& n) const { return cutToWindow(window, windowRows, y, x, n); }
    void span(uint32_t*, int x, int y, int n, uint32_t cov) {
        out.runs.push_back({y, x, n, cov, 0});
        if (cut(y, x, n)) src.span(fb.row(y) + x, x, y, n, cov);
    }
    void mask(uint32_t*, int x, int y, int n, const uint8_t* m) {
        out.runs.push_back({y, x, n, Coverage::kMask, uint32_t(out.masks.size())});
        out.masks.insert(out.masks.end(), m, m + n);
        int x0 = x;
        if (cut(y, x, n)) src.mask(fb.row(y) + x, x, y, n, m + (x - x0));
    }
};

// Composites kept runs first..last (their masks in c) with the paint, cut to the window.
template <class Src>
void replay(Framebuffer& fb, const Coverage& c, size_t first, size_t last, Src& src, const RowSpan* window,
            int windowRows) {
    for (size_t k = first; k < last; ++k) {
        const Coverage::Run& r = c.runs[k];
        int x = r.x, n = r.n;
        if (!cutToWindow(window, windowRows, r.y, x, n)) continue;
        uint32_t* d = fb.row(r.y) + x;
        if (r.cov == Coverage::kMask) src.mask(d, x, r.y, n, c.masks.data() + r.mask + (x - r.x));
        else src.span(d, x, r.y, n, r.cov);
    }
}

template <class Src>
void replay(Framebuffer& fb, const Coverage& c, Src& src, const RowSpan* window, int windowRows) {
    replay(fb, c, 0, c.runs.size(), src, window, windowRows);
}

}  // namespace

template <class Src>
void Rasterizer::composite(Framebuffer& fb, FillRule rule, Src& src, Coverage* record) {
    if (!record) {
        if (setUpArea(fb.rect())) sweep(&fb, rule, src);
        return;
    }
    // The whole coverage is computed and kept; only its part in the window is shown.
    const RowSpan* window = window_;
    int rows = windowRows_;
    window_ = nullptr;
    record->clear();
    record->clip = clip_.intersect(fb.rect());
    if (setUpArea(fb.rect())) {
        Recorder<Src> r{src, *record, window, rows, fb};
        sweep(&fb, rule, r);
    }
    window_ = window;
    windowRows_ = rows;
}

void Rasterizer::fill(Framebuffer& fb, FillRule rule, const PaintSource& paint, Coverage* record) {
    if (batchFb_) {
        if (&fb == batchFb_ && !record && !window_) return keepFill(fb.rect(), rule, paint);
        flushBatch();
    }
    withSource(paint, [&](auto& src) { composite(fb, rule, src, record); });
}

void Rasterizer::fill(Framebuffer& fb, const Coverage& coverage, const PaintSource& paint,
                      std::vector<uint32_t>& colors) {
    flushBatch();
    colors.clear();
    if (paint.kind == PaintSource::Kind::Solid) return fill(fb, coverage, paint);
    GradientSrc g(paint);
    for (const Coverage::Run& r : coverage.runs) {
        // Written in place; colors() fills whole groups of four, so three spare at the end.
        size_t at = colors.size();
        colors.resize(at + size_t(r.n) + 3);
        for (int o = 0; o < r.n; o += GradientSrc::kChunk)
            g.colors(r.x + o, r.y, std::min(r.n - o, GradientSrc::kChunk), colors.data() + at + size_t(o));
        colors.resize(at + size_t(r.n));
    }
    fill(fb, coverage, colors.data(), paint.opaque);
}

void Rasterizer::fill(Framebuffer& fb, const Coverage& coverage, const uint32_t* colors, bool opaque) {
    flushBatch();
    size_t at = 0;
    for (const Coverage::Run& r : coverage.runs) {
        const uint32_t* c = colors + at;
        at += size_t(r.n);
        int x = r.x, n = r.n;
        if (!cutToWindow(window_, windowRows_, r.y, x, n)) continue;
        const int o = x - r.x;
        uint32_t* d = fb.row(r.y) + x;
        if (r.cov == Coverage::kMask) overMask(d, c + o, n, coverage.masks.data() + r.mask + o);
        else if (r.cov == 255 && opaque) std::memcpy(d, c + o, size_t(n) * 4);
        else overRow(d, c + o, n, r.cov);
    }
}

void Rasterizer::fill(Framebuffer& fb, const Coverage& coverage, const PaintSource& paint) {
    flushBatch();
    withSource(paint, [&](auto& src) { replay(fb, coverage, src, window_, windowRows_); });
}

namespace {

// Collects, row by row, the hull of the pixels a fill leaves less than fully covered: fully
// covered runs come in left to right, and the gaps between them are what stays uncovered.
struct CoverSrc {
    RowSpan* window;
    int rows;
    int y = -1;
    int chain = 0;               // columns window.x0..chain are covered without a gap so far
    int firstGap = -1, lastGapEnd = -1;

    void finishRow() {
        if (y < 0) return;
        RowSpan& w = window[y];
        if (chain < w.x1) {
            if (firstGap < 0) firstGap = chain;
            lastGapEnd = w.x1;
        }
        if (firstGap < 0) w = {};
        else w = {firstGap, lastGapEnd};
        y = -1;
    }
    void covered(int x0, int x1, int row) {
        if (row != y) {
            finishRow();
            if (row < 0 || row >= rows || window[row].x0 >= window[row].x1) return;
            y = row;
            chain = window[row].x0;
            firstGap = lastGapEnd = -1;
        }
        x0 = std::max(x0, window[y].x0);
        x1 = std::min(x1, window[y].x1);
        if (x0 >= x1) return;
        if (x0 > chain) {
            if (firstGap < 0) firstGap = chain;
            lastGapEnd = x0;
        }
        chain = std::max(chain, x1);
    }
    void span(uint32_t*, int x, int row, int n, uint32_t cov) {
        if (cov == 255) covered(x, x + n, row);
    }
    void mask(uint32_t*, int x, int row, int n, const uint8_t* m) {
        for (int i = 0; i < n;) {
            if (m[i] != 255) { ++i; continue; }
            int j = i;
            while (j < n && m[j] == 255) ++j;
            covered(x + i, x + j, row);
            i = j;
        }
    }
};

}  // namespace

void narrowToUncovered(const Coverage& coverage, RowSpan* window, int rows) {
    CoverSrc c{window, rows};
    for (const Coverage::Run& r : coverage.runs) {
        if (r.cov == Coverage::kMask) c.mask(nullptr, r.x, r.y, r.n, coverage.masks.data() + r.mask);
        else c.span(nullptr, r.x, r.y, r.n, r.cov);
    }
    c.finishRow();
}

void Rasterizer::narrowToUncovered(FillRule rule, RowSpan* window, int rows) {
    const RowSpan* saved = window_;
    int savedRows = windowRows_;
    window_ = nullptr;
    if (setUpArea(IRect{0, 0, clip_.x1, std::min(clip_.y1, rows)})) {
        CoverSrc c{window, rows};
        sweep(nullptr, rule, c);
        c.finishRow();
    }
    window_ = saved;
    windowRows_ = savedRows;
}

// ---- batches ----

void Rasterizer::beginBatch(Framebuffer& fb) {
    if (batchFb_ && batchFb_ != &fb) flushBatch();
    batchFb_ = &fb;
}

void Rasterizer::endBatch() {
    flushBatch();
    batchFb_ = nullptr;
}

namespace {

// Whether a paint gives one colour along each row of `width` pixels: a plain colour, or a
// linear gradient whose table index moves by less than one across the width.
bool constantAlongRows(const PaintSource& p, int width) {
    if (p.kind == PaintSource::Kind::Solid) return true;
    if (p.kind != PaintSource::Kind::Linear) return false;
    const GradientSrc g(p);
    return g.degenerate || std::fabs(g.tx) * float(width) * 255 < 1;
}

}  // namespace

void Rasterizer::keepFill(const IRect& frame, FillRule rule, const PaintSource& paint) {
    IRect area;
    if (!areaOf(frame, area)) return;
    BatchFill f{};
    f.edgeFirst = uint32_t(batchEdges_.size());
    f.edgeCount = uint32_t(edges_.size());
    f.area = area;
    f.rule = rule;
    f.box = boxOf(edges_.data(), edges_.size(), reachesRight_);
    f.paint = paint;
    f.lut = ~0u;
    if (paint.kind == PaintSource::Kind::Solid) {
        f.opaque = (paint.color >> 24) == 255;
    } else {
        f.opaque = paint.opaque;
        f.lut = uint32_t(batchLuts_.size());
        std::array<uint32_t, 256>& lut = batchLuts_.emplace_back();
        std::copy(paint.lut, paint.lut + 256, lut.begin());
    }
    // Finding what a fill hides costs more than the memory writes it saves unless the fill
    // is large and
    // - it is a rectangle (one cover a row), or
    // - something beneath it costs more than a plain fill to paint over (a translucent fill,
    //   a gradient across the row), or
    // - in a band none of its edges cross: there whole rows are covered, and what lies
    //   beneath is mostly skipped band by band.
    const int64_t pixels = int64_t(area.x1 - area.x0) * (area.y1 - area.y0);
    const bool large = pixels * kOccluderShare >= int64_t(frame.x1 - frame.x0) * (frame.y1 - frame.y0);
    f.occluder = f.opaque && large && (f.box.on || !costly_.intersect(area).empty());
    f.wholeRows = f.opaque && large && !f.occluder;
    if (f.wholeRows) {
        float y0 = std::numeric_limits<float>::max(), y1 = std::numeric_limits<float>::lowest();
        const float xl = float(area.x0), xr = float(area.x1);
        for (const Edge& e : edges_) {
            if (std::max(e.x0, e.x1) <= xl || std::min(e.x0, e.x1) >= xr) continue;
            y0 = std::min(y0, std::min(e.y0, e.y1));
            y1 = std::max(y1, std::max(e.y0, e.y1));
        }
        f.edgeY0 = y0 <= y1 ? int(std::floor(y0)) : 0;
        f.edgeY1 = y0 <= y1 ? int(std::ceil(y1)) : 0;
    }
    f.cheap = f.opaque && constantAlongRows(paint, area.x1 - area.x0);
    if (!f.cheap) costly_ = costly_.unite(area);
    batchEdges_.insert(batchEdges_.end(), edges_.begin(), edges_.end());
    batch_.push_back(f);
    stats_.edges += edges_.size();
    stats_.rows += size_t(area.y1 - area.y0);
}

namespace {

// The first cover that ends right of x.
template <class Covers>
auto firstEndingAfter(Covers& covers, int x) {
    return std::upper_bound(covers.begin(), covers.end(), x, [](int v, const auto& c) { return v < c.x1; });
}

// Calls each(a, b) for every stretch of [x, x + n) that no cover of an occluder numbered
// `above` or higher holds.
template <class Covers, class Each>
void forEachGap(const Covers& covers, int x, int n, uint32_t above, Each&& each) {
    int a = x;
    const int end = x + n;
    for (auto it = firstEndingAfter(covers, a); it != covers.end() && a < end; ++it) {
        if (it->x0 >= end) break;
        if (it->fill < above) continue;
        if (it->x0 > a) each(a, it->x0);
        a = std::max(a, it->x1);
    }
    if (a < end) each(a, end);
}

}  // namespace

// An occluder's runs in a band, kept: cut to what the occluders above it leave showing, which
// its own opaque part then covers.
struct Rasterizer::Occluder {
    Rasterizer& r;
    uint32_t fill;
    void span(uint32_t*, int x, int y, int n, uint32_t cov) {
        r.occludedRun(y, x, n, cov, nullptr, fill);
    }
    void mask(uint32_t*, int x, int y, int n, const uint8_t* m) {
        r.occludedRun(y, x, n, Coverage::kMask, m, fill);
    }
};

// Any other fill's runs, cut to the columns no occluder above it covers, composited at once.
template <class Src>
struct Rasterizer::Uncovered {
    const Rasterizer& r;
    Src& src;
    uint32_t above;  // covers of fills numbered this or higher cut (the fill's own number plus one)
    template <class Each>
    void pieces(int x, int y, int n, Each&& each) const {
        forEachGap(r.covered_[y - r.bandY0_], x, n, above, each);
    }
    // No occluder above this fill covers anything in the row: the run goes as it is.
    bool clear(int y) const { return r.topCover_[y - r.bandY0_] < above; }
    const uint32_t* directColor(int y) const
        requires requires(Src s) { s.directColor(0); }
    {
        return clear(y) ? src.directColor(y) : nullptr;
    }
    void span(uint32_t* d, int x, int y, int n, uint32_t cov) {
        if (clear(y)) return src.span(d, x, y, n, cov);
        pieces(x, y, n, [&](int a, int b) { src.span(d + (a - x), a, y, b - a, cov); });
    }
    void mask(uint32_t* d, int x, int y, int n, const uint8_t* m) {
        if (clear(y)) return src.mask(d, x, y, n, m);
        pieces(x, y, n, [&](int a, int b) { src.mask(d + (a - x), a, y, b - a, m + (a - x)); });
    }
};

void Rasterizer::occludedRun(int y, int x, int n, uint32_t cov, const uint8_t* mask, uint32_t fill) {
    auto keep = [&](int from, int to) {
        uint32_t at = 0;
        // Only runs of one full coverage cover: an edge's pixel or two would cost more to
        // track than they hide.
        if (mask) {
            at = uint32_t(bandKept_.masks.size());
            bandKept_.masks.resize(at + size_t(to - from));
            std::memcpy(bandKept_.masks.data() + at, mask + (from - x), size_t(to - from));
        } else if (cov == 255) {
            addCover(y, from, to, fill);
        }
        bandKept_.runs.push_back({y, from, to - from, cov, at});
    };
    // Every cover so far is an occluder above this one. The gaps are found first: keeping
    // them adds covers.
    const std::vector<Cover>& covers = covered_[y - bandY0_];
    if (covers.empty() || covers.back().x1 <= x || covers.front().x0 >= x + n) return keep(x, x + n);
    gaps_.clear();
    forEachGap(covers, x, n, 0, [&](int a, int b) { gaps_.push_back({a, b}); });
    for (const auto& [from, to] : gaps_) keep(from, to);
}

// Adds [x0, x1), which no cover holds yet, as covered by `fill`.
void Rasterizer::addCover(int y, int x0, int x1, uint32_t fill) {
    std::vector<Cover>& covers = covered_[y - bandY0_];
    if (covers.empty()) topCover_[y - bandY0_] = fill;  // occluders come last first
    auto it = firstEndingAfter(covers, x0);
    if (it != covers.begin() && std::prev(it)->x1 == x0 && std::prev(it)->fill == fill) {
        std::prev(it)->x1 = x1;
        return;
    }
    covers.insert(it, {x0, x1, fill});
}

// A rectangle's covers in the band being flushed: the pixels wholly inside it that no
// occluder above it covers already.
void Rasterizer::coverBox(const BatchFill& f, uint32_t index) {
    const Box& b = f.box;
    const float x0 = std::max(b.x0, float(f.area.x0)), x1 = std::min(b.x1, float(f.area.x1));
    const float y0 = std::max(b.y0, float(f.area.y0)), y1 = std::min(b.y1, float(f.area.y1));
    const int c0 = int(std::ceil(x0)), c1 = int(std::floor(x1));
    const int r0 = std::max(int(std::ceil(y0)), bandY0_), r1 = std::min(int(std::floor(y1)), bandY1_);
    if (c0 >= c1) return;
    for (int y = r0; y < r1; ++y) coverGaps(y, c0, c1, index);
}

// Adds the stretches of [x0, x1) of row y that no cover holds yet as covered by `index`.
// The gaps are found first: adding covers moves the row's others.
void Rasterizer::coverGaps(int y, int x0, int x1, uint32_t index) {
    gaps_.clear();
    forEachGap(covered_[y - bandY0_], x0, x1 - x0, 0, [&](int a, int b) { gaps_.push_back({a, b}); });
    for (const auto& [a, b] : gaps_) addCover(y, a, b, index);
}

// The covers of a fill none of whose edges cross the band being flushed within its area's
// columns: each row is then one stretch of one coverage, from the edges left of the area
// (summed as accumulating them would), and those of full coverage become covers.
void Rasterizer::coverRows(uint32_t index) {
    const BatchFill& f = batch_[index];
    loadFill(index);
    const int top = std::max(bandY0_ - oy_, 0), bottom = std::min(bandY1_ - oy_, h_);
    if (top >= bottom) return;
    float sums[kMaxBandRows] = {};
    const float right = float(f.area.x1);
    for (size_t k = 0; k < nE_; ++k) {
        const Edge& e = E_[k];
        float y0 = e.y0 - float(oy_), y1 = e.y1 - float(oy_), dir = 1;
        if (y0 > y1) {
            std::swap(y0, y1);
            dir = -1;
        }
        if (y1 <= float(top) || y0 >= float(bottom) || std::min(e.x0, e.x1) >= right) continue;
        y0 = std::max(y0, float(top));
        y1 = std::min(y1, float(bottom));
        if (!(y1 > y0)) continue;
        const int r1 = std::min(bottom, ceilNonNegative(y1));
        for (int r = int(y0); r < r1; ++r)
            sums[r - top] += (std::min(float(r + 1), y1) - std::max(float(r), y0)) * dir;
    }
    const bool nonZero = f.rule == FillRule::NonZero;
    for (int r = top; r < bottom; ++r) {
        const float sum = sums[r - top];
        if ((nonZero ? coverageNonZero(sum) : coverageEvenOdd(sum)) != 255) continue;
        coverGaps(oy_ + r, f.area.x0, f.area.x1, index);
    }
}

// Whether a kept fill hides what lies beneath it in the band being flushed.
bool Rasterizer::occludesBand(const BatchFill& f) const {
    if (f.occluder) return true;
    return f.wholeRows && (bandY1_ <= f.edgeY0 || bandY0_ >= f.edgeY1);
}

// Whether the occluders above a fill cover every row of the band it reaches, across its whole
// area.
bool Rasterizer::hiddenInBand(const BatchFill& f, uint32_t index) const {
    const int y0 = std::max(bandY0_, f.area.y0), y1 = std::min(bandY1_, f.area.y1);
    for (int y = y0; y < y1; ++y) {
        if (topCover_[y - bandY0_] <= index) return false;
        const std::vector<Cover>& covers = covered_[y - bandY0_];
        int a = f.area.x0;
        for (auto it = firstEndingAfter(covers, a); it != covers.end() && a < f.area.x1; ++it) {
            if (it->x0 > a) return false;
            if (it->fill > index) a = it->x1;
        }
        if (a < f.area.x1) return false;
    }
    return true;
}

// Makes a kept fill's edges and area the current ones.
void Rasterizer::loadFill(uint32_t index) {
    const BatchFill& f = batch_[index];
    E_ = batchEdges_.data() + f.edgeFirst;
    nE_ = f.edgeCount;
    box_ = f.box;
    setArea(f.area);
}

template <class Src>
void Rasterizer::bandOf(uint32_t index, int band, Framebuffer* fb, Src& src) {
    BandState& st = batchStates_[index];
    loadFill(index);
    drawBand(st, band - st.firstBand, batch_[index].rule, fb, src);
}

void Rasterizer::flushBatch() {
    if (batch_.empty()) return;
    Framebuffer& fb = *batchFb_;
    bandShift_ = bandShiftFor(fb.width());
    const RowSpan* window = window_;
    window_ = nullptr;  // kept fills were all drawn without one
    if (batchStates_.size() < batch_.size()) batchStates_.resize(batch_.size());
    int firstBand = std::numeric_limits<int>::max(), lastBand = -1;
    for (size_t i = 0; i < batch_.size(); ++i) {
        BatchFill& f = batch_[i];
        if (f.lut != ~0u) f.paint.lut = batchLuts_[f.lut].data();
        loadFill(uint32_t(i));
        f.bands = startBands(batchStates_[i]);
        firstBand = std::min(firstBand, batchStates_[i].firstBand);
        lastBand = std::max(lastBand, batchStates_[i].firstBand + f.bands - 1);
    }
    // The fills reaching each band, in drawing order.
    const size_t bands = size_t(lastBand - firstBand + 1);
    bandFills_.assign(bands + 1, 0);
    for (size_t i = 0; i < batch_.size(); ++i)
        for (int b = 0; b < batch_[i].bands; ++b) ++bandFills_[size_t(batchStates_[i].firstBand + b - firstBand) + 1];
    for (size_t b = 0; b < bands; ++b) bandFills_[b + 1] += bandFills_[b];
    bandFillOrder_.resize(bandFills_[bands]);
    batchCursor_.assign(bandFills_.begin(), bandFills_.end() - 1);
    for (size_t i = 0; i < batch_.size(); ++i)
        for (int b = 0; b < batch_[i].bands; ++b)
            bandFillOrder_[batchCursor_[size_t(batchStates_[i].firstBand + b - firstBand)]++] = uint32_t(i);

    for (int band = firstBand; band <= lastBand; ++band) {
        bandY0_ = band << bandShift_;
        bandY1_ = std::min(fb.height(), bandY0_ + bandRows());
        for (auto& covers : covered_) covers.clear();
        std::fill(std::begin(topCover_), std::end(topCover_), 0u);
        bandKept_.clear();
        groups_.clear();
        const uint32_t* fills = bandFillOrder_.data() + bandFills_[size_t(band - firstBand)];
        const uint32_t* fillsEnd = bandFillOrder_.data() + bandFills_[size_t(band - firstBand) + 1];
        // Occluders, last first: what each leaves showing is kept, and covers what lies beneath.
        for (const uint32_t* p = fillsEnd; p != fills;) {
            const uint32_t i = *--p;
            const BatchFill& f = batch_[i];
            if (!occludesBand(f) || hiddenInBand(f, i)) continue;
            // A rectangle's covers come straight from its sides, and those of a fill whose
            // edges miss the band from the windings left of it; either is drawn in its turn.
            if (!keepsRuns(f)) {
                if (f.box.on) coverBox(f, i);
                else coverRows(i);
                continue;
            }
            groups_.push_back({i, bandKept_.runs.size()});
            Occluder occluder{*this, i};
            bandOf(i, band, nullptr, occluder);
        }
        // Then every fill in drawing order: occluders from what was kept, the others drawn
        // where no occluder above them covers. Fills above every occluder of the band (most
        // of them) are drawn as they are, with nothing to cut, and so are plain opaque ones
        // that do not occlude: the occluders above paint over them in their turn (cutting a
        // large one saves more than it costs).
        const uint32_t topmost = *std::max_element(std::begin(topCover_), std::end(topCover_));
        size_t group = groups_.size();
        for (const uint32_t* p = fills; p != fillsEnd; ++p) {
            const uint32_t i = *p;
            const BatchFill& f = batch_[i];
            if (keepsRuns(f)) {
                if (group == 0 || groups_[group - 1].fill != i) continue;  // hidden
                --group;
                const size_t from = groups_[group].firstRun;
                const size_t to = group + 1 < groups_.size() ? groups_[group + 1].firstRun : bandKept_.runs.size();
                withSource(f.paint, [&](auto& src) { replay(fb, bandKept_, from, to, src, nullptr, 0); });
                continue;
            }
            if (i < topmost && hiddenInBand(f, i)) continue;
            withSource(f.paint, [&](auto& src) {
                if (i >= topmost || (f.cheap && !occludesBand(f))) return bandOf(i, band, &fb, src);
                Uncovered<std::remove_reference_t<decltype(src)>> cut{*this, src, i + 1};
                bandOf(i, band, &fb, cut);
            });
        }
    }
    window_ = window;
    band0_ = band1_ = 0;
    batch_.clear();
    batchEdges_.clear();
    batchLuts_.clear();
    costly_ = {};
}

// ---- paint preparation ----

Color transformColor(Color c, const ColorTransform& ct, float alpha) {
    if (alpha >= 1 && ct.identity()) return c;  // what the sums below give
    auto ch = [](float v, float mul, float off) {
        float r = v * mul + off;
        return uint8_t(r <= 0 ? 0 : r >= 255 ? 255 : int(r + 0.5f));
    };
    Color out{ch(c.r, ct.rMul, ct.rOff), ch(c.g, ct.gMul, ct.gOff), ch(c.b, ct.bMul, ct.bOff),
              ch(c.a, ct.aMul, ct.aOff)};
    float a = out.a * std::clamp(alpha, 0.0f, 1.0f);
    out.a = uint8_t(int(a + 0.5f));
    return out;
}

bool buildGradientTable(const Paint& paint, const ColorTransform& ct, float alpha, uint32_t out[256]) {
    struct Stop {
        float t;
        float c[4];
    };
    std::vector<Stop> stops;
    float prev = 0;
    for (const GradientStop& s : paint.stops) {
        Color c = transformColor(s.color, ct, 1);
        float t = std::max(prev, clamp01(s.offset));  // offsets never go backwards
        prev = t;
        stops.push_back({t, {float(c.r), float(c.g), float(c.b), float(c.a)}});
    }
    if (stops.empty()) {
        std::fill(out, out + 256, 0u);
        return false;
    }
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    bool opaque = true;
    size_t k = 0;
    for (int i = 0; i < 256; ++i) {
        float t = i / 255.0f;
        while (k + 1 < stops.size() && stops[k + 1].t < t) ++k;
        const Stop& s0 = stops[k];
        const Stop& s1 = k + 1 < stops.size() ? stops[k + 1] : stops[k];
        float f = 0;
        if (t <= s0.t) f = 0;
        else if (s1.t > s0.t) f = clamp01((t - s0.t) / (s1.t - s0.t));
        else f = 1;
        float c[4];
        for (int j = 0; j < 4; ++j) c[j] = s0.c[j] + (s1.c[j] - s0.c[j]) * f;
        float a = c[3] * alpha;
        uint32_t ai = uint32_t(a + 0.5f);
        if (ai != 255) opaque = false;
        float pm = a / 255.0f;
        auto q = [pm](float v) { return uint32_t(v * pm + 0.5f); };
        out[i] = q(c[0]) | (q(c[1]) << 8) | (q(c[2]) << 16) | (ai << 24);
    }
    return opaque;
}

}  // namespace ls
