// Drawing the same shapes with Cairo, the reference our rasterizer is measured against in
// tests and benchmarks (never linked into the game).
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/geom/shape.h"
#include "platform/render/framebuffer.h"
#include "platform/render/rasterizer.h"

namespace ls::cairoref {

// Walks the verbs with one index into the flat point array: a move or line uses one point, a quad
// two, a cubic three and a close none. Points go in untransformed, because drawShape has already
// put the matrix on the context.
inline void addPath(cairo_t* cr, const Path& path) {
    const auto& pts = path.points();
    size_t pi = 0;
    Vec2 last{};
    for (Path::Verb v : path.verbs()) {
        switch (v) {
            case Path::Verb::Move: last = pts[pi++]; cairo_move_to(cr, last.x, last.y); break;
            case Path::Verb::Line: last = pts[pi++]; cairo_line_to(cr, last.x, last.y); break;
            case Path::Verb::Quad: {
                Vec2 c = pts[pi], p = pts[pi + 1];
                pi += 2;
                // Cairo has no quadratic curves. The equal cubic has its controls two thirds of
                // the way from each end to c: from (0,0) by (3,3) to (6,0) they are (2,2) and
                // (4,2).
                Vec2 c1 = last + (c - last) * (2.0f / 3), c2 = p + (c - p) * (2.0f / 3);
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
                last = p;
                break;
            }
            case Path::Verb::Cubic:
                cairo_curve_to(cr, pts[pi].x, pts[pi].y, pts[pi + 1].x, pts[pi + 1].y,
                               pts[pi + 2].x, pts[pi + 2].y);
                last = pts[pi + 2];
                pi += 3;
                break;
            case Path::Verb::Close: cairo_close_path(cr); break;
        }
    }
}

// Cairo takes the x axis, then the y axis, then the offset, so x' = a*x + c*y + tx and y' = b*x +
// d*y + ty.
inline cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// Sets the source to a paint; false when it paints nothing.
inline bool setSource(cairo_t* cr, const Paint& p, const ColorTransform& ct, float alpha) {
    // Colours are transformed before Cairo sees them, so a gradient blends between stops that are
    // already transformed.
    auto rgba = [&](Color c) { return transformColor(c, ct, alpha); };
    if (p.kind == Paint::Kind::None) return false;
    if (p.kind == Paint::Kind::Solid) {
        Color c = rgba(p.color);
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        return true;
    }
    if (p.stops.empty()) return false;
    cairo_pattern_t* pat;
    if (p.kind == Paint::Kind::Linear) {
        pat = cairo_pattern_create_linear(p.p0.x, p.p0.y, p.p1.x, p.p1.y);
    } else {
        Vec2 f = p.p1 - p.p0;
        float fl = std::hypot(f.x, f.y);
        // Keeps the focus inside the circle, since Cairo leaves part of the plane unpainted when
        // it lies outside. With radius 100 and a focus 150 away, f shrinks by 99/150 to a length
        // of 99. A focus at the centre skips the division.
        if (fl > p.radius * 0.99f) f = f * (p.radius * 0.99f / fl);
        pat = cairo_pattern_create_radial(p.p0.x + f.x, p.p0.y + f.y, 0, p.p0.x, p.p0.y, p.radius);
    }
    for (const GradientStop& s : p.stops) {
        Color c = rgba(s.color);
        cairo_pattern_add_color_stop_rgba(pat, s.offset, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                          c.a / 255.0);
    }
    // Indexed by the value of p.spread, so the order here must follow that enum.
    static const cairo_extend_t ext[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REFLECT, CAIRO_EXTEND_REPEAT};
    cairo_pattern_set_extend(pat, ext[int(p.spread)]);
    // Cairo's pattern matrix goes from user space to the gradient's space, the opposite way to
    // gradientTransform, hence the inverse.
    cairo_matrix_t gm = toCairo(p.gradientTransform.inverted());
    cairo_pattern_set_matrix(pat, &gm);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern by now; this gives up ours.
    cairo_pattern_destroy(pat);
    return true;
}

// Fills, then strokes over the fill. The matrix must be set before setSource, because Cairo ties a
// pattern to the user space in force when it becomes the source; the line width is scaled by the
// same matrix.
inline void drawShape(cairo_t* cr, const Shape& s, const Matrix& m, const ColorTransform& ct = {},
                      float alpha = 1) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    float a = alpha * s.opacity;
    if (setSource(cr, s.fill, ct, a)) {
        cairo_new_path(cr);
        addPath(cr, s.path);
        cairo_set_fill_rule(cr, s.rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                             : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    if (s.strokeStyle.width > 0 && setSource(cr, s.stroke, ct, a)) {
        // cairo_fill has used up the path, so the stroke needs it built again.
        cairo_new_path(cr);
        addPath(cr, s.path);
        // Both tables are indexed by enum value and must keep the order of the caps and joins in
        // strokeStyle.
        static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
        static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
        cairo_set_line_width(cr, s.strokeStyle.width);
        cairo_set_line_cap(cr, caps[int(s.strokeStyle.cap)]);
        cairo_set_line_join(cr, joins[int(s.strokeStyle.join)]);
        cairo_set_miter_limit(cr, s.strokeStyle.miterLimit);
        cairo_stroke(cr);
    }
}

// A Cairo image the size of a frame, cleared to a colour, drawn at our tolerance.
struct Surface {
    cairo_surface_t* surface;
    cairo_t* cr;
    Surface(int w, int h) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        // The furthest, in pixels, that a flattened curve may stray from the true one; Cairo's
        // default is 0.1.
        cairo_set_tolerance(cr, 0.02);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The destructor releases both handles, so a copy would release them twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    void clear(Color c) {
        cairo_identity_matrix(cr);
        // SOURCE replaces the pixels, alpha included, where OVER would blend a translucent colour
        // with what was there. OVER is put back for the shapes that follow.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // Cairo's pixels in our layout (premultiplied, R in the low byte).
    Framebuffer toFramebuffer() {
        // Cairo may still hold drawing back; the pixels can be read directly only after a flush.
        cairo_surface_flush(surface);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        // In bytes, and possibly more than 4 * w, so rows are found through it.
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        Framebuffer fb(w, h);
        for (int y = 0; y < h; ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            uint32_t* dst = fb.row(y);
            for (int x = 0; x < w; ++x) {
                uint32_t p = src[x];
                // Cairo's word is alpha, red, green, blue from the top. Alpha and green stay, red
                // and blue change places: 0x80402010 becomes 0x80102040.
                dst[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
        return fb;
    }
};

// How far two images are apart, in 8-bit channel levels.
struct Difference {
    double mean = 0;      // over every channel of every pixel
    double edgeMean = 0;  // over pixels next to a change of colour in the reference
    int largest = 0;
    int largestX = 0, largestY = 0;  // where the largest difference is
};

// Loops over the size of `ref`, so `ours` must be at least as large.
inline Difference compare(const Framebuffer& ours, const Framebuffer& ref) {
    Difference d;
    int w = ref.width(), h = ref.height();
    double total = 0, edgeTotal = 0;
    size_t edgeCount = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = ours.row(y)[x], b = ref.row(y)[x];
            int sum = 0;
            for (int c = 0; c < 32; c += 8) {
                int diff = std::abs(int((a >> c) & 0xff) - int((b >> c) & 0xff));
                sum += diff;
                // Strictly greater, so among equal differences the first in row order keeps its
                // place.
                if (diff > d.largest) {
                    d.largest = diff;
                    d.largestX = x;
                    d.largestY = y;
                }
            }
            total += sum;
            // A pixel is at an edge when one of its four neighbours in `ref` differs from it; the
            // border of the frame alone doesn't count.
            bool edge = (x > 0 && ref.row(y)[x - 1] != b) || (x + 1 < w && ref.row(y)[x + 1] != b) ||
                        (y > 0 && ref.row(y - 1)[x] != b) || (y + 1 < h && ref.row(y + 1)[x] != b);
            if (edge) {
                edgeTotal += sum;
                ++edgeCount;
            }
        }
    }
    // Four channels a pixel: in a 2x1 image, one channel off by 8 gives 8 / 8 = 1. The max avoids
    // dividing by zero for an empty image.
    d.mean = total / (4.0 * std::max<size_t>(1, size_t(w) * h));
    d.edgeMean = edgeCount ? edgeTotal / (4.0 * edgeCount) : 0;
    return d;
}

}  // namespace ls::cairoref
