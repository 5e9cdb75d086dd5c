/*
 * Turns paths, strokes and shapes into rasterizer fills, and saves work on pictures that repeat
 * from frame to frame. A draw looks for kept coverage first; if there is none ready, it collects
 * edges, prepares a colour source from the paint and fills, storing the coverage when findKept
 * says so. Gradient tables and kept coverage are separate caches, both keyed by address and
 * checked against contents before use. The one rasterizer is shared by all draws, so collecting
 * edges and filling them must not be interleaved with another draw. beginFrame has to mark each
 * frame for coverage to be kept at all.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/flatten.h"

namespace ls {

namespace {

bool sameStops(const std::vector<GradientStop>& a, const std::vector<GradientStop>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].offset != b[i].offset || !(a[i].color == b[i].color)) return false;
    return true;
}

bool sameTransform(const ColorTransform& a, const ColorTransform& b) {
    return a.rMul == b.rMul && a.gMul == b.gMul && a.bMul == b.bMul && a.aMul == b.aMul &&
           a.rOff == b.rOff && a.gOff == b.gOff && a.bOff == b.bOff && a.aOff == b.aOff;
}

constexpr size_t kMaxTables = 4096;
// 48 MiB, or 50,331,648 bytes; going over it in fillEdges empties the whole coverage cache.
constexpr size_t kMaxKeptBytes = size_t(48) << 20;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Catches a path edited in place, or another path that now lives at the same address. It visits
// every verb and point, so callers compute it only when the cache is on.
uint64_t pathContents(const Path& p) {
    uint64_t h = p.verbs().size();
    for (Path::Verb v : p.verbs()) h = mix(h, uint64_t(v));
    for (Vec2 q : p.points()) h = mix(h, bitsOf(q.x) << 32 | bitsOf(q.y));
    return h;
}

}  // namespace

void Canvas::setTarget(Framebuffer& fb) {
    if (ras_.batching()) ras_.beginBatch(fb);  // what was kept for the old target is drawn first
    fb_ = &fb;
    clip_ = fb.rect();
}

void Canvas::clear(Color c) {
    // A translucent colour cannot hide what lies beneath, and a window would limit the fill to
    // part of the target, so both cases clear the framebuffer directly.
    if (!ras_.batching() || c.a != 255 || window_) {
        // Fills still held in the batch must land before the clear, or they would be drawn over it
        // afterwards.
        ras_.flushBatch();
        fb_->clear(c);
        return;
    }
    const IRect r = fb_->rect();
    const float x0 = float(r.x0), y0 = float(r.y0), x1 = float(r.x1), y1 = float(r.y1);
    // Uses the whole frame rather than clip_, so clearing ignores setClip.
    ras_.begin(r);
    ras_.addLine({x0, y0}, {x1, y0});
    ras_.addLine({x1, y0}, {x1, y1});
    ras_.addLine({x1, y1}, {x0, y1});
    ras_.addLine({x0, y1}, {x0, y0});
    PaintSource src;
    src.color = packPremultiplied(c);
    src.opaque = true;
    ras_.fill(*fb_, FillRule::NonZero, src);
}

void Canvas::setClip(const IRect& r) { clip_ = r.intersect(fb_->rect()); }

bool Canvas::visible(const Rect& local, const Matrix& m) const {
    if (local.empty() || clip_.empty()) return false;
    Rect d = m.applyRect(local);
    // Written as a negated "overlaps" test so that a NaN coordinate makes the rectangle invisible.
    // Merely touching the clip counts as visible.
    if (!(d.x1 >= clip_.x0 && d.x0 <= clip_.x1 && d.y1 >= clip_.y0 && d.y0 <= clip_.y1)) return false;
    if (!window_) return true;
    // Some row of the rectangle (a pixel wider all round) must keep a column of it.
    auto px = [](float v) { return v == v ? int(std::clamp(v, -1e6f, 1e6f)) : 0; };
    // px clamps before converting, since turning a NaN or a huge float into an int is undefined.
    // With d.y0 = 10.4 and d.y1 = 12.2 the rows run from 9 up to but not including 14. windowRows_
    // keeps the reads inside the window array.
    int y0 = std::max({clip_.y0, 0, px(std::floor(d.y0)) - 1});
    int y1 = std::min({clip_.y1, windowRows_, px(std::ceil(d.y1)) + 1});
    int x0 = px(std::floor(d.x0)) - 1, x1 = px(std::ceil(d.x1)) + 1;
    for (int y = y0; y < y1; ++y)
        if (std::max(x0, window_[y].x0) < std::min(x1, window_[y].x1)) return true;
    return false;
}

// Draws nothing itself. On false the window is left as it was. The fill must come out at alpha
// 255, because anything less lets earlier drawing show through.
bool Canvas::narrowByOpaqueFill(const Shape& shape, const Matrix& m, const ColorTransform& ct, float alpha,
                                RowSpan* window, int rows) {
    if (shape.fill.kind != Paint::Kind::Solid || shape.path.empty() || clip_.empty()) return false;
    if (transformColor(shape.fill.color, ct, alpha * shape.opacity).a != 255) return false;
    if (!visible(shape.bounds(), m)) return false;
    // Coverage already kept for this exact draw saves rasterizing the path again.
    if (const Coverage* kept = keptCoverage(shape.path, m, shape.rule)) {
        narrowToUncovered(*kept, window, rows);
        return true;
    }
    ras_.begin(clip_);
    ras_.addPath(shape.path, m, tolerance);
    ras_.narrowToUncovered(shape.rule, window, rows);
    return true;
}

// False means there is nothing to paint. For gradients, out.lut points into tables_, so the source
// must be used before the table is rebuilt or dropped.
bool Canvas::prepare(const Paint& paint, const Matrix& paintToDevice, const ColorTransform& ct,
                     float alpha, PaintSource& out) {
    switch (paint.kind) {
        case Paint::Kind::None: return false;
        case Paint::Kind::Solid: {
            Color c = transformColor(paint.color, ct, alpha);
            if (c.a == 0) return false;
            out.kind = PaintSource::Kind::Solid;
            out.color = packPremultiplied(c);
            out.opaque = c.a == 255;
            return true;
        }
        case Paint::Kind::Linear:
        case Paint::Kind::Radial: break;
    }
    if (paint.stops.empty()) return false;
    std::unique_ptr<Table>& t = tables_[&paint];
    // The table depends on stops, colour transform and alpha, and is rebuilt when one of them
    // differs. The matrix and gradient geometry do not affect it and are copied afresh below, so a
    // moving gradient reuses its table.
    if (!t || t->alpha != alpha || !sameTransform(t->ct, ct) || !sameStops(t->stops, paint.stops)) {
        if (!t) {
            // The lookup above has already added an empty slot, so the 4097th paint triggers this.
            // Clearing also destroys the slot t refers to, hence the fresh call, which then finds
            // a single entry and goes on.
            if (tables_.size() > kMaxTables) {
                tables_.clear();
                return prepare(paint, paintToDevice, ct, alpha, out);
            }
            t = std::make_unique<Table>();
        }
        t->stops = paint.stops;
        t->ct = ct;
        t->alpha = alpha;
        t->opaque = buildGradientTable(paint, ct, alpha, t->colors);
    }
    out.kind = paint.kind == Paint::Kind::Linear ? PaintSource::Kind::Linear : PaintSource::Kind::Radial;
    out.spread = paint.spread;
    out.opaque = t->opaque;
    out.lut = t->colors;
    // The product takes gradient space to local space to device; its inverse takes a pixel back to
    // its place in the gradient.
    out.toGradient = (paintToDevice * paint.gradientTransform).inverted();
    out.p0 = paint.p0;
    out.p1 = paint.p1;
    out.radius = paint.radius;
    return true;
}

Rasterizer& Canvas::beginEdges() {
    ras_.begin(clip_);
    return ras_;
}

void Canvas::fillEdges(FillRule rule, const Paint& paint, const Matrix& paintToDevice,
                       const ColorTransform& ct, float alpha) {
    // Taken and reset at once, so an entry noted by fillKept serves one fill and cannot receive
    // the edges of a later one.
    Kept* keep = pending_;
    pending_ = nullptr;
    fillEdges(rule, paint, paintToDevice, ct, alpha, keep);
}

bool Canvas::fillKept(const void* owner, uint64_t contents, const Matrix& m, FillRule rule, const Paint& paint,
                      const ColorTransform& ct, float alpha) {
    pending_ = nullptr;
    Kept* k = findKept(owner, contents, m, 0, rule, nullptr);
    if (k && k->ready) {
        PaintSource src;
        // A paint that comes out invisible still returns true: the draw is finished, with nothing
        // to composite.
        if (prepare(paint, m, ct, alpha, src)) replay(*k, src);
        return true;
    }
    // Points into kept_, so the matching fillEdges must come before anything that can drop
    // entries, such as beginFrame or another draw.
    pending_ = k;
    return false;
}

void Canvas::fillEdges(FillRule rule, const Paint& paint, const Matrix& paintToDevice,
                       const ColorTransform& ct, float alpha, Kept* keep) {
    PaintSource src;
    if (!prepare(paint, paintToDevice, ct, alpha, src)) return;
    if (!keep) {
        if (!ras_.empty()) ras_.fill(*fb_, rule, src);
        return;
    }
    // The old size is taken off before the entry changes and the new one added after, which keeps
    // keptBytes_ equal to the sum over the entries.
    keptBytes_ -= keep->bytes();
    keep->colors.reset();
    // An empty outline is stored as empty coverage and still marked ready, so later frames skip
    // the work of finding that out.
    if (ras_.empty()) keep->coverage.clear();
    else ras_.fill(*fb_, rule, src, &keep->coverage);
    keep->ready = true;
    keptBytes_ += keep->bytes();
    // This destroys the entry behind keep as well, so nothing may use it after this point.
    if (keptBytes_ > kMaxKeptBytes) {  // keep memory bounded: start afresh
        kept_.clear();
        keptBytes_ = 0;
    }
}

// Floats are compared exactly: a draw shifted by a fraction of a pixel has different edge coverage
// and must not match.
bool Canvas::CoverageKey::operator==(const CoverageKey& o) const {
    return owner == o.owner && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c && m.d == o.m.d && m.tx == o.m.tx &&
           m.ty == o.m.ty && clip.x0 == o.clip.x0 && clip.y0 == o.clip.y0 && clip.x1 == o.clip.x1 &&
           clip.y1 == o.clip.y1 && tolerance == o.tolerance && strokeWidth == o.strokeWidth && rule == o.rule &&
           cap == o.cap && join == o.join && miterLimit == o.miterLimit;
}

// Fields left out here, such as rule and tolerance, only cause collisions; operator== still tells
// those keys apart.
size_t Canvas::CoverageKeyHash::operator()(const CoverageKey& k) const {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(k.owner));
    for (float f : {k.m.a, k.m.b, k.m.c, k.m.d, k.m.tx, k.m.ty, k.strokeWidth}) h = mix(h, bitsOf(f));
    return size_t(mix(h, uint64_t(k.clip.x0) ^ (uint64_t(k.clip.y1) << 32)));
}

// The colour tables are compared by content, not by pointer, because a table can be rebuilt in
// place with other colours.
bool Canvas::KeptColors::same(const PaintSource& p) const {
    const Matrix& a = paint.toGradient;
    const Matrix& b = p.toGradient;
    return p.kind == paint.kind && p.spread == paint.spread && p.opaque == paint.opaque && a.a == b.a &&
           a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty && p.p0 == paint.p0 &&
           p.p1 == paint.p1 && p.radius == paint.radius && std::memcmp(p.lut, lut, sizeof lut) == 0;
}

// Kept coverage composited again. A gradient's colours are kept with it the first time and
// reused while the gradient stays the same: static gradients then cost only their blending.
void Canvas::replay(Kept& k, const PaintSource& src) {
    // A solid colour is the same at each pixel, so there are no colours worth keeping.
    if (src.kind == PaintSource::Kind::Solid) {
        ras_.fill(*fb_, k.coverage, src);
        return;
    }
    if (k.colors && k.colors->same(src)) {
        ras_.fill(*fb_, k.coverage, k.colors->colors.data(), src.opaque);
        return;
    }
    keptBytes_ -= k.bytes();
    if (!k.colors) k.colors = std::make_unique<KeptColors>();
    k.colors->paint = src;
    std::memcpy(k.colors->lut, src.lut, sizeof k.colors->lut);
    // src.lut belongs to tables_, which may change or be cleared, so the kept paint is pointed at
    // its own copy.
    k.colors->paint.lut = k.colors->lut;
    ras_.fill(*fb_, k.coverage, src, k.colors->colors);
    keptBytes_ += k.bytes();
}

void Canvas::setCoverageCache(bool on) {
    cache_ = on;
    if (!on) {
        kept_.clear();
        keptBytes_ = 0;
    }
}

void Canvas::beginFrame() {
    ++frame_;
    // What was not drawn in the last frame is not static: let it go.
    for (auto it = kept_.begin(); it != kept_.end();) {
        // An entry last drawn in frame 7 survives the start of frame 8 and is dropped at the start
        // of frame 9.
        if (it->second.lastFrame + 1 < frame_) {
            keptBytes_ -= it->second.bytes();
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

Canvas::CoverageKey Canvas::keyFor(const void* owner, const Matrix& m, float strokeWidth, FillRule rule,
                                   const StrokeStyle* style) const {
    // Fills pass no style and get fixed values with width 0; strokePath refuses width 0, so a fill
    // and a stroke of one path cannot share an entry.
    return {owner, m, clip_, tolerance, strokeWidth, uint8_t(rule),
            uint8_t(style ? style->cap : LineCap::Butt), uint8_t(style ? style->join : LineJoin::Miter),
            style ? style->miterLimit : 0};
}

// First sight: noted. Seen again in the next frame, drawn the same way: its coverage is kept
// as it is drawn. From then on: composited from what was kept.
Canvas::Kept* Canvas::findKept(const void* owner, uint64_t contents, const Matrix& m, float strokeWidth,
                               FillRule rule, const StrokeStyle* style) {
    if (!cache_) return nullptr;
    // Null means draw without keeping, an entry that is not ready means draw and store, a ready
    // one means composite. Something first drawn in frame 5 gives null, is stored in frame 6 and
    // replayed in frame 7.
    auto [it, fresh] = kept_.try_emplace(keyFor(owner, m, strokeWidth, rule, style));
    Kept& k = it->second;
    if (fresh || k.contents != contents || k.lastFrame + 1 < frame_) {
        // New, or a different path now lives at that address: start over.
        keptBytes_ -= k.bytes();
        k.coverage = Coverage{};
        k.colors.reset();
        k.contents = contents;
        k.ready = false;
        k.lastFrame = frame_;
        return nullptr;
    }
    // A repeat within the frame that first noted the draw proves nothing about the next frame, so
    // it is not stored yet.
    if (k.lastFrame == frame_ && !k.ready) return nullptr;
    k.lastFrame = frame_;
    return &k;
}

// A pure lookup: it neither adds an entry nor marks one as drawn, so asking does not keep coverage
// alive.
const Coverage* Canvas::keptCoverage(const Path& path, const Matrix& m, FillRule rule) const {
    if (!cache_) return nullptr;
    auto it = kept_.find(keyFor(&path, m, 0, rule, nullptr));
    if (it == kept_.end() || !it->second.ready || it->second.contents != pathContents(path)) return nullptr;
    return &it->second.coverage;
}

void Canvas::fillPath(const Path& path, const Matrix& m, FillRule rule, const Paint& paint,
                      const ColorTransform& ct, float alpha) {
    if (!paint.visible() || path.empty() || clip_.empty()) return;
    // Paint, colour transform and alpha are not part of the key, so a shape that only fades or
    // changes colour still reuses its coverage.
    Kept* k = cache_ ? findKept(&path, pathContents(path), m, 0, rule, nullptr) : nullptr;
    if (k && k->ready) {
        PaintSource src;
        if (prepare(paint, m, ct, alpha, src)) replay(*k, src);
        return;
    }
    ras_.begin(clip_);
    ras_.addPath(path, m, tolerance);
    fillEdges(rule, paint, m, ct, alpha, k);
}

void Canvas::strokePath(const Path& path, const Matrix& m, const StrokeStyle& style,
                        const Paint& paint, const ColorTransform& ct, float alpha) {
    if (!paint.visible() || path.empty() || clip_.empty() || !(style.width > 0)) return;
    // Stroked in local space, so a stretched clip stretches its outlines too.
    float scale = m.maxScale();
    if (!(scale > 0) || !std::isfinite(scale)) return;
    // The tolerance is in device pixels but flattening happens in local space: 0.15 at scale 3
    // becomes 0.05.
    float tol = tolerance / scale;
    Kept* k = cache_ ? findKept(&path, pathContents(path), m, style.width, FillRule::NonZero, &style) : nullptr;
    if (k && k->ready) {
        PaintSource src;
        if (prepare(paint, m, ct, alpha, src)) replay(*k, src);
        return;
    }
    line_.clear();
    // The identity matrix keeps the line in local space; m is applied only when the finished
    // outline is added.
    flattenToPolylines(path, Matrix{}, tol, line_);
    outline_.clear();
    strokeToPolygons(line_, style, tol, outline_);
    ras_.begin(clip_);
    ras_.addPolylines(outline_, m);
    // NonZero keeps places where the outline overlaps itself filled, where an even-odd rule could
    // leave holes.
    fillEdges(FillRule::NonZero, paint, m, ct, alpha, k);
}

void Canvas::drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct, float alpha) {
    if (!visible(shape.bounds(), m)) return;
    // Opacity applies to fill and stroke separately, so in a translucent shape the fill shows
    // through the stroke where they overlap.
    float a = alpha * shape.opacity;
    if (shape.fill.visible()) fillPath(shape.path, m, shape.rule, shape.fill, ct, a);
    if (shape.stroke.visible()) strokePath(shape.path, m, shape.strokeStyle, shape.stroke, ct, a);
}

void Canvas::drawGraphic(const Graphic& g, const Matrix& m, const ColorTransform& ct, float alpha) {
    // List order is paint order: later shapes cover earlier ones.
    for (const Shape& s : g.shapes) drawShape(s, m, ct, alpha);
}

}  // namespace ls
