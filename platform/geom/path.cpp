/*
 * Stores a shape as a list of verbs beside a list of points, flattens it into straight-edged
 * contours and tests points against those. The builders append to both lists, while flatten and
 * append read them back with one running point index, so a verb must push exactly the points it
 * later consumes. The contours and bounds that flatten builds up in a Polylines are what
 * polygonContains works on.
 */
#include "platform/geom/path.h"

#include <cmath>

namespace ls {

// Counts one segment per point, as if the last point were joined back to the first: an open
// contour of 3 points counts 3.
size_t Polylines::segmentCount() const {
    size_t n = 0;
    for (const Contour& c : contours) n += c.count;
    return n;
}

Path& Path::moveTo(float x, float y) {
    verbs_.push_back(Verb::Move);
    points_.push_back({x, y});
    return *this;
}

// With no earlier verb the contour starts at the line's own end point; the curve builders start at
// their first control point. Either way Move stays the first verb of a path.
Path& Path::lineTo(float x, float y) {
    if (verbs_.empty()) moveTo(x, y);
    verbs_.push_back(Verb::Line);
    points_.push_back({x, y});
    return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
    if (verbs_.empty()) moveTo(cx, cy);
    verbs_.push_back(Verb::Quad);
    points_.push_back({cx, cy});
    points_.push_back({x, y});
    return *this;
}

Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (verbs_.empty()) moveTo(c1x, c1y);
    verbs_.push_back(Verb::Cubic);
    points_.push_back({c1x, c1y});
    points_.push_back({c2x, c2y});
    points_.push_back({x, y});
    return *this;
}

Path& Path::close() {
    if (!verbs_.empty() && verbs_.back() != Verb::Close) verbs_.push_back(Verb::Close);
    return *this;
}

Path& Path::rect(float x, float y, float w, float h) {
    return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
}

Path& Path::ellipse(float cx, float cy, float rx, float ry) {
    // Four cubic arcs; k places the control points of a quarter circle.
    const float k = 0.5522847498f;
    float kx = rx * k, ky = ry * k;
    moveTo(cx + rx, cy);
    cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return close();
}

Path& Path::roundRect(float x, float y, float w, float h, float r) {
    // Opposite corners may not overlap: w = 20, h = 10, r = 8 gives r = 5. A zero or negative side
    // ends up as a plain rect.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) return rect(x, y, w, h);
    // Distance from the sharp corner back to each control point, about 4.48 for r = 10.
    const float k = r * (1 - 0.5522847498f);
    moveTo(x + r, y);
    lineTo(x + w - r, y);
    cubicTo(x + w - k, y, x + w, y + k, x + w, y + r);
    lineTo(x + w, y + h - r);
    cubicTo(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
    lineTo(x + r, y + h);
    cubicTo(x + k, y + h, x, y + h - k, x, y + h - r);
    lineTo(x, y + r);
    cubicTo(x, y + k, x + k, y, x + r, y);
    return close();
}

Path& Path::append(const Path& other, const Matrix& m) {
    size_t pi = 0;
    for (Verb v : other.verbs_) {
        verbs_.push_back(v);
        // Points consumed per verb; flatten must advance its index by the same amounts.
        int n = v == Verb::Move || v == Verb::Line ? 1 : v == Verb::Quad ? 2 : v == Verb::Cubic ? 3 : 0;
        for (int i = 0; i < n; ++i) points_.push_back(m.apply(other.points_[pi++]));
    }
    return *this;
}

Rect Path::bounds() const {
    Rect r;
    for (Vec2 p : points_) r.add(p);
    return r;
}

namespace {

// Splitting a curve into n equal steps divides its deviation by n squared. Deviation 4 at
// tolerance 0.25 gives sqrt(16) = 4 segments. The cap of 512 takes precedence over the tolerance.
int segmentsFor(float deviation, float tolerance) {
    if (deviation <= tolerance) return 1;
    int n = int(std::ceil(std::sqrt(deviation / tolerance)));
    return std::min(n, 512);
}

}  // namespace

// Adds to whatever out already holds, so a caller reusing a Polylines clears it first.
void Path::flatten(const Matrix& m, float tolerance, Polylines& out) const {
    tolerance = std::max(tolerance, 1e-4f);
    size_t pi = 0;
    Vec2 last{}, start{};
    bool open = false;
    auto begin = [&](Vec2 p) {
        out.beginContour();
        out.addPoint(p);
        start = last = p;
        open = true;
    };
    for (Verb v : verbs_) {
        switch (v) {
            case Verb::Move:
                begin(m.apply(points_[pi++]));
                break;
            case Verb::Line: {
                Vec2 p = m.apply(points_[pi++]);
                // Drawing on after a Close opens a new contour at the closed one's start, which
                // Close left in last.
                if (!open) begin(last);
                out.addPoint(p);
                last = p;
                break;
            }
            case Verb::Quad: {
                Vec2 c = m.apply(points_[pi]), p = m.apply(points_[pi + 1]);
                pi += 2;
                if (!open) begin(last);
                Vec2 dd = last - c * 2 + p;
                // A quadratic strays from its chord by at most |P0 - 2C + P1| / 4.
                int n = segmentsFor(std::hypot(dd.x, dd.y) / 4, tolerance);
                // Step 0 is already in the contour as last, and i = n gives t = 1, landing on p.
                // last has to keep the curve's start until the loop ends.
                for (int i = 1; i <= n; ++i) {
                    float t = float(i) / n, u = 1 - t;
                    out.addPoint({u * u * last.x + 2 * u * t * c.x + t * t * p.x,
                                  u * u * last.y + 2 * u * t * c.y + t * t * p.y});
                }
                last = p;
                break;
            }
            case Verb::Cubic: {
                Vec2 c1 = m.apply(points_[pi]), c2 = m.apply(points_[pi + 1]),
                     p = m.apply(points_[pi + 2]);
                pi += 3;
                if (!open) begin(last);
                // The second derivative of a cubic is at most 6 times the larger of these
                // differences, and the chord error at most an eighth of that, hence 0.75. A
                // difference of 3 gives 2.25, so 3 segments at tolerance 0.25.
                Vec2 d1 = last - c1 * 2 + c2, d2 = c1 - c2 * 2 + p;
                float dd = std::max(std::hypot(d1.x, d1.y), std::hypot(d2.x, d2.y));
                int n = segmentsFor(dd * 0.75f, tolerance);
                for (int i = 1; i <= n; ++i) {
                    float t = float(i) / n, u = 1 - t;
                    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                    out.addPoint({w0 * last.x + w1 * c1.x + w2 * c2.x + w3 * p.x,
                                  w0 * last.y + w1 * c1.y + w2 * c2.y + w3 * p.y});
                }
                last = p;
                break;
            }
            case Verb::Close:
                if (open) {
                    out.contours.back().closed = true;
                    open = false;
                    last = start;
                }
                break;
        }
    }
}

bool polygonContains(const Polylines& poly, FillRule rule, Vec2 p) {
    if (!poly.bounds.contains(p)) return false;
    int winding = 0;
    const Vec2* pts = poly.points.data();
    for (const Polylines::Contour& c : poly.contours) {
        if (c.count < 3) continue;
        // Starting from the last point makes the first edge the closing one, whatever the closed
        // flag says.
        const Vec2* a = &pts[c.first + c.count - 1];
        for (uint32_t i = 0; i < c.count; ++i) {
            const Vec2* b = &pts[c.first + i];
            // A point level with p counts as below it, so a vertex shared by two rising edges is
            // crossed once: at p.y = 5, the edge 0 to 5 is skipped and 5 to 10 counts. Horizontal
            // edges drop out too, which keeps the divisor nonzero.
            if ((a->y <= p.y) != (b->y <= p.y)) {
                float x = a->x + (p.y - a->y) * (b->x - a->x) / (b->y - a->y);
                if (x > p.x) winding += b->y > a->y ? 1 : -1;
            }
            a = b;
        }
    }
    // Two nested loops running the same way give winding 2 inside both: filled under NonZero, a
    // hole under EvenOdd.
    return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

}  // namespace ls
