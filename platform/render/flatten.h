// Flattening paths into line segments for the rasterizer and the stroker.
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/geom/path.h"

namespace ls {

namespace flatten_detail {

// Not a number (from points that are not) gives one segment, the edge then dropped.
inline int segmentsFor(float deviation, float tolerance) {
    if (!(deviation > tolerance)) return 1;
    const float n = std::ceil(std::sqrt(deviation / tolerance));
    return n < 512 ? int(n) : 512;
}

// |v|, without the library's care for overflow, which costs more than the flattening it sizes.
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Curve points at even parameter steps lie on the curve, so every chord between them lies on
// its inner side. Moving each inner point outwards by half of that sag (a sixteenth of the
// second difference) makes the polyline straddle the curve, halving the largest error.
// point() yields the curve's points 1..n in turn (the n-th its end); the start is `first`.
template <class Point, class Emit>
inline void emitStraddled(Vec2 first, int n, Point&& point, Emit&& emit) {
    Vec2 prev = first, cur = point();
    for (int i = 1; i < n; ++i) {
        Vec2 next = point();
        Vec2 d = next - cur * 2 + prev;
        emit(cur - d * (1.0f / 16));
        prev = cur;
        cur = next;
    }
    emit(cur);
}

}  // namespace flatten_detail

// Walks a path mapped through m, curves flattened to within `tolerance`, calling
// sink.move(p), sink.line(p) and sink.close(bool byVerb): every contour ends with a close,
// byVerb telling a Close verb from a contour left open (at the end or before the next move). When `cull` is given, a curve whose control points all
// lie beyond one side of it becomes one line: it cannot change anything inside except through
// its end points.
template <class Sink>
void flattenPath(const Path& path, const Matrix& m, float tolerance, const Rect* cull, Sink& sink) {
    using namespace flatten_detail;
    tolerance = std::max(tolerance, 1e-4f);
    auto outside = [cull](std::initializer_list<Vec2> pts) {
        if (!cull) return false;
        bool l = true, r = true, t = true, b = true;
        for (Vec2 p : pts) {
            l = l && p.x < cull->x0; r = r && p.x > cull->x1;
            t = t && p.y < cull->y0; b = b && p.y > cull->y1;
        }
        return l || r || t || b;
    };
    const std::vector<Path::Verb>& verbs = path.verbs();
    const std::vector<Vec2>& pts = path.points();
    size_t pi = 0;
    Vec2 last{};
    bool open = false;
    auto ensureOpen = [&]() {
        if (!open) { sink.move(last); open = true; }
    };
    auto line = [&](Vec2 p) { sink.line(p); };
    for (Path::Verb v : verbs) {
        switch (v) {
            case Path::Verb::Move:
                if (open) sink.close(false);
                last = m.apply(pts[pi++]);
                sink.move(last);
                open = true;
                break;
            case Path::Verb::Line:
                ensureOpen();
                last = m.apply(pts[pi++]);
                sink.line(last);
                break;
            case Path::Verb::Quad: {
                ensureOpen();
                Vec2 c = m.apply(pts[pi]), p = m.apply(pts[pi + 1]);
                pi += 2;
                if (outside({last, c, p})) {
                    sink.line(p);
                } else {
                    Vec2 dd = last - c * 2 + p;
                    // A chord over a parameter step h strays |B''| h^2 / 8 = |dd| h^2 / 4; the
                    // straddled polyline half of that.
                    int n = segmentsFor(length(dd) / 4, tolerance);
                    int i = 0;
                    const Vec2 from = last;
                    emitStraddled(from, n, [&]() -> Vec2 {
                        if (++i == n) return p;
                        float t = float(i) / n, u = 1 - t;
                        return {u * u * from.x + 2 * u * t * c.x + t * t * p.x,
                                u * u * from.y + 2 * u * t * c.y + t * t * p.y};
                    }, line);
                }
                last = p;
                break;
            }
            case Path::Verb::Cubic: {
                ensureOpen();
                Vec2 c1 = m.apply(pts[pi]), c2 = m.apply(pts[pi + 1]), p = m.apply(pts[pi + 2]);
                pi += 3;
                if (outside({last, c1, c2, p})) {
                    sink.line(p);
                } else {
                    Vec2 d1 = last - c1 * 2 + c2, d2 = c1 - c2 * 2 + p;
                    float dd = std::max(length(d1), length(d2));
                    int n = segmentsFor(dd * 0.75f, tolerance);
                    // Forward differences of the cubic at step 1/n.
                    float h = 1.0f / n;
                    Vec2 a3 = (c1 - c2) * 3 + p - last;
                    Vec2 a2 = (last - c1 * 2 + c2) * 3;
                    Vec2 a1 = (c1 - last) * 3;
                    Vec2 f = last;
                    Vec2 df = a3 * (h * h * h) + a2 * (h * h) + a1 * h;
                    Vec2 ddf = a3 * (6 * h * h * h) + a2 * (2 * h * h);
                    Vec2 dddf = a3 * (6 * h * h * h);
                    int i = 0;
                    emitStraddled(last, n, [&]() -> Vec2 {
                        if (++i == n) return p;
                        f = f + df;
                        df = df + ddf;
                        ddf = ddf + dddf;
                        return f;
                    }, line);
                }
                last = p;
                break;
            }
            case Path::Verb::Close:
                if (open) sink.close(true);
                open = false;
                break;
        }
    }
    if (open) sink.close(false);
}

// Flattens into contours (in m's space) for the stroker; Close marks a contour closed.
inline void flattenToPolylines(const Path& path, const Matrix& m, float tolerance, Polylines& out) {
    struct Sink {
        Polylines& out;
        void move(Vec2 p) { out.beginContour(); out.addPoint(p); }
        void line(Vec2 p) { out.addPoint(p); }
        void close(bool byVerb) { out.contours.back().closed = byVerb; }
    } sink{out};
    flattenPath(path, m, tolerance, nullptr, sink);
}

}  // namespace ls
