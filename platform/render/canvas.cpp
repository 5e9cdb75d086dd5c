#include "platform/render/canvas.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void Canvas::setTarget(Framebuffer& fb) {
    fb_ = &fb;
    clip_ = fb.rect();
}

void Canvas::setClip(const IRect& r) { clip_ = r.intersect(fb_->rect()); }

bool Canvas::visible(const Rect& local, const Matrix& m) const {
    if (local.empty() || clip_.empty()) return false;
    Rect d = m.applyRect(local);
    if (!(d.x1 >= clip_.x0 && d.x0 <= clip_.x1 && d.y1 >= clip_.y0 && d.y0 <= clip_.y1)) return false;
    if (!window_) return true;
    // Some row of the rectangle (a pixel wider all round) must keep a column of it.
    auto px = [](float v) { return v == v ? int(std::clamp(v, -1e6f, 1e6f)) : 0; };
    int y0 = std::max({clip_.y0, 0, px(std::floor(d.y0)) - 1});
    int y1 = std::min({clip_.y1, windowRows_, px(std::ceil(d.y1)) + 1});
    int x0 = px(std::floor(d.x0)) - 1, x1 = px(std::ceil(d.x1)) + 1;
    for (int y = y0; y < y1; ++y)
        if (std::max(x0, window_[y].x0) < std::min(x1, window_[y].x1)) return true;
    return false;
}

bool Canvas::narrowByOpaqueFill(const Shape& shape, const Matrix& m, const ColorTransform& ct, float alpha,
                                RowSpan* window, int rows) {
    if (shape.fill.kind != Paint::Kind::Solid || shape.path.empty() || clip_.empty()) return false;
    if (transformColor(shape.fill.color, ct, alpha * shape.opacity).a != 255) return false;
    if (!visible(shape.bounds(), m)) return false;
    ras_.begin(clip_);
    ras_.addPath(shape.path, m, tolerance);
    ras_.narrowToUncovered(shape.rule, window, rows);
    return true;
}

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
    if (!t || t->alpha != alpha || !sameTransform(t->ct, ct) || !sameStops(t->stops, paint.stops)) {
        if (!t) {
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
    PaintSource src;
    if (ras_.empty() || !prepare(paint, paintToDevice, ct, alpha, src)) return;
    ras_.fill(*fb_, rule, src);
}

void Canvas::fillPath(const Path& path, const Matrix& m, FillRule rule, const Paint& paint,
                      const ColorTransform& ct, float alpha) {
    if (!paint.visible() || path.empty() || clip_.empty()) return;
    ras_.begin(clip_);
    ras_.addPath(path, m, tolerance);
    fillEdges(rule, paint, m, ct, alpha);
}

void Canvas::strokePath(const Path& path, const Matrix& m, const StrokeStyle& style,
                        const Paint& paint, const ColorTransform& ct, float alpha) {
    if (!paint.visible() || path.empty() || clip_.empty() || !(style.width > 0)) return;
    // Stroked in local space, so a stretched clip stretches its outlines too.
    float scale = m.maxScale();
    if (!(scale > 0) || !std::isfinite(scale)) return;
    float tol = tolerance / scale;
    line_.clear();
    flattenToPolylines(path, Matrix{}, tol, line_);
    outline_.clear();
    strokeToPolygons(line_, style, tol, outline_);
    ras_.begin(clip_);
    ras_.addPolylines(outline_, m);
    fillEdges(FillRule::NonZero, paint, m, ct, alpha);
}

void Canvas::drawShape(const Shape& shape, const Matrix& m, const ColorTransform& ct, float alpha) {
    if (!visible(shape.bounds(), m)) return;
    float a = alpha * shape.opacity;
    if (shape.fill.visible()) fillPath(shape.path, m, shape.rule, shape.fill, ct, a);
    if (shape.stroke.visible()) strokePath(shape.path, m, shape.strokeStyle, shape.stroke, ct, a);
}

void Canvas::drawGraphic(const Graphic& g, const Matrix& m, const ColorTransform& ct, float alpha) {
    for (const Shape& s : g.shapes) drawShape(s, m, ct, alpha);
}

}  // namespace ls
